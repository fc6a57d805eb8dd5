// The SQL text pieces of the lookup dialogs: literals, identifiers, conditions, and the edits
// between the marker lines.
#include <gtest/gtest.h>

#include "db/engine_error.h"
#include "db/query.h"
#include "lookup_sql.h"

using namespace lookup;

namespace {

// One row of the parameterised Predicado table: the comparison name as the dialogs list it, the
// raw typed value, and the whole condition text expected back; `name` only labels the case in the
// test output.
struct PredicadoCase {
    const char* name;
    const char* operador;
    const char* valor;
    const char* esperado;
};
// Lets gtest print a failing case by its label instead of dumping the bytes of the struct.
void PrintTo(const PredicadoCase& c, std::ostream* os) { *os << c.name; }

class PredicadoTest : public ::testing::TestWithParam<PredicadoCase> {};

// Operator and value both go in as UTF-8 and the entire returned condition is compared, so a
// change of spacing or quoting fails here as well as a wrong operator.
TEST_P(PredicadoTest, BuildsTheCondition)
{
    const PredicadoCase& c = GetParam();
    EXPECT_EQ(Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor)),
              QString::fromUtf8(c.esperado));
}

// The three word comparisons become LIKE patterns with % at the back, the front or both (e.g.
// "Iniciado" with ACME gives 'ACME%'), while the symbolic ones keep their operator and quote the
// value as text even when it looks numeric.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, PredicadoTest,
    ::testing::Values(
        PredicadoCase{"Contendo", "Contendo", "ACME", "LIKE '%ACME%'"},
        PredicadoCase{"Iniciado", "Iniciado", "ACME", "LIKE 'ACME%'"},
        PredicadoCase{"Finalizado", "Finalizado", "ACME", "LIKE '%ACME'"},
        PredicadoCase{"Equal", "=", "10", "= '10'"},
        PredicadoCase{"Less", "<", "10", "< '10'"},
        PredicadoCase{"LessEqual", "<=", "10", "<= '10'"},
        PredicadoCase{"Greater", ">", "10", "> '10'"},
        PredicadoCase{"GreaterEqual", ">=", "10", ">= '10'"},
        PredicadoCase{"NotEqual", "<>", "10", "<> '10'"},
        // The value is trimmed before it is quoted.
        PredicadoCase{"Trimmed", "=", "  O'BRIEN \t", "= 'O''BRIEN'"},
        // A quote is a character of the value: it never ends the literal.
        PredicadoCase{"QuoteInLike", "Contendo", "D'A", "LIKE '%D''A%'"},
        PredicadoCase{"InjectionStaysInside", "=", "x' OR '1'='1",
                      "= 'x'' OR ''1''=''1'"},
        PredicadoCase{"OnlyQuotes", "Iniciado", "''", "LIKE '''''%'"},
        PredicadoCase{"Empty", "Contendo", "", "LIKE '%%'"},
        PredicadoCase{"Accented", "=", "são", "= 'são'"},
        // Control characters would split the literal over lines: they become blanks.
        PredicadoCase{"LineBreaksAndTabs", "=", "a\r\n/* Clausula WHERE */\tb", "= 'a  /* Clausula WHERE */ b'"},
        PredicadoCase{"ControlCharacter", "Contendo", "a\x01" "b", "LIKE '%a b%'"}),
    [](const auto& info) { return std::string(info.param.name); });

// An operator outside the known set, the empty one included, must raise vdb::EngineError rather
// than be pasted into the SQL, so the comparison part can never carry a clause of its own.
TEST(PredicadoTest, RefusesAComparisonOutsideTheList)
{
    EXPECT_THROW(Predicado(QStringLiteral("OR 1=1 --"), QStringLiteral("x")), vdb::EngineError);
    EXPECT_THROW(Predicado(QString(), QStringLiteral("x")), vdb::EngineError);
}

