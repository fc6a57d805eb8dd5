// Query against a real SQLite file: typed binding, field types, fetched values,
// navigation and the handling of failures.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/connection.h"
#include "db/database.h"
#include "db/date_time.h"
#include "db/engine_error.h"
#include "db/query.h"
#include "temp_db.h"

using namespace vdb;

namespace {

// Each test gets a fresh temporary file holding CELLS (empty), TYPES (one row with a value under
// every declared type and an untyped column U) and NUMS (three rows), plus a Database under the
// alias Data_Base pointed at that file; the Query objects below are built without an alias and are
// expected to run against it.
class QueryTest : public ::testing::Test {
protected:
    // The setup SQL runs inside TempDb's constructor on its own connection, so the tables and rows
    // already exist before db is given its parameters.
    QueryTest()
        : file("CREATE TABLE CELLS (ID INTEGER, V);"
               "CREATE TABLE TYPES (D DATE, TS TIMESTAMP, I INTEGER, N NUMBER(12,2), R REAL,"
               " NU NUMERIC, TX TEXT, VC VARCHAR2(20), B BLOB, U);"
               "INSERT INTO TYPES VALUES (45351.75, 45351.5, 42, 1234.5, 0.25, 3, 'abc', 'Ação',"
               " x'00FF41', 7);"
               "CREATE TABLE NUMS (N INTEGER, NAME TEXT);"
               "INSERT INTO NUMS VALUES (1, 'um'), (2, 'dois'), (3, 'três');")
    {
        // Parameters are passed as NAME=value texts; the path is the one mkstemp produced for this
        // test.
        db.setParams({"DATABASE NAME=" + file.path(), "USER NAME=TESTER"});
    }

    // Declared before db, so it is constructed first and destroyed last: the file is unlinked only
    // after db has been torn down.
    TempDb file;
    Database db{"Data_Base"};
};

// ---------------------------------------------------------------------------------------
// Typed binding: what reaches the database is checked through the bare SQLite API.

struct BindCase {
    const char* name;
    // Applies one typed setter to the parameter; the NeverSetIsNull case passes an empty lambda,
    // so nothing is ever assigned.
    std::function<void(Param&)> set;
    int storage;           // SQLite storage class of the stored value
    const char* stored;    // its text as SQLite renders it
};

// gtest finds this overload by argument-dependent lookup and prints a failing case by its name.
void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }

class QueryBinding : public QueryTest, public ::testing::WithParamInterface<BindCase> {};

// The value is written through Query but read back through the bare SQLite API, so the engine's
// own read conversions cannot hide what was actually stored.
TEST_P(QueryBinding, StoresTheBoundValue)
{
    Query q;
    q.setSqlText("INSERT INTO CELLS (ID, V) VALUES (1, :V)");
    // The parameter is looked up by its name without the leading colon.
    GetParam().set(q.paramByName("V"));
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    // cell opens a connection of its own, so the row is only visible here once the insert has been
    // committed by the engine's connection.
    TempDb::Cell c = file.cell("SELECT V FROM CELLS WHERE ID = 1");
    EXPECT_EQ(c.type, GetParam().storage);
    EXPECT_EQ(c.text, GetParam().stored);
}

// 1LL << 40 is 1099511627776, beyond 32 bits, so the integer case shows that 64-bit values bind
// whole; setAsDate keeps only the day of 45351.75, which SQLite renders as the REAL 45351.0; the
// Blob case binds three bytes and keeps the BLOB class, while its text reads back as "A" because
// cell builds a std::string from a NUL-terminated pointer and stops at the embedded NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, QueryBinding,
    ::testing::Values(
        BindCase{"Float", [](Param& p) { p.setAsFloat(2.5); }, SQLITE_FLOAT, "2.5"},
        BindCase{"Integer", [](Param& p) { p.setAsInteger(1LL << 40); }, SQLITE_INTEGER,
                 "1099511627776"},
        BindCase{"Text", [](Param& p) { p.setAsString("José"); }, SQLITE_TEXT, "José"},
        // an empty text arrives as NULL, as on Oracle
        BindCase{"EmptyTextIsNull", [](Param& p) { p.setAsString(""); }, SQLITE_NULL, ""},
        BindCase{"DateIsDayNumber", [](Param& p) { p.setAsDate(45351.75); }, SQLITE_FLOAT,
                 "45351.0"},
        BindCase{"DateTimeKeepsTime", [](Param& p) { p.setAsDateTime(45351.75); },
                 SQLITE_FLOAT, "45351.75"},
        BindCase{"NeverSetIsNull", [](Param&) {}, SQLITE_NULL, ""},
        BindCase{"ClearedIsNull",
                 [](Param& p) {
                     // Set and then cleared, so the case passes only if clear discards the earlier
                     // integer and NULL is what gets bound.
                     p.setAsInteger(3);
                     p.clear();
                 },
                 SQLITE_NULL, ""},
        BindCase{"BooleanValueIsOne", [](Param& p) { p.setValue(Variant::fromBool(true)); },
                 SQLITE_INTEGER, "1"},
        BindCase{"Blob", [](Param& p) { p.setAsBlob(std::string("A\0B", 3)); }, SQLITE_BLOB,
                 "A"}),
    [](const auto& info) { return std::string(info.param.name); });

