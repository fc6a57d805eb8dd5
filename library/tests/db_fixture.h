#pragma once
// A fresh database with the VELTO schema in a temporary file, opened as a host would and
// shared with the library's "Data_Base".
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "db/database.h"
#include "db/query.h"
#include "db/velto_db.h"

class TempDatabase {
public:
    explicit TempDatabase(const std::string& user = "VELTO")
    {
        char name[] = "/tmp/velto-test-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        close(fd);
        m_file = name;
        sqlite3* raw = nullptr;
        if (sqlite3_open(m_file.c_str(), &raw) != SQLITE_OK) throw std::runtime_error("open");
        std::ifstream in(VELTO_SCHEMA_SQL);
        std::stringstream ss;
        ss << in.rdbuf();
        char* err = nullptr;
        const std::string script = "PRAGMA journal_mode=WAL; BEGIN;\n" + ss.str() + "\nCOMMIT;";
        if (sqlite3_exec(raw, script.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string why = err ? err : "?";
            sqlite3_free(err);
            sqlite3_close(raw);
            throw std::runtime_error("schema: " + why);
        }
        sqlite3_close(raw);
        m_handle = velto_db_open(m_file.c_str(), user.c_str());
        if (!m_handle) throw std::runtime_error(velto_db_last_error());
    }
    ~TempDatabase()
    {
        if (m_handle) velto_db_close(m_handle);
        std::remove(m_file.c_str());
    }
    velto_db_handle* handle() const { return m_handle; }
    const std::string& file() const { return m_file; }

    // Runs statements on a side connection of the test (Oracle dialect).
    void exec(const std::string& sql)
    {
        if (velto_db_exec(m_handle, sql.c_str()) != 0) throw std::runtime_error(velto_db_last_error());
    }

private:
    std::string m_file;
    velto_db_handle* m_handle = nullptr;
};

// The library's connection, attached to the fixture's handle for one test.
class LibraryConnection {
public:
    explicit LibraryConnection(TempDatabase& db) : m_db("Data_Base") { m_db.attachHandle(db.handle()); }
    ~LibraryConnection()
    {
        m_db.closeDataSets();
        m_db.detachHandle();
    }
    vdb::Database& database() { return m_db; }

private:
    vdb::Database m_db;
};
