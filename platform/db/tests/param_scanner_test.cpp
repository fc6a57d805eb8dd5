// The parameter scanner of the query component and what a change of SQL text does to the
// parameter list: names kept by value, names that vanish inside switched-off sections.
#include <gtest/gtest.h>

#include "db/engine_error.h"
#include "db/query.h"

using namespace vdb;

namespace {

// A row for the scanner: the SQL text and the parameter names scanParams should return, in order
// of first occurrence.
struct ScanCase {
    const char* name;
    const char* sql;
    std::vector<std::string> params;
};
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ParamScanner : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ParamScanner, FindsParameters)
{
    // scanParams is called without a Query object and works on the text alone.
    EXPECT_EQ(Query::scanParams(GetParam().sql), GetParam().params);
}

// The scanner counts parameters inside comments (BlockComment, LineComment), but not inside a
// switched-off VENC(R) section. Colons pair up: :::C is one escaped colon followed by :C, while
// ::::C is two escaped colons and has no parameter. The := of an assignment, a lone colon and a
// colon at the end of the text yield no name.
INSTANTIATE_TEST_SUITE_P(
    Table, ParamScanner,
    ::testing::Values(
        ScanCase{"Simple", "SELECT * FROM T WHERE A = :A AND B = :Bee", {"A", "Bee"}},
        ScanCase{"OrderOfFirstOccurrence", "WHERE :Z = 1 AND :Y = 2 AND :Z = 3", {"Z", "Y"}},
        // names are case-insensitive: the first spelling names the parameter
        ScanCase{"RepeatedAnyCase", ":Data, :DATA, :data", {"Data"}},
        ScanCase{"Positional", "WHERE A = :1 AND B = :2 AND C = :1", {"1", "2"}},
        ScanCase{"Underscore", ":DATA_BASE_2 + 1", {"DATA_BASE_2"}},
        ScanCase{"InsideLiteral", "WHERE A = ':X' AND B = :B", {"B"}},
        ScanCase{"DoubledQuoteInLiteral", "WHERE A = 'it''s :X' AND B = :B", {"B"}},
        ScanCase{"QuotedTimeMask", "TO_CHAR(:D, 'HH24:MI:SS')", {"D"}},
        ScanCase{"BlockComment", "/* :C */ SELECT :D FROM T", {"C", "D"}},
        ScanCase{"LineComment", "-- filter :E\nSELECT 1 FROM T", {"E"}},
        ScanCase{"DoubledColon", "WHERE A ::B = 1", {}},
        ScanCase{"DoubledColonThenParameter", "WHERE A = :::C", {"C"}},
        ScanCase{"FourColons", "WHERE A = ::::C", {}},
        ScanCase{"DoubledInsideLiteral", "'HH24::MI' = :X", {"X"}},
        ScanCase{"Assignment", "BEGIN v := 1; END;", {}},
        ScanCase{"LoneColon", "SELECT a : b FROM T", {}},
        ScanCase{"ColonAtEnd", "SELECT 1 FROM T WHERE A = :", {}},
        ScanCase{"SwitchedOffSection",
                 "WHERE T.A = :A /*VENC(R) AND T.D BETWEEN ::INI AND ::FIM VENC(R)*/ AND T.B = 1",
                 {"A"}},
        ScanCase{"SwitchedOnSection",
                 "WHERE T.A = :A /*VENC(I)*/ AND T.D BETWEEN :INI AND :FIM /*VENC(F)*/",
                 {"A", "INI", "FIM"}},
        ScanCase{"AccentedTextInLiteral", "WHERE N = 'Relatório: :X' AND :Y = 1", {"Y"}},
        ScanCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text is split into lines on \n, with a \r before it dropped. paramByName throws an
// EngineError whose message names the unknown parameter, while findParam returns nullptr instead.
TEST(QueryParams, ListFollowsTheTextAndLookupIsCaseInsensitive)
{
    Query q;
    q.setSqlText("SELECT * FROM T\r\nWHERE A = :Alpha\nAND B = :beta");
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.sqlLines().size(), 3u);
    EXPECT_EQ(q.sqlLines()[1], "WHERE A = :Alpha");  // the \r before \n is dropped
    EXPECT_EQ(q.param(0).name(), "Alpha");
    // Lookup ignores case and returns the stored object itself, hence the address comparison.
    EXPECT_EQ(&q.paramByName("ALPHA"), &q.param(0));
    EXPECT_EQ(q.findParam("Beta"), &q.param(1));
    try {
        q.paramByName("GAMMA");
        FAIL() << "unknown parameter accepted";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("GAMMA"), std::string::npos) << e.what();
    }
    // Adding a line rescans the text, so a parameter in the new line can be found at once.
    q.addSqlLine("AND C = :Gamma");
    EXPECT_NE(q.findParam("gamma"), nullptr);
    // clearSql empties both the text and the parameter list.
    q.clearSql();
    EXPECT_EQ(q.paramCount(), 0);
    EXPECT_EQ(q.sqlText(), "");
}

