/*
 * Creates a throwaway SQLite file in a temporary folder, runs the setup SQL on it through plain
 * sqlite3, then reopens the file through the engine and attaches that handle to a vdb::Database
 * under the given alias. The object owns the folder, handle and database, and releases them in
 * reverse order of creation.
 */
#pragma once
// A small SQLite database opened through the engine, as the host lends it to the library.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/database.h"
#include "db/velto_db.h"

namespace vui::test {

class GridDatabase {
public:
    // `setupSql` runs on a fresh file before the engine opens it.
    GridDatabase(const std::string& alias, const std::string& setupSql)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        m_file = m_dir.filePath(QStringLiteral("grid.db")).toStdString();
        sqlite3* raw = nullptr;
        if (sqlite3_open(m_file.c_str(), &raw) != SQLITE_OK)
            throw std::runtime_error("cannot create the test database");
        char* err = nullptr;
        const int rc = sqlite3_exec(raw, setupSql.c_str(), nullptr, nullptr, &err);
        // The error text is copied before sqlite3_free releases it, so the message survives for
        // the exception.
        const std::string message = err ? err : "";
        sqlite3_free(err);
        // The setup connection is closed on success and failure alike, before the engine opens the
        // same file.
        sqlite3_close(raw);
        if (rc != SQLITE_OK)
            throw std::runtime_error("setup failed: " + message);
        m_handle = velto_db_open(m_file.c_str(), "VELTO");
        if (!m_handle)
            throw std::runtime_error(std::string("engine open failed: ") + velto_db_last_error());
        m_db = std::make_unique<vdb::Database>(alias);
        m_db->attachHandle(m_handle);
    }
    ~GridDatabase()
    {
        // The database goes first, while the handle attached to it is still open.
        m_db.reset();
        if (m_handle)
            velto_db_close(m_handle);
    }
    // A copy would close the same engine handle a second time.
    GridDatabase(const GridDatabase&) = delete;
    GridDatabase& operator=(const GridDatabase&) = delete;

    const std::string& file() const { return m_file; }

private:
    // Declared first, so the folder exists before the constructor body uses it and is removed only
    // after the handle is closed.
    QTemporaryDir m_dir;
    std::string m_file;
    velto_db_handle* m_handle = nullptr;
    std::unique_ptr<vdb::Database> m_db;
};

}  // namespace vui::test
