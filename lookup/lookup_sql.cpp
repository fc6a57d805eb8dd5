/*
 * Builds the SQL text of lookup searches and sorts from typed values and field names, quoted with
 * QuotedLiteral and QuotedIdentifier. LinhaWhere combines the case-mode expression with Predicado.
 * TrocaClausulaWhere and TrocaClausulaOrderBy edit the query's lines around the marker lines,
 * which ultimaLinhaCom locates. OrdenaTexto instead works on the whole text joined into one
 * string.
 */
#include "lookup_sql.h"

#include "db/engine_error.h"

namespace lookup {

QString QuotedLiteral(const QString& value)
{
    QString out = value;
    // Example: O'BRIEN becomes 'O''BRIEN'.
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString QuotedIdentifier(const QString& name)
{
    QString out = name;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString Predicado(const QString& operador, const QString& valor)
{
    // The query keeps its text as lines: a line break inside the literal could carry a
    // marker line, and the next search would cut the text inside the literal. Control
    // characters (line breaks, tabs, NUL) become blanks.
    QString v = valor;
    for (QChar& c : v)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // Example: "  ACME\n" becomes "ACME", and with Contendo gives LIKE '%ACME%'.
    v = v.trimmed();
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + QuotedLiteral(QLatin1Char('%') + v + QLatin1Char('%'));
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + QuotedLiteral(v + QLatin1Char('%'));
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + QuotedLiteral(QLatin1Char('%') + v);
    static const QStringList operadores = {
        QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral("<="),
        QStringLiteral(">"),  QStringLiteral(">="), QStringLiteral("<>"),
    };
    // The three LIKE names are handled above, so only the six plain comparisons pass this check;
    // anything else throws before any text is built.
    if (!operadores.contains(operador))
        throw vdb::EngineError("Comparação de pesquisa inválida: " + operador.toStdString());
    return operador + QLatin1Char(' ') + QuotedLiteral(v);
}

QString CaixaAlta(const QString& text)
{
    return text.toUpper();
}

QString CaixaBaixa(const QString& text)
{
    return text.toLower();
}

QString LinhaWhere(const QString& campo, CaseMode modo, const QString& operador,
                   const QString& valor)
{
    if (campo.isEmpty())
        throw vdb::EngineError("Escolha o campo da pesquisa.");
    QString expressao;
    QString v;
    switch (modo) {
    case CaseMode::Maiusculas:
        expressao = QStringLiteral("Upper(") + QuotedIdentifier(campo) + QLatin1Char(')');
        // The typed value is raised like the column, so in Maiusculas both "josé" and "JOSÉ" give
        // Upper("RAZAO_SOCIAL") LIKE '%JOSÉ%' with Contendo.
        v = CaixaAlta(valor);
        break;
    case CaseMode::Minusculas:
        expressao = QStringLiteral("Lower(") + QuotedIdentifier(campo) + QLatin1Char(')');
        v = CaixaBaixa(valor);
        break;
    case CaseMode::Identico:
        expressao = QuotedIdentifier(campo);
        v = valor;
        break;
    }
    return QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + Predicado(operador, v);
}

namespace {

qsizetype ultimaLinhaCom(const QStringList& linhas, const QString& marca)
{
    // Scans from the end and matches the marker anywhere inside a line; returns -1 when no line
    // has it.
    for (qsizetype i = linhas.size() - 1; i >= 0; --i)
        if (linhas.at(i).contains(marca))
            return i;
    return -1;
}

}  // namespace

void TrocaClausulaWhere(QStringList& linhas, const QString& linhaWhere)
{
    const qsizetype w = ultimaLinhaCom(linhas, kMarcaWhere);
    const qsizetype o = ultimaLinhaCom(linhas, kMarcaOrderBy);
    qsizetype at = w;
    if (w >= 0) {
        if (o > w)
            linhas.remove(w, o - w);
        else
            linhas.removeAt(w);  // a lone marker: replaced, never doubled
    } else {
        at = o >= 0 ? o : linhas.size();
    }
    linhas.insert(at, kMarcaWhere);
    linhas.insert(at + 1, linhaWhere);
}

void TrocaClausulaOrderBy(QStringList& linhas, const QString& campo)
{
    const qsizetype o = ultimaLinhaCom(linhas, kMarcaOrderBy);
    // Everything from the marker to the end goes, so any line after the old order line is dropped
    // too.
    if (o >= 0)
        linhas.remove(o, linhas.size() - o);
    linhas.append(kMarcaOrderBy);
    linhas.append(QStringLiteral("ORDER BY ") + QuotedIdentifier(campo));
}

QString OrdenaTexto(const QString& texto, const QString& campo)
{
    auto semQuebraFinal = [](QString s) {
        if (s.endsWith(QLatin1Char('\n')))
            s.chop(1);
        return s;
    };
    const qsizetype w = texto.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    const qsizetype o = texto.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    QString cabeca, condicao, ordem;
    if (w >= 0 && o < 0) {
        cabeca = texto.left(w);
        // w+6 skips "where" and the one character after it; o+9 does the same for "order by".
        condicao = semQuebraFinal(texto.mid(w + 6));
    } else if (o >= 0 && w < 0) {
        cabeca = texto.left(o);
        ordem = semQuebraFinal(texto.mid(o + 9));
    } else if (w >= 0 && o >= 0) {
        cabeca = texto.left(w);
        if (o > w + 6)
            condicao = texto.mid(w + 6, o - (w + 6));
        ordem = semQuebraFinal(texto.mid(o + 9));
    } else {
        cabeca = texto;
    }

    QString novo = cabeca;
    const QString condicaoLimpa = condicao.trimmed();
    if (!condicaoLimpa.isEmpty())
        novo += QStringLiteral(" where ") + condicaoLimpa;

    const QString q = QuotedIdentifier(campo);
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    const QString desc = QStringLiteral(" DESC /* ORDER DESC */");
    QString direcao = texto.contains(QStringLiteral(" order by ") + q + asc) ? desc : asc;
    // A text already ordered by exactly this field is in ascending order by it: the click
    // turns it round instead of dropping the order.
    if (ordem == q)
        direcao = desc;
    novo += QStringLiteral(" order by ") + q + direcao;
    return novo;
}

}  // namespace lookup
