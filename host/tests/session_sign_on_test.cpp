// The host signs its connection on as the ERP does: national-language settings and the
// session's company, which the plug-in's routines then read on the borrowed connection.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <string>

#include "db/database.h"
#include "db/field.h"
#include "db/query.h"
#include "db/velto_db.h"
#include "session_parking.h"
#include "velto_schema.h"

namespace {

// Each test gets a fresh temporary file holding the full schema, companies 1 and 2, and user VELTO
// with access to all companies, opened with velto_db_open as VELTO.
class SignOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/velto-signon-XXXXXX";
        // mkstemp only reserves a unique name; the descriptor is closed and SQLite opens the path
        // itself.
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        ::close(fd);
        m_file = name;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
        std::string error;
        ASSERT_EQ(velto::createSchema(db, &error), SQLITE_OK) << error;
        const char* rows =
            "INSERT INTO \"VELTO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM');"
            "INSERT INTO \"VELTO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'DOIS');"
            "INSERT INTO \"VELTO_RH.FUNCIONARIO\" (USERNAME, ACESSO_TODAS_EMPRESAS) VALUES ('VELTO', 1);";
        ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        m_handle = velto_db_open(m_file.c_str(), "VELTO");
        ASSERT_NE(m_handle, nullptr) << velto_db_last_error();
    }
    void TearDown() override
    {
        if (m_handle) velto_db_close(m_handle);
        std::remove(m_file.c_str());
    }

    // One value read on the host's connection, as the plug-in reads it.
    std::string valor(const std::string& sql)
    {
        // The host's handle is wrapped in a Database named "Data_Base", the name the Query looks
        // up; the Query lives in an inner scope so it is gone before detachHandle, and the handle
        // stays open for TearDown to close.
        vdb::Database db("Data_Base");
        db.attachHandle(m_handle);
        std::string out;
        {
            vdb::Query q("Data_Base");
            q.setSqlText(sql);
            q.open();
            out = q.field(0).asString();
        }
        db.detachHandle();
        return out;
    }

    std::string m_file;
    velto_db_handle* m_handle = nullptr;
};

TEST_F(SignOn, SetsTheCompanyAndTheLanguageSettingsOfTheSession)
{
    // Before sign-on the session has no company and GET_EMPRESA reads "0".
    EXPECT_EQ(valor("SELECT VELTO.PKG_VELTO.GET_EMPRESA FROM DUAL"), "0");
    QString error;
    ASSERT_TRUE(signOnSession(m_handle, 2, &error)) << error.toStdString();
    EXPECT_EQ(valor("SELECT VELTO.PKG_VELTO.GET_EMPRESA FROM DUAL"), "2");
    // Sign-on also sets the national-language settings, seen here as the date format.
    EXPECT_EQ(valor("SELECT VELTO.NLS_PARAMETRO('NLS_DATE_FORMAT') FROM DUAL"), "DD/MM/YYYY");
}

TEST_F(SignOn, AnUnknownCompanyIsAClearError)
{
    QString error;
    // Company 99 was never inserted, so sign-on fails with ORA-20002 and the session's company
    // stays "0".
    EXPECT_FALSE(signOnSession(m_handle, 99, &error));
    EXPECT_TRUE(error.contains("ORA-20002")) << error.toStdString();
    EXPECT_EQ(valor("SELECT VELTO.PKG_VELTO.GET_EMPRESA FROM DUAL"), "0");
}

}  // namespace