// :K and :k are expected to be one parameter, so a single setAsInteger(2) serves both: N = 2 OR N
// = 3 gives two rows.
TEST_F(QueryTest, RepeatedParameterBindsOnceAndValuesRoundTrip)
{
    Query q;
    q.setSqlText("SELECT N, NAME FROM NUMS WHERE N = :K OR N = :k + 1 ORDER BY N");
    q.paramByName("K").setAsInteger(2);
    q.open();
    // ASSERT rather than EXPECT, because the reads below step through both rows.
    ASSERT_EQ(q.recordCount(), 2);
    // Field names are matched without regard to case: "name" finds NAME.
    EXPECT_EQ(q.fieldByName("name").asString(), "dois");
    q.next();
    EXPECT_EQ(q.fieldByName("NAME").asString(), "três");

    // Positional names bind like any other.
    q.setSqlText("SELECT NAME FROM NUMS WHERE N = :1");
    // setSqlText closed the open query, so the open below runs the new text; binding the float 1
    // still matches the integer 1 because SQLite compares the two numerically.
    q.paramByName("1").setAsFloat(1);
    q.open();
    EXPECT_EQ(q.fieldByName("NAME").asString(), "um");
}

TEST_F(QueryTest, DateRoundTripThroughDateColumn)
{
    Query ins;
    ins.setSqlText("INSERT INTO TYPES (D, TS) VALUES (:D, :TS)");
    // 29 February 2024 at 18:30:15, a day number with the time of day as its fraction.
    const double when = encodeDateTime(2024, 2, 29, 18, 30, 15);
    // As in the binding table, setAsDate stores only the day, while TS keeps the time.
    ins.paramByName("D").setAsDate(when);
    ins.paramByName("TS").setAsDateTime(when);
    ins.execSql();

    Query q;
    // The fixture row has I = 42, so I IS NULL selects only the row just inserted.
    q.setSqlText("SELECT D, TS FROM TYPES WHERE I IS NULL");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    Field& d = q.fieldByName("D");
    EXPECT_EQ(d.dataType(), FieldType::DateTime);
    EXPECT_DOUBLE_EQ(d.asDateTime(), encodeDate(2024, 2, 29));
    // A value with no time part is shown as the date alone, in day/month/year order.
    EXPECT_EQ(d.asString(), "29/02/2024");
    EXPECT_EQ(q.fieldByName("TS").asString(), "29/02/2024 18:30:15");
    EXPECT_EQ(q.fieldByName("TS").asVariant().type(), VarType::Date);
    // A tolerance of 1e-9 days is about 86 microseconds, well below the one-second resolution of
    // the encoded value.
    EXPECT_NEAR(q.fieldByName("TS").asVariant().toDateTime(), when, 1e-9);
}

// ---------------------------------------------------------------------------------------
// Field types: declared column type, else hint, else the first non-null value.

