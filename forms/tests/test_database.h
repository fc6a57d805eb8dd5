#pragma once
// A small SQLite file opened through the engine and attached to a database alias, as the
// host lends its connection to the library.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/database.h"
#include "db/velto_db.h"

class TestDatabase {
public:
    // `setupSql` runs on a fresh file (bare SQLite) before the engine opens it.
    TestDatabase(const std::string& alias, const std::string& setupSql)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        m_file = m_dir.filePath(QStringLiteral("forms.db")).toStdString();
        exec(setupSql);
        m_handle = velto_db_open(m_file.c_str(), "VELTO");
        if (!m_handle)
            throw std::runtime_error(std::string("engine open failed: ") + velto_db_last_error());
        m_db = std::make_unique<vdb::Database>(alias);
        m_db->attachHandle(m_handle);
    }
    ~TestDatabase()
    {
        m_db.reset();
        if (m_handle)
            velto_db_close(m_handle);
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Runs SQLite text on a connection of its own (to change the data under the engine).
    void exec(const std::string& sql) const
    {
        sqlite3* raw = nullptr;
        if (sqlite3_open(m_file.c_str(), &raw) != SQLITE_OK)
            throw std::runtime_error("cannot open the test database");
        char* err = nullptr;
        const int rc = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &err);
        const std::string message = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(raw);
        if (rc != SQLITE_OK)
            throw std::runtime_error("setup failed: " + message);
    }

private:
    QTemporaryDir m_dir;
    std::string m_file;
    velto_db_handle* m_handle = nullptr;
    std::unique_ptr<vdb::Database> m_db;
};