TEST(QueryParams, TextChangeKeepsValuesAndTypesByName)
{
    Query q;
    q.setSqlText("WHERE A = :A AND B = :B AND D = :D");
    q.paramByName("A").setAsFloat(1.5);
    q.paramByName("B").setAsString("x");
    // 45351.75 carries a fraction of a day, and setAsDate keeps only the whole part, as checked
    // after the text change.
    q.paramByName("D").setAsDate(45351.75);
    Param* keptA = &q.paramByName("A");

    // The new text names d, a and c. A and D keep their value, type and object because names match
    // without case; C is new, null and of Unknown type; B is removed.
    q.setSqlText("WHERE d = :d AND a = :a AND c = :c");
    ASSERT_EQ(q.paramCount(), 3);
    EXPECT_EQ(q.paramByName("A").dataType(), ParamType::Float);
    EXPECT_DOUBLE_EQ(q.paramByName("A").value().toDouble(), 1.5);
    EXPECT_EQ(&q.paramByName("A"), keptA);  // the same parameter object lives on
    EXPECT_EQ(q.paramByName("D").dataType(), ParamType::Date);
    // The value set as 45351.75 through setAsDate reads back as 45351.0.
    EXPECT_DOUBLE_EQ(q.paramByName("D").value().toDateTime(), 45351.0);  // time dropped
    EXPECT_TRUE(q.paramByName("C").isNull());
    EXPECT_EQ(q.paramByName("C").dataType(), ParamType::Unknown);
    EXPECT_EQ(q.findParam("B"), nullptr);

    // A name that left the text comes back without its old value.
    q.setSqlText("WHERE A = :A AND B = :B");
    EXPECT_TRUE(q.paramByName("B").isNull());
}

// The same text with its section switched on (X(I) and X(F) markers) and switched off (an X(R)
// comment with ::INI and ::FIM inside).
TEST(QueryParams, ParameterVanishesInsideSwitchedOffSectionAndReturns)
{
    const std::string on = "WHERE T.A = :A /*X(I)*/ AND T.D BETWEEN :INI AND :FIM /*X(F)*/\n"
                           "AND T.E = :INI";
    const std::string off = "WHERE T.A = :A /*X(R) AND T.D BETWEEN ::INI AND ::FIM X(R)*/\n"
                            "AND T.E = :INI";
    Query q;
    q.setSqlText(on);
    q.paramByName("A").setAsInteger(7);
    q.paramByName("INI").setAsString("01/01/2024");
    q.paramByName("FIM").setAsString("31/01/2024");

    q.setSqlText(off);
    // With the section off, only A and INI remain; INI survives because it also appears after the
    // section.
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.findParam("FIM"), nullptr);
    // INI also stands outside the section, so its value is carried over.
    EXPECT_EQ(q.paramByName("INI").value().toString(), "01/01/2024");

    // Back on: FIM returns as a new null parameter, since its value was lost when it left the
    // list.
    q.setSqlText(on);
    EXPECT_EQ(q.paramCount(), 3);
    EXPECT_EQ(q.paramByName("A").value().toInt64(), 7);
    EXPECT_EQ(q.paramByName("INI").value().toString(), "01/01/2024");
    EXPECT_TRUE(q.paramByName("FIM").isNull());
}

// One setter case: the call made on a fresh Param, then the expected type, null flag and text of
// the value.
struct SetCase {
    const char* name;
    std::function<void(Param&)> set;
    ParamType type;
    bool isNull;
    // toString writes a comma as the decimal separator, as in "2,5".
    const char* text;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class ParamSetters : public ::testing::TestWithParam<SetCase> {};

TEST_P(ParamSetters, SetTypeAndValue)
{
    Param p("P");
    GetParam().set(p);
    EXPECT_EQ(p.dataType(), GetParam().type);
    EXPECT_EQ(p.isNull(), GetParam().isNull);
    EXPECT_EQ(p.value().toString(), GetParam().text);
}

// An empty string sets the type to String but leaves the value null. clear and
// setValue(Variant::null()) keep the type set earlier. setValue takes the type from the kind of
// variant: an Int16 maps to Integer, a currency to Float and a date to DateTime.
INSTANTIATE_TEST_SUITE_P(
    Table, ParamSetters,
    ::testing::Values(
        SetCase{"Float", [](Param& p) { p.setAsFloat(2.5); }, ParamType::Float, false, "2,5"},
        SetCase{"Integer", [](Param& p) { p.setAsInteger(-3); }, ParamType::Integer, false, "-3"},
        SetCase{"Text", [](Param& p) { p.setAsString("S"); }, ParamType::String, false, "S"},
        // an empty text is null, as on the server
        SetCase{"EmptyText", [](Param& p) { p.setAsString(""); }, ParamType::String, true, ""},
        SetCase{"DateDropsTime", [](Param& p) { p.setAsDate(45351.5); }, ParamType::Date,
                false, "29/02/2024"},
        SetCase{"DateTime", [](Param& p) { p.setAsDateTime(45351.5); }, ParamType::DateTime,
                false, "29/02/2024 12:00:00"},
        SetCase{"ClearKeepsType",
                [](Param& p) {
                    p.setAsFloat(1);
                    p.clear();
                },
                ParamType::Float, true, ""},
        SetCase{"ValueInteger", [](Param& p) { p.setValue(Variant::fromInt16(4)); },
                ParamType::Integer, false, "4"},
        SetCase{"ValueCurrency", [](Param& p) { p.setValue(Variant::fromCurrency(1.25)); },
                ParamType::Float, false, "1,25"},
        SetCase{"ValueDate", [](Param& p) { p.setValue(Variant::fromDate(45351)); },
                ParamType::DateTime, false, "29/02/2024"},
        SetCase{"ValueEmptyText", [](Param& p) { p.setValue(Variant::fromString("")); },
                ParamType::String, true, ""},
        SetCase{"ValueNullKeepsType",
                [](Param& p) {
                    p.setAsInteger(1);
                    p.setValue(Variant::null());
                },
                ParamType::Integer, true, ""},
        SetCase{"Assign",
                [](Param& p) {
                    // assign copies both type and value from another parameter; the .25 in 2.25 is
                    // a quarter of a day, which shows as 06:00:00.
                    Param o("O");
                    o.setAsDateTime(2.25);
                    p.assign(o);
                },
                ParamType::DateTime, false, "01/01/1900 06:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
