#pragma once
// The word search of the lookup dialogs' search panel: the field list with its defaults, the
// case mode chosen by the panel's radio buttons, and the query text with the typed condition.
#include <QStringList>

#include "lookup_sql.h"

class QComboBox;
class QRadioButton;
namespace vdb {
class Query;
}

namespace lookup {

// Fills the field list with the query's field names and selects the default field (counted
// from 1; the first one when out of range).
void PreencheCampos(QComboBox* campos, vdb::Query& query, int campoPadrao);
// Selects the default comparison (counted from 1; the first one when out of range).
void SelecionaOperador(QComboBox* operadores, int operadorPadrao);

// Upper case, lower case, or the text as typed when neither button is checked.
CaseMode ModoDosRadios(const QRadioButton* maiuscula, const QRadioButton* minuscula);

// The query's SQL lines with "WHERE <field> <comparison>" for the typed value put between
// the markers (TrocaClausulaWhere).
QStringList LinhasComPesquisa(const vdb::Query& query, const QString& campo, CaseMode modo,
                              const QString& operador, const QString& valor);
// Sets the lines as the query's SQL text.
void PoeLinhas(vdb::Query& query, const QStringList& linhas);

}  // namespace lookup
