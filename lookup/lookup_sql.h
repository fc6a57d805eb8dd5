#pragma once
// SQL text pieces shared by the lookup dialogs: quoting of typed values and of field names,
// the search condition (Predicado), and the edits of the query text between the marker
// lines "/* Clausula WHERE */" and "/* Clausula ORDER BY */".
//
// Typed text only ever reaches SQL as a quoted literal (single quotes doubled) or as a bound
// parameter; field names only ever come from the query's own field list and are written as
// quoted identifiers (double quotes doubled).
#include <QString>
#include <QStringList>

namespace lookup {

inline const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// 'text' with every single quote doubled.
QString QuotedLiteral(const QString& value);
// "name" with every double quote doubled.
QString QuotedIdentifier(const QString& name);

// The condition for a comparison of the list "Iniciado", "Finalizado", "Contendo", "=",
// "<", "<=", ">", ">=", "<>" and a typed value (trimmed first):
//   Contendo -> LIKE '%v%', Iniciado -> LIKE 'v%', Finalizado -> LIKE '%v',
//   any operator -> <op> 'v'.
// An unknown comparison throws vdb::EngineError: only the dialog's own list feeds it.
QString Predicado(const QString& operador, const QString& valor);

// Case modes of the search panel.
enum class CaseMode { Maiusculas, Minusculas, Identico };

// Raises / lowers typed text the way the server's UPPER / LOWER raise the column, so that
// a value typed with accents in either case matches the column in any case.
QString CaixaAlta(const QString& text);
QString CaixaBaixa(const QString& text);

// "WHERE <expression> <Predicado>" for a field of the query and a typed value.
QString LinhaWhere(const QString& campo, CaseMode modo, const QString& operador,
                   const QString& valor);

// Puts one search condition line between the markers: the lines from the last WHERE marker
// up to (not including) the last ORDER BY marker after it are replaced by the WHERE marker
// and `linhaWhere`. Without a WHERE marker, both are put before the ORDER BY marker (or at
// the end when that is missing too).
void TrocaClausulaWhere(QStringList& linhas, const QString& linhaWhere);

// Replaces the last ORDER BY marker and every line after it by the marker and
// "ORDER BY <quoted field>". Without the marker, both are appended.
void TrocaClausulaOrderBy(QStringList& linhas, const QString& campo);

// The sort of TF_PesquisaGlobal: the whole SQL text (lines joined by line breaks, ending in
// one) is cut at its first "where" and first "order by" (any case) and put back together
// with an order by the field, ascending on the first click and toggling on each further
// click on the same field. Returns the new text (one line).
QString OrdenaTexto(const QString& texto, const QString& campo);

}  // namespace lookup