// A literal doubles only the single quote and an identifier only the double quote; the other kind
// passes through untouched, as a"b and it's show.
TEST(QuotingTest, DoublesTheQuoteOfItsKind)
{
    EXPECT_EQ(QuotedLiteral(QStringLiteral("O'BRIEN")), QStringLiteral("'O''BRIEN'"));
    EXPECT_EQ(QuotedLiteral(QStringLiteral("a\"b")), QStringLiteral("'a\"b'"));
    EXPECT_EQ(QuotedIdentifier(QStringLiteral("Razão Social")),
              QStringLiteral("\"Razão Social\""));
    EXPECT_EQ(QuotedIdentifier(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
    EXPECT_EQ(QuotedIdentifier(QStringLiteral("it's")), QStringLiteral("\"it's\""));
}

// Same table shape for LinhaWhere, with the case mode choosing how the field and the value are
// folded.
struct LinhaWhereCase {
    const char* name;
    CaseMode modo;
    const char* valor;
    const char* esperado;
};
void PrintTo(const LinhaWhereCase& c, std::ostream* os) { *os << c.name; }

class LinhaWhereTest : public ::testing::TestWithParam<LinhaWhereCase> {};

// The field is fixed at "Razão" and the comparison at "Iniciado", so only the mode and the value
// vary between the cases.
TEST_P(LinhaWhereTest, ExpressionAndValueFollowTheCaseMode)
{
    const LinhaWhereCase& c = GetParam();
    EXPECT_EQ(LinhaWhere(QStringLiteral("Razão"), c.modo, QStringLiteral("Iniciado"),
                         QString::fromUtf8(c.valor)),
              QString::fromUtf8(c.esperado));
}

// Upper and Lower wrap the quoted field in the SQL function and fold the value the same way,
// accents included (são becomes SÃO); Identico leaves both as given.
INSTANTIATE_TEST_SUITE_P(
    CaseModes, LinhaWhereTest,
    ::testing::Values(
        LinhaWhereCase{"Upper", CaseMode::Maiusculas, "são", "WHERE Upper(\"Razão\") LIKE 'SÃO%'"},
        LinhaWhereCase{"Lower", CaseMode::Minusculas, "SÃO", "WHERE Lower(\"Razão\") LIKE 'são%'"},
        LinhaWhereCase{"Identical", CaseMode::Identico, "São", "WHERE \"Razão\" LIKE 'São%'"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty field name raises EngineError instead of producing a WHERE over an empty identifier.
TEST(LinhaWhereTest, NeedsAField)
{
    EXPECT_THROW(LinhaWhere(QString(), CaseMode::Identico, QStringLiteral("="), QStringLiteral("1")),
                 vdb::EngineError);
}

// A wrapped SELECT that ends with both marker lines, the WHERE marker first, which is the layout
// the clause edits below expect.
QStringList baseText()
{
    return {QStringLiteral("SELECT * FROM ("), QStringLiteral("SELECT A FROM T"),
            QStringLiteral(")"), kMarcaWhere, kMarcaOrderBy};
}

// The condition lands right after the WHERE marker (index 4 of six lines), and a second call drops
// the old condition instead of stacking a second condition or a second marker.
TEST(ClauseEditTest, SearchConditionGoesBetweenTheMarkersAndReplacesThePreviousOne)
{
    QStringList linhas = baseText();
    TrocaClausulaWhere(linhas, QStringLiteral("WHERE \"A\" = '1'"));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("SELECT * FROM ("),
                                   QStringLiteral("SELECT A FROM T"), QStringLiteral(")"),
                                   kMarcaWhere, QStringLiteral("WHERE \"A\" = '1'"),
                                   kMarcaOrderBy}));
    TrocaClausulaWhere(linhas, QStringLiteral("WHERE \"A\" = '2'"));
    EXPECT_EQ(linhas.count(kMarcaWhere), 1);
    EXPECT_FALSE(linhas.contains(QStringLiteral("WHERE \"A\" = '1'")));
    EXPECT_EQ(linhas.indexOf(QStringLiteral("WHERE \"A\" = '2'")), 4);
}

// Replacing one clause leaves the other intact: the ORDER BY line stays last after a WHERE edit,
// and a field with a double quote comes back with that quote doubled.
TEST(ClauseEditTest, SearchKeepsTheSortAndSortKeepsTheSearch)
{
    QStringList linhas = baseText();
    TrocaClausulaOrderBy(linhas, QStringLiteral("A"));
    TrocaClausulaWhere(linhas, QStringLiteral("WHERE \"A\" = '1'"));
    EXPECT_EQ(linhas.last(), QStringLiteral("ORDER BY \"A\""));
    TrocaClausulaOrderBy(linhas, QStringLiteral("B\"C"));
    EXPECT_EQ(linhas.count(kMarcaOrderBy), 1);
    EXPECT_EQ(linhas.count(kMarcaWhere), 1);
    EXPECT_TRUE(linhas.contains(QStringLiteral("WHERE \"A\" = '1'")));
    EXPECT_EQ(linhas.last(), QStringLiteral("ORDER BY \"B\"\"C\""));
}

// The first value carries line breaks and the WHERE marker's own text; the test passes only if no
// line of the rebuilt text equals the marker, so the second edit still finds the one real marker
// instead of splicing into the first value's literal.
TEST(ClauseEditTest, ATypedMarkerLineCannotOpenTheLiteralOfTheNextSearch)
{
    // Two searches in a row; the query's text is read back as lines in between.
    QStringList linhas = {QStringLiteral("SELECT CODIGO FROM T"), kMarcaWhere, kMarcaOrderBy,
                          QStringLiteral("ORDER BY 1")};
    TrocaClausulaWhere(linhas, LinhaWhere(QStringLiteral("CODIGO"), CaseMode::Identico,
                                          QStringLiteral("Iniciado"),
                                          QStringLiteral("a\n/* Clausula WHERE */\nb")));
    linhas = linhas.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    TrocaClausulaWhere(linhas, LinhaWhere(QStringLiteral("CODIGO"), CaseMode::Identico,
                                          QStringLiteral("="), QStringLiteral("x:P")));
    // The second value stays in its literal: no parameter, and the condition line is whole.
    vdb::Query q("SemBanco");
    // The query is only given text and never run; a ":P" left outside a literal would show up in
    // paramCount as a parameter.
    q.setSqlText(linhas.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(q.paramCount(), 0) << q.sqlText();
    EXPECT_TRUE(linhas.contains(QStringLiteral("WHERE \"CODIGO\" = 'x:P'"))) << q.sqlText();
    // The ORDER BY marker and the caller's own ORDER BY line must stay at the end, untouched by
    // either search.
    EXPECT_EQ(linhas.mid(linhas.size() - 2), (QStringList{kMarcaOrderBy, QStringLiteral("ORDER BY 1")}));
}

// When a marker is absent, each edit appends its marker and then its clause at the end; the WHERE
// edit does so even though no ORDER BY marker exists either.
TEST(ClauseEditTest, TextsWithoutMarkersGetThem)
{
    QStringList linhas = {QStringLiteral("SELECT A FROM T")};
    TrocaClausulaOrderBy(linhas, QStringLiteral("A"));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("SELECT A FROM T"), kMarcaOrderBy,
                                   QStringLiteral("ORDER BY \"A\"")}));
    QStringList semNada = {QStringLiteral("SELECT A FROM T")};
    TrocaClausulaWhere(semNada, QStringLiteral("WHERE 1"));
    EXPECT_EQ(semNada, (QStringList{QStringLiteral("SELECT A FROM T"), kMarcaWhere,
                                    QStringLiteral("WHERE 1")}));
}