struct TypeCase {
    const char* name;
    const char* column;
    FieldType type;
    const char* text;  // Field::asString of the one row
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class FieldTypes : public QueryTest, public ::testing::WithParamInterface<TypeCase> {};

// SELECT * over the single fixture row; each case checks the type the engine chose for one column
// and that column's text.
TEST_P(FieldTypes, FromDeclarationOrValue)
{
    Query q;
    q.setSqlText("SELECT * FROM TYPES");
    q.open();
    Field& f = q.fieldByName(GetParam().column);
    EXPECT_EQ(f.dataType(), GetParam().type);
    EXPECT_EQ(f.asString(), GetParam().text);
}

// D holds 45351.75 and TS 45351.5, so a fraction of 0.75 reads as 18:00 and 0.5 as 12:00; NU is
// declared NUMERIC and comes back Float even though it holds 3, because the declaration wins; only
// U, with no declared type, takes Integer from its value.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldTypes,
    ::testing::Values(TypeCase{"Date", "D", FieldType::DateTime, "29/02/2024 18:00:00"},
                      TypeCase{"Timestamp", "TS", FieldType::DateTime, "29/02/2024 12:00:00"},
                      TypeCase{"Integer", "I", FieldType::Integer, "42"},
                      TypeCase{"Number", "N", FieldType::Float, "1234,5"},
                      TypeCase{"Real", "R", FieldType::Float, "0,25"},
                      TypeCase{"Numeric", "NU", FieldType::Float, "3"},
                      TypeCase{"Text", "TX", FieldType::String, "abc"},
                      TypeCase{"Varchar", "VC", FieldType::String, "Ação"},
                      // no declared type: the value decides
                      TypeCase{"Untyped", "U", FieldType::Integer, "7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, BlobColumnKeepsItsBytes)
{
    Query q;
    q.setSqlText("SELECT B FROM TYPES");
    q.open();
    // field(0) addresses the column by position instead of by name.
    EXPECT_EQ(q.field(0).dataType(), FieldType::Blob);
    // The literal is split so the hex escape ends before the letter that follows, which would
    // otherwise be read as another hex digit; the explicit length 3 keeps the embedded NUL.
    EXPECT_EQ(q.field(0).asBlob(), std::string("\0\xff" "A", 3));
    // Blob bytes come back through a Variant of the String kind, since the expected Variant kinds
    // have no separate one for binary data.
    EXPECT_EQ(q.field(0).asVariant().type(), VarType::String);
}

// TYPES has one row and NUMS three, so the cross join gives three rows ordered by U.N; on the
// first, U.N = 1, so HALF is 1.5 (Float) and PLAIN is 1 (Integer).
TEST_F(QueryTest, ComputedColumnsTakeHintsOrTheirFirstValue)
{
    Query q;
    q.setSqlText("SELECT U.N * 1.5 AS HALF, U.N + 0 AS PLAIN, T.D + 1 AS NEXT_DAY, "
                 "NULL AS NADA FROM TYPES T, NUMS U ORDER BY U.N");
    // The hint is given in lower case and still applies to NEXT_DAY; without it, D + 1 would be an
    // ordinary number.
    q.setFieldTypeHint("next_day", FieldType::Date);
    q.open();
    EXPECT_EQ(q.fieldByName("HALF").dataType(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("PLAIN").dataType(), FieldType::Integer);
    EXPECT_EQ(q.fieldByName("NEXT_DAY").dataType(), FieldType::Date);
    // 45351.75 + 1 = 45352.75, the day after 29 February 2024; a Date field shows only the date
    // and drops the 0.75 fraction, unlike the DateTime column D.
    EXPECT_EQ(q.fieldByName("NEXT_DAY").asString(), "01/03/2024");
    EXPECT_EQ(q.fieldByName("NEXT_DAY").asVariant().type(), VarType::Date);
    // A column that is NULL in every row has no value to decide by and is expected to fall back to
    // String.
    EXPECT_EQ(q.fieldByName("NADA").dataType(), FieldType::String);
    EXPECT_TRUE(q.fieldByName("NADA").isNull());

    // Without the hint the computed date is a plain number.
    q.setFieldTypeHint("NEXT_DAY", FieldType::Unknown);
    // open on an active query does nothing, so the query must be closed for the cleared hint to
    // take effect.
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("NEXT_DAY").dataType(), FieldType::Float);
}

TEST_F(QueryTest, ColumnTypeDecidedByLaterValueAfterLeadingNulls)
{
    // Inserted through TempDb's own connection before the query opens, so the rows are already
    // committed.
    file.exec("INSERT INTO CELLS VALUES (1, NULL), (2, NULL), (3, 'x'), (4, NULL)");
    Query q;
    q.setSqlText("SELECT V FROM CELLS ORDER BY ID");
    q.open();
    Field& v = q.field(0);
    // The first two rows are NULL, so the type comes from the third row's 'x'.
    EXPECT_EQ(v.dataType(), FieldType::String);
    std::vector<std::string> seen;
    // v stays bound to the same Field and always reads the current row as navigation moves.
    for (q.first(); !q.eof(); q.next()) seen.push_back(v.isNull() ? "<null>" : v.asString());
    EXPECT_EQ(seen, (std::vector<std::string>{"<null>", "<null>", "x", "<null>"}));
}

TEST_F(QueryTest, IntegerColumnMeetingFractionBecomesFloat)
{
    // The first value is an integer, but 2.5 in the second row makes the whole column Float.
    file.exec("INSERT INTO CELLS VALUES (1, 1), (2, 2.5), (3, 4)");
    Query q;
    q.setSqlText("SELECT V FROM CELLS ORDER BY ID");
    q.open();
    EXPECT_EQ(q.field(0).dataType(), FieldType::Float);
    // cellDouble reads by row and column without moving the current record.
    EXPECT_DOUBLE_EQ(q.cellDouble(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(q.cellDouble(1, 0), 2.5);
    EXPECT_DOUBLE_EQ(q.cellDouble(2, 0), 4.0);
    // 2.5 lies halfway between 2 and 3, and rounding half to even gives 2.
    EXPECT_EQ(q.cellInt(1, 0), 2);  // half to even
}

TEST_F(QueryTest, NullBitmapAcrossManyRows)
{
    // Builds one INSERT of 200 rows, (0,NULL),(1,10),(2,20),(3,NULL)..., where every multiple of
    // three is NULL and the others hold i * 10.
    std::string sql = "INSERT INTO CELLS VALUES ";
    for (int i = 0; i < 200; ++i)
        sql += (i ? "," : "") + std::string("(") + std::to_string(i) + "," +
               (i % 3 == 0 ? "NULL" : std::to_string(i * 10)) + ")";
    file.exec(sql);
    Query q;
    q.setSqlText("SELECT ID, V FROM CELLS ORDER BY ID");
    q.open();
    ASSERT_EQ(q.recordCount(), 200);
    for (int r = 0; r < 200; ++r) {
        // The message names the row so a failure points to the exact cell.
        ASSERT_EQ(q.cellIsNull(r, 1), r % 3 == 0) << "row " << r;
        if (r % 3) {
            ASSERT_EQ(q.cellInt(r, 1), r * 10);
        }
    }
    // 129 = 3 × 43, so this row is NULL.
    q.moveTo(129);
    EXPECT_TRUE(q.field(1).isNull());
    // A NULL field reads as 0 and as an empty string without throwing, while its Variant still
    // reports null.
    EXPECT_EQ(q.field(1).asInteger(), 0);
    EXPECT_EQ(q.field(1).asString(), "");
    EXPECT_TRUE(q.field(1).asVariant().isNull());
}

TEST_F(QueryTest, FieldConversionsAndCells)
{
    Query q;
    // NUMTEXT and DATETEXT are text columns that must be converted on read; TX holds 'abc', which
    // cannot be.
    q.setSqlText("SELECT I, N, TX, '12,5' AS NUMTEXT, '05/01/2024' AS DATETEXT FROM TYPES");
    q.open();
    EXPECT_DOUBLE_EQ(q.fieldByName("I").asFloat(), 42.0);
    // The INTEGER column is expected to come back as a 32-bit Variant, and equality compares by
    // value.
    EXPECT_EQ(q.fieldByName("I").asVariant(), Variant::fromInt32(42));
    EXPECT_EQ(q.fieldByName("I").asVariant().type(), VarType::Integer);
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1234);  // 1234.5 rounds half to even
    EXPECT_EQ(q.fieldByName("N").asVariant().type(), VarType::Double);
    // The text '12,5' uses the decimal comma of the application's format and parses to 12.5.
    EXPECT_DOUBLE_EQ(q.fieldByName("NUMTEXT").asFloat(), 12.5);
    // Dates are read as day/month/year, so this is 5 January, not 1 May.
    EXPECT_DOUBLE_EQ(q.fieldByName("DATETEXT").asDateTime(), encodeDate(2024, 1, 5));
    EXPECT_THROW(q.fieldByName("TX").asFloat(), EngineError);
    EXPECT_EQ(q.cellText(0, 1), "1234,5");
    EXPECT_EQ(q.cellVariant(0, 2), Variant::fromString("abc"));
    // The result has one row, so row index 1 is out of range and throws instead of reading past
    // the end.
    EXPECT_THROW(q.cellText(1, 0), EngineError);   // no second row
    EXPECT_THROW(q.cellText(0, 99), EngineError);  // no such column
    EXPECT_GT(q.resultMemoryBytes(), 0u);
}

// ---------------------------------------------------------------------------------------
// Navigation and events

TEST_F(QueryTest, NavigationFollowsBofEofRules)
{
    Query q;
    q.setSqlText("SELECT N FROM NUMS ORDER BY N");
    int scrolls = 0;
    // Counts every afterScroll call so the total at the end can be checked against each move made.
    q.afterScroll = [&](Query&) { ++scrolls; };
    q.open();
    EXPECT_EQ(scrolls, 1);
    // Right after open, the first row is current and Bof is already set.
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_FALSE(q.isEmpty());

    std::vector<int64_t> forward;
    // The third next moves past the last row: Eof becomes true and the loop stops, so each of the
    // three values is read once.
    while (!q.eof()) {
        forward.push_back(q.field(0).asInteger());
        q.next();
    }
    EXPECT_EQ(forward, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(q.recNo(), 2);  // Eof keeps the last row current
    EXPECT_EQ(q.field(0).asInteger(), 3);

    std::vector<int64_t> backward;
    // last makes row 2 current without setting Bof; prior is called three times, and only the call
    // made on row 0 sets Bof, so 3, 2, 1 are collected.
    for (q.last(); !q.bof(); q.prior()) backward.push_back(q.field(0).asInteger());
    EXPECT_EQ(backward, (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(q.recNo(), 0);

    q.moveTo(1);
    EXPECT_FALSE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 2);
    // Valid indices are 0 to 2, so 3 throws and the current row stays at 1.
    EXPECT_THROW(q.moveTo(3), EngineError);
    EXPECT_EQ(q.recNo(), 1);
    q.first();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.field(0).asInteger(), 1);
    // 1 for open, 3 for the nexts including the one that reached Eof, 1 for last, 3 for the priors
    // including the one that reached Bof, 1 for moveTo(1) and 1 for first, total 10; the failed
    // moveTo(3) adds nothing.
    EXPECT_EQ(scrolls, 1 + 3 + 1 + 3 + 1 + 1);
}

TEST_F(QueryTest, EmptyResultIsBofAndEofAndReadsNull)
{
    Query q;
    q.setSqlText("SELECT N FROM NUMS WHERE N > 100");
    q.open();
    EXPECT_TRUE(q.active());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.eof());
    // The field exists even with no rows and reads as null.
    EXPECT_TRUE(q.field(0).isNull());
    // Moving on an empty result does not throw; only moveTo to a row that does not exist does.
    q.next();
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.moveTo(0), EngineError);
}

TEST_F(QueryTest, BeforeOpenMayChangeTextAndParametersAfterOpenSeesRows)
{
    Query q;
    q.setSqlText("SELECT N FROM NUMS WHERE N = :A");
    q.paramByName("A").setAsInteger(1);
    std::vector<std::string> order;
    // beforeOpen runs before the text is used, so it can replace the text and add a parameter.
    q.beforeOpen = [&](Query& self) {
        order.push_back("before");
        self.setSqlText("SELECT N FROM NUMS WHERE N >= :A AND N <= :B ORDER BY N");
        self.paramByName("B").setAsInteger(2);
    };
    q.afterOpen = [&](Query& self) { order.push_back("after:" + std::to_string(self.recordCount())); };
    // Two rows come back (N from 1 to 2) only if A kept its value 1 after setSqlText replaced the
    // text, which shows that a parameter whose name is still in the new text keeps its value.
    q.open();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after:2"}));
    q.open();  // already open: nothing runs again
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(QueryTest, TextChangeClosesAndFieldsStayReusable)
{
    Query q;
    q.setSqlText("SELECT N, NAME FROM NUMS ORDER BY N");
    q.open();
    // The address is kept to show that the same Field object is reused after the text changes and
    // the query is reopened.
    Field* name = &q.fieldByName("NAME");
    q.setSqlText("SELECT NAME FROM NUMS ORDER BY N DESC");
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.fieldCount(), 0);
    EXPECT_EQ(q.findField("NAME"), nullptr);
    // The Field object outlives the close, but reading through it while the query is closed
    // throws.
    EXPECT_THROW(name->asString(), EngineError);  // closed query
    q.open();
    EXPECT_EQ(&q.fieldByName("NAME"), name);
    EXPECT_EQ(name->index(), 0);
    // With DESC ordering the first row is N = 3, and NAME is now column 0 of the new text.
    EXPECT_EQ(name->asString(), "três");
}

// A query reopened with new parameter values (a report reopening it once per group) keeps
// its statement prepared; what it reads is still the database's current content and shape,
// and the kept statement neither locks the table nor outlives its connection.
TEST_F(QueryTest, ReopenedQueryReadsCurrentValuesDataAndSchema)
{
    Query q;
    q.setSqlText("SELECT * FROM NUMS WHERE N = :N");
    // Closes first because open on an active query does nothing, and new parameter values only
    // count on a fresh open.
    auto nameFor = [&](int n) {
        q.close();
        q.paramByName("N").setAsInteger(n);
        q.open();
        // "-" marks a parameter value that matched no row.
        return q.isEmpty() ? std::string("-") : q.fieldByName("NAME").asString();
    };
    EXPECT_EQ(nameFor(1), "um");
    EXPECT_EQ(nameFor(2), "dois");
    Query change;
    change.setSqlText("UPDATE NUMS SET NAME = 'dos' WHERE N = 2");
    change.execSql();
    EXPECT_EQ(nameFor(2), "dos");
    change.setSqlText("ALTER TABLE NUMS ADD COLUMN EXTRA TEXT DEFAULT 'x'");
    change.execSql();
    EXPECT_EQ(nameFor(3), "três");
    // N, NAME and the added EXTRA: the reopened query sees the altered table's shape.
    EXPECT_EQ(q.fieldCount(), 3);  // the new column shows
    // the same text set again keeps the statement; the values still count
    q.setSqlText("SELECT * FROM NUMS WHERE N = :N");
    EXPECT_EQ(nameFor(9), "-");
    // nothing holds the table: it can be dropped, and the query then fails clearly
    q.close();
    change.setSqlText("DROP TABLE NUMS");
    // The drop succeeding shows that the closed query keeps no hold on NUMS.
    EXPECT_NO_THROW(change.execSql());
    // The table is gone, so reopening throws, and the query is left inactive.
    EXPECT_THROW(nameFor(1), EngineError);
    EXPECT_FALSE(q.active());
    change.setSqlText("CREATE TABLE NUMS (N INTEGER, NAME TEXT)");
    change.execSql();
    change.setSqlText("INSERT INTO NUMS VALUES (1, 'one')");
    change.execSql();
    EXPECT_EQ(nameFor(1), "one");
    // a new connection: the query prepares again on it
    db.close();
    db.open();
    EXPECT_EQ(nameFor(1), "one");
}

// ---------------------------------------------------------------------------------------
// Failures

TEST_F(QueryTest, MalformedSqlGivesOracleCodedError)
{
    Query q;
    q.setSqlText("SELEC N FROM NUMS");
    try {
        q.open();
        // Reached only if open did not throw; FAIL marks the test failed.
        FAIL() << "malformed SQL opened";
    } catch (const EngineError& e) {
        EXPECT_NE(e.code(), 0);
        // rfind with start position 0 only looks for a match at the very beginning, so this checks
        // that the message starts with "ORA-".
        EXPECT_EQ(std::string(e.what()).rfind("ORA-", 0), 0u) << e.what();
    }
    // A failed open leaves the query closed, so it can be given new text and reused.
    EXPECT_FALSE(q.active());
    q.setSqlText("SELECT N FROM NO_SUCH_TABLE");
    EXPECT_THROW(q.open(), EngineError);
    q.setSqlText("UPDATE NO_SUCH_TABLE SET A = 1");
    EXPECT_THROW(q.execSql(), EngineError);
    // The query is usable afterwards.
    q.setSqlText("SELECT N FROM NUMS");
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(QueryTest, ATextWithANulByteIsRefusedNotCutShort)
{
    // SQLite would stop at the NUL and delete every row.
    Query q;
    // The length 30 is passed so std::string keeps the NUL and the WHERE clause after it; a plain
    // C string would end at the NUL.
    q.setSqlText(std::string("DELETE FROM NUMS\0 WHERE N = 99", 30));
    try {
        q.execSql();
        FAIL() << "ran";
    } catch (const EngineError& e) {
        // The refusal is expected to carry code 911.
        EXPECT_EQ(e.code(), 911) << e.what();
    }
    // Read through a separate connection: all three rows must still be there.
    EXPECT_EQ(file.cell("SELECT COUNT(*) FROM NUMS").text, "3");
}

TEST_F(QueryTest, FailureWhileFetchingLeavesQueryClosed)
{
    // A routine that fails on the third row.
    sqlite3_create_function(
        db.connection().raw(), "FAIL_ON_3", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            // The third row raises an SQL error with the given message, so the failure happens
            // while rows are being fetched, not while the text is prepared.
            if (sqlite3_value_int(v[0]) == 3)
                sqlite3_result_error(ctx, "ORA-20001: row three refused", -1);
            else
                sqlite3_result_int(ctx, 1);
        },
        nullptr, nullptr);
    Query q;
    q.setSqlText("SELECT N, FAIL_ON_3(N) AS OK FROM NUMS ORDER BY N");
    int opened = 0;
    q.afterOpen = [&](Query&) { ++opened; };
    try {
        q.open();
        FAIL() << "failing fetch opened";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-"), std::string::npos) << e.what();
    }
    // The rows already fetched are discarded and afterOpen never ran, so a failed fetch leaves
    // nothing half open.
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_EQ(opened, 0);
}

TEST_F(QueryTest, MisuseGivesClearErrors)
{
    Query q;
    EXPECT_THROW(q.open(), EngineError);  // no text
    q.setSqlText("INSERT INTO NUMS VALUES (9, 'nove')");
    // open refuses a statement that returns no rows, and the count below shows it was not executed
    // either.
    EXPECT_THROW(q.open(), EngineError);  // no rows to open
    TempDb::Cell c = file.cell("SELECT COUNT(*) FROM NUMS WHERE N = 9");
    EXPECT_EQ(c.text, "0");              // and nothing was run
    q.setSqlText("SELECT N FROM NUMS");
    q.open();
    // fieldByName throws for an unknown name, and the second call checks that the message names
    // the missing field.
    EXPECT_THROW(q.fieldByName("MISSING"), EngineError);
    try {
        q.fieldByName("MISSING");
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("MISSING"), std::string::npos);
    }
    q.close();
    // next on a closed query throws, while eof and recordCount still answer without throwing.
    EXPECT_THROW(q.next(), EngineError);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 0);
}

// No fixture here, so no Database is registered under the alias "Nowhere"; both open and execSql
// must fail, and the message must name the alias.
TEST(QueryAlias, QueryOnAliasWithoutDatabaseSaysSo)
{
    Query q("Nowhere");
    q.setSqlText("SELECT 1 FROM T");
    try {
        q.open();
        FAIL() << "opened without a database";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos) << e.what();
    }
    EXPECT_THROW(q.execSql(), EngineError);
}

