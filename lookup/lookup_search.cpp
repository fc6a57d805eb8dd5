/*
 * Links the search panel's widgets to the query: combo boxes filled from the query's fields, the
 * case mode read from radio buttons, and the SQL lines rebuilt with the typed condition, then
 * written back as a separate step.
 */
#include "lookup_search.h"

#include <QComboBox>
#include <QRadioButton>
#include <string>
#include <vector>

#include "db/query.h"

namespace lookup {

void PreencheCampos(QComboBox* campos, vdb::Query& query, int campoPadrao)
{
    campos->clear();
    for (int i = 0; i < query.fieldCount(); ++i)
        campos->addItem(QString::fromStdString(query.field(i).fieldName()));
    // The default counts from 1: with three fields, 2 selects index 1, while 0 or 4 select index
    // 0.
    campos->setCurrentIndex(campoPadrao >= 1 && campoPadrao <= campos->count() ? campoPadrao - 1
                                                                              : 0);
}

void SelecionaOperador(QComboBox* operadores, int operadorPadrao)
{
    operadores->setCurrentIndex(
        operadorPadrao >= 1 && operadorPadrao <= operadores->count() ? operadorPadrao - 1 : 0);
}

CaseMode ModoDosRadios(const QRadioButton* maiuscula, const QRadioButton* minuscula)
{
    // Upper case wins when both buttons are checked.
    if (maiuscula->isChecked())
        return CaseMode::Maiusculas;
    if (minuscula->isChecked())
        return CaseMode::Minusculas;
    return CaseMode::Identico;
}

QStringList LinhasComPesquisa(const vdb::Query& query, const QString& campo, CaseMode modo,
                              const QString& operador, const QString& valor)
{
    QStringList linhas;
    for (const std::string& l : query.sqlLines())
        linhas.append(QString::fromStdString(l));
    // The lines are a copy: if LinhaWhere throws, the query's text is untouched because PoeLinhas
    // has not run.
    TrocaClausulaWhere(linhas, LinhaWhere(campo, modo, operador, valor));
    return linhas;
}

void PoeLinhas(vdb::Query& query, const QStringList& linhas)
{
    std::vector<std::string> texto;
    for (const QString& l : linhas)
        texto.push_back(l.toStdString());
    query.setSqlLines(texto);
}

}  // namespace lookup