// A case for OrdenaTexto: the whole SQL text, the field whose title was clicked, and the text
// expected back.
struct OrdenaCase {
    const char* name;
    const char* texto;
    const char* campo;
    const char* esperado;
};
void PrintTo(const OrdenaCase& c, std::ostream* os) { *os << c.name; }

class OrdenaTextoTest : public ::testing::TestWithParam<OrdenaCase> {};

// OrdenaTexto works on one string with no marker lines, so these cases check how WHERE and ORDER
// BY are cut out of plain text and put back.
TEST_P(OrdenaTextoTest, CutsAndRebuilds)
{
    const OrdenaCase& c = GetParam();
    EXPECT_EQ(OrdenaTexto(QString::fromUtf8(c.texto), QString::fromUtf8(c.campo)),
              QString::fromUtf8(c.esperado));
}

// Each result keeps the text before the cut, re-adds any condition after a lower-case "where", and
// ends with "order by", the quoted field, the direction and a comment naming it; the click cases
// feed such output back in and get the direction flipped, and the extra blanks in some results are
// part of the expected text.
INSTANTIATE_TEST_SUITE_P(
    Texts, OrdenaTextoTest,
    ::testing::Values(
        OrdenaCase{"NoConditionNoOrder", "SELECT A, B FROM T\n", "A",
                   "SELECT A, B FROM T\n order by \"A\" ASC /* ORDER ASC */"},
        OrdenaCase{"ConditionOnly", "SELECT A FROM T\nWHERE A LIKE :WordSearch\n", "A",
                   "SELECT A FROM T\n where A LIKE :WordSearch order by \"A\" ASC /* ORDER ASC */"},
        OrdenaCase{"OrderOnly", "SELECT A FROM T\nORDER BY B\n", "A",
                   "SELECT A FROM T\n order by \"A\" ASC /* ORDER ASC */"},
        OrdenaCase{"Both", "SELECT A FROM T\nWHERE A > 1\nORDER BY B\n", "A",
                   "SELECT A FROM T\n where A > 1 order by \"A\" ASC /* ORDER ASC */"},
        // A second click on the same title turns the order round, a third back again.
        OrdenaCase{"SecondClickDescends",
                   "SELECT A FROM T where A > 1 order by \"A\" ASC /* ORDER ASC */\n", "A",
                   "SELECT A FROM T  where A > 1 order by \"A\" DESC /* ORDER DESC */"},
        OrdenaCase{"ThirdClickAscends",
                   "SELECT A FROM T order by \"A\" DESC /* ORDER DESC */\n", "A",
                   "SELECT A FROM T  order by \"A\" ASC /* ORDER ASC */"},
        OrdenaCase{"OtherFieldStartsAscending",
                   "SELECT A FROM T order by \"A\" ASC /* ORDER ASC */\n", "B",
                   "SELECT A FROM T  order by \"B\" ASC /* ORDER ASC */"},
        // Already ordered by exactly this field (ascending): the click descends.
        OrdenaCase{"AlreadyOrderedByTheField", "SELECT A FROM T ORDER BY \"A\"\n", "A",
                   "SELECT A FROM T  order by \"A\" DESC /* ORDER DESC */"},
        OrdenaCase{"QuoteInFieldName", "SELECT 1 AS \"X\"\"Y\" FROM T\n", "X\"Y",
                   "SELECT 1 AS \"X\"\"Y\" FROM T\n order by \"X\"\"Y\" ASC /* ORDER ASC */"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
