// Pipelines over engine queries: fields by name without regard to case, typed values, the
// query opened (with its before-open) and closed by the report.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/database.h"
#include "db/query.h"
#include "db/velto_db.h"
#include "display_format.h"
#include "query_pipeline.h"
#include "report.h"

using namespace vrep;

namespace {

// Creates a SQLite file with two rows in titulo, then opens it through velto_db_open and attaches
// the handle to a Database; TearDown drops the Database before closing the handle it uses.
struct QueryFixture : ::testing::Test {
    QTemporaryDir dir;
    velto_db_handle* handle = nullptr;
    std::unique_ptr<vdb::Database> db;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QByteArray file = dir.filePath("t.db").toUtf8();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.constData(), &raw), SQLITE_OK);
        // The due date is stored as toDays' day number; the second row has a null date.
        const double d = toDays(QDateTime(QDate(2024, 2, 9), QTime(0, 0)));
        const std::string sql =
            "create table titulo (nome text, valor real, vencimento date);"
            "insert into titulo values ('Ana', 1234.5, " + std::to_string(d) + ");"
            "insert into titulo values ('Bia', -2, null);";
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
            << (err ? err : "");
        // The raw connection is closed before velto_db_open, so the engine opens the file with
        // both inserts written.
        sqlite3_close(raw);
        handle = velto_db_open(file.constData(), "VELTO");
        ASSERT_NE(handle, nullptr) << velto_db_last_error();
        db = std::make_unique<vdb::Database>("Data_Base");
        db->attachHandle(handle);
    }
    void TearDown() override
    {
        db.reset();
        if (handle)
            velto_db_close(handle);
    }
};

TEST_F(QueryFixture, ReportReadsTheQueryByFieldNameAndClosesIt)
{
    vdb::Query q;
    q.setSqlText("select nome, valor, vencimento from titulo order by nome");
    int opens = 0;
    // Counts opens, to check that the report opens the query exactly once.
    q.beforeOpen = [&](vdb::Query&) { ++opens; };
    QueryPipeline pipe(QStringLiteral("ppBDERelatorio"), q);

    Report r;
    r.setPipeline(&pipe);
    r.detail().setHeight(5);
    // The field names differ in case from the query's columns: nome, valor, vencimento.
    r.detail().add<DBText>("a", 0, 0, 30, 4).setField("Nome");
    r.detail().add<DBText>("b", 40, 0, 30, 4).setField("VALOR").setDisplayFormat(",0.00");
    r.detail().add<DBText>("c", 80, 0, 30, 4).setField("vencimento");
    auto doc = r.produce();
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(q.active());
    // ",0.00" gives a dot for thousands and a comma for decimals; the null date shows as an empty
    // text.
    EXPECT_EQ(doc->pageTexts(0),
              (QStringList{"Ana", "1.234,50", "09/02/2024", "Bia", "-2,00", ""}));
}

TEST_F(QueryFixture, AnOpenQueryIsReadWhereItIsAndReopenedTextIsFollowed)
{
    vdb::Query q;
    q.setSqlText("select nome from titulo where nome = 'Ana'");
    // The query is already open before the pipeline wraps it, and the pipeline reads it from its
    // current row.
    q.open();
    QueryPipeline pipe(QStringLiteral("p"), q);
    EXPECT_EQ(pipe.fieldValue("NOME").toString(), "Ana");
    // A handler may change the text and reopen: the pipeline follows the new fields.
    q.setSqlText("select valor as total, nome from titulo where nome = 'Bia'");
    q.open();
    // After the reopen, nome is the second column, and the old name VALOR, now aliased total, is
    // no longer a field.
    EXPECT_EQ(pipe.fieldIndex("nome"), 1);
    EXPECT_DOUBLE_EQ(pipe.fieldValue("TOTAL").toDouble(), -2);
    EXPECT_THROW(pipe.fieldValue("VALOR"), ReportError);
}

TEST_F(QueryFixture, ATextEqualToTheRowBeforeIsTheSameSharedString)
{
    vdb::Query q;
    // The table's two names plus two literals, sorted: Ana, Ana, Bia, Bia.
    q.setSqlText("select nome from titulo union all select 'Ana' union all select 'Bia' "
                 "order by 1");
    q.open();
    QueryPipeline pipe(QStringLiteral("p"), q);
    ASSERT_EQ(pipe.rowCount(), 4);
    const QString a0 = pipe.value(0, 0).toString();
    const QString a1 = pipe.value(1, 0).toString();
    const QString b2 = pipe.value(2, 0).toString();
    const QString b3 = pipe.value(3, 0).toString();
    EXPECT_EQ(QStringList({a0, a1, b2, b3}), (QStringList{"Ana", "Ana", "Bia", "Bia"}));
    // Held once by the pages that show them.
    EXPECT_EQ(a0.constData(), a1.constData());
    EXPECT_EQ(b2.constData(), b3.constData());
    // Read again out of order: still the row's own text.
    EXPECT_EQ(pipe.value(0, 0).toString(), "Ana");
    EXPECT_EQ(pipe.value(3, 0).toString(), "Bia");
}

}  // namespace
