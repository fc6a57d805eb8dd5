#pragma once
// Test helper: a temporary SQLite file created through the bare SQLite API (the engine
// itself never creates database files), removed again when the helper goes.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

class TempDb {
public:
    explicit TempDb(const std::string& setupSql = "")
    {
        char tmpl[] = "/tmp/velto_db_test_XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        ::close(fd);
        m_path = tmpl;
        if (!setupSql.empty()) exec(setupSql);
    }
    ~TempDb() { ::unlink(m_path.c_str()); }
    TempDb(const TempDb&) = delete;
    TempDb& operator=(const TempDb&) = delete;

    const std::string& path() const { return m_path; }

    // Runs SQLite text on a connection of its own.
    void exec(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        sqlite3_open(m_path.c_str(), &db);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error("setup failed: " + msg);
    }

    // The storage class and text of one cell read back through the bare SQLite API.
    struct Cell {
        int type;
        std::string text;
        double number;
    };
    Cell cell(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        sqlite3_open(m_path.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        Cell c{SQLITE_NULL, "", 0};
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            c.type = sqlite3_column_type(st, 0);
            c.number = sqlite3_column_double(st, 0);
            const unsigned char* t = sqlite3_column_text(st, 0);
            c.text = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return c;
    }

private:
    std::string m_path;
};