// ---------------------------------------------------------------------------------------
// Several statements in one translation run as one unit.

TEST_F(QueryTest, SeveralStatementsRunAllOrNothing)
{
    // execAll runs each statement of the text in turn, calling the callback with every prepared
    // statement before it runs.
    Connection& conn = db.connection();
    // The text ends in a SQL comment after the last semicolon, and that tail must not count as a
    // statement or cause an error; two inserts give a total of 2.
    int changed = conn.execAll("INSERT INTO CELLS VALUES (1, 'a'); INSERT INTO CELLS VALUES "
                               "(2, ?1); -- done\n",
                               [](sqlite3_stmt* st) {
                                   // The callback is also called for the first statement, which
                                   // has no parameters, so it only binds where ?1 exists.
                                   if (sqlite3_bind_parameter_count(st) > 0)
                                       sqlite3_bind_text(st, 1, "b", -1, SQLITE_STATIC);
                               });
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(file.cell("SELECT group_concat(V) FROM CELLS").text, "a,b");

    // The second statement names a table that does not exist; the first insert, already run, is
    // rolled back, so CELLS still has only its two rows.
    EXPECT_THROW(conn.execAll("INSERT INTO CELLS VALUES (3, 'c'); INSERT INTO NOPE VALUES (1);",
                              nullptr),
                 EngineError);
    EXPECT_EQ(file.cell("SELECT COUNT(*) FROM CELLS").text, "2");  // the first was undone
}

}  // namespace
