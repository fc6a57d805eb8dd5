// The database's SQL script tests on a PostgreSQL server: each script gets a fresh
// database with the VELTO schema; its statements are written for the embedded database
// ("SCHEMA.OBJECT" quoted names, D('yyyy-mm-dd') dates) and are rewritten for the server
// the way the engine names the objects there (schema.object, schema.pkg__routine).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>

#include "connection.h"
#include "engine_error.h"
#include "result_set.h"
#include "script_runner.h"
#include "velto_routines.h"
#include "velto_server.h"

namespace {

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO" -> velto_fin."pkg_titulo_receber__valor_aberto"
std::string forServer(const std::string& sql)
{
    // Matches a quoted name whose first part starts with VELTO, in any case. The first group stops
    // at the first dot, because it cannot contain one. For example, "VELTO_FIN.TITULO_RECEBER"
    // becomes velto_fin."titulo_receber". Text outside the matches is copied unchanged.
    static const std::regex quotedName("\"(VELTO[A-Z_]*)\\.([A-Za-z0-9_.]+)\"", std::regex::icase);
    std::string out;
    auto begin = std::sregex_iterator(sql.begin(), sql.end(), quotedName);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out += sql.substr(last, static_cast<size_t>(it->position()) - last);
        std::string rest = lower((*it)[2].str());
        // Every further dot becomes "__", so a package routine becomes one name in the schema.
        for (size_t p; (p = rest.find('.')) != std::string::npos;) rest.replace(p, 1, "__");
        out += lower((*it)[1].str()) + ".\"" + rest + "\"";
        last = static_cast<size_t>(it->position() + it->length());
    }
    return out + sql.substr(last);
}

// Formats cells like the embedded runner's render, so one set of expected rows serves both
// backends. Dates and datetimes are printed through asDouble in the same %.15g form as floats.
std::string render(const vdb::ResultSet& rs, int r, int c)
{
    if (rs.isNull(r, c)) return "NULL";
    switch (rs.column(c).type) {
    case vdb::FieldType::Integer: return std::to_string(rs.asInt(r, c));
    case vdb::FieldType::Float:
    case vdb::FieldType::Date:
    case vdb::FieldType::DateTime: {
        double v = rs.asDouble(r, c);
        if (v == 0) v = 0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return buf;
    }
    case vdb::FieldType::Blob: return "blob(" + std::to_string(rs.text(r, c).size()) + ")";
    default: {
        std::string out;
        for (char ch : rs.text(r, c)) out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        return out;
    }
    }
}

class ServerBackend : public velto::test::ScriptBackend {
public:
    // Creates a fresh database for this backend. A VELTO session then adds public.d(text), which
    // reads 'YYYY-MM-DD HH24:MI' and truncates to whole seconds. The admin session is closed when
    // the constructor ends.
    ServerBackend() : m_url(velto::newTestServerDatabase())
    {
        vdb::ServerParams where;
        where.url = m_url;
        Session admin(vdb::Connection::openServer(where, "VELTO"));
        // D('yyyy-mm-dd [hh:mm]') of the scripts: a date.
        admin->serverExecScript(
            "CREATE FUNCTION public.d(text) RETURNS oracle.date LANGUAGE sql IMMUTABLE AS "
            "$$ SELECT to_timestamp($1, 'YYYY-MM-DD HH24:MI')::timestamp(0) $$");
    }
    ~ServerBackend() override
    {
        // The sessions are closed before the database is dropped, so none of this backend's
        // sessions is left on it.
        m_conns.clear();
        velto::dropTestServerDatabase(m_url);
    }
    std::string connect(const std::string& name, const std::string& user) override
    {
        try {
            vdb::ServerParams where;
            where.url = m_url;
            // Closes any earlier session of that name before opening the new one.
            m_conns.erase(name);
            auto c = Session(vdb::Connection::openServer(where, user));
            m_cur = c.get();
            m_conns.emplace(name, std::move(c));
            return {};
        } catch (const std::exception& e) {
            return std::string("cannot open connection: ") + e.what();
        }
    }
    bool use(const std::string& name) override
    {
        auto f = m_conns.find(name);
        if (f == m_conns.end()) return false;
        m_cur = f->second.get();
        return true;
    }
    std::string rolePassword(const std::string& role, const std::string& password) override
    {
        try {
            // The stored hash holds hex digits and '$' only; the role name is the script's.
            m_cur->serverExecScript("INSERT INTO velto.configuracao (chave, valor) VALUES ('ROLE." +
                                    role + ".SENHA', '" + velto::hashRolePassword(password) +
                                    "') ON CONFLICT (chave) DO UPDATE SET valor = EXCLUDED.valor");
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    bool embedded() const override { return false; }
    std::string run(const std::string& sql, std::vector<std::string>& rows) override
    {
        try {
            std::string s = forServer(sql);
            // Trailing ';' and whitespace are removed. If nothing is left, b is npos and substr
            // throws std::out_of_range, which the catch returns as the error text.
            while (!s.empty() && (s.back() == ';' || std::isspace(static_cast<unsigned char>(s.back()))))
                s.pop_back();
            size_t b = s.find_first_not_of(" \t\r\n");
            // The first six characters after leading whitespace, lowercased, decide the call. Text
            // starting with select or with goes to serverQuery and its rows are rendered; anything
            // else goes to serverExecAll and returns no rows.
            std::string first = lower(s.substr(b, 6));
            if (first.rfind("select", 0) == 0 || first.rfind("with", 0) == 0) {
                vdb::ResultSet rs;
                m_cur->serverQuery(s, {}, {}, rs);
                for (int r = 0; r < rs.rowCount(); ++r) {
                    std::string row;
                    for (int c = 0; c < rs.columnCount(); ++c) row += (c ? "|" : "") + render(rs, r, c);
                    rows.push_back(row);
                }
            } else {
                m_cur->serverExecAll(s, {});
            }
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }

private:
    // Deleter for Session: connections are released through Connection::destroy.
    struct Closer {
        void operator()(vdb::Connection* c) const { vdb::Connection::destroy(c); }
    };
    using Session = std::unique_ptr<vdb::Connection, Closer>;
    std::string m_url;
    std::map<std::string, Session> m_conns;
    vdb::Connection* m_cur = nullptr;
};

// Lists the same scripts as the embedded suite, sorted, so both suites have the same test names.
std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(VELTO_TEST_SCRIPTS))
        if (e.path().extension() == ".sql") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ServerScript : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerScript, ExpectationsHold)
{
    // Checked before the backend is built, so a skipped run creates no database.
    if (!velto::testServerWanted())
        GTEST_SKIP() << "no PostgreSQL server for tests (VELTO_TEST_SERVER is not set)";
    // One backend per script, so each script runs on its own new database, which is dropped when
    // the backend is destroyed.
    ServerBackend backend;
    std::string path = std::string(VELTO_TEST_SCRIPTS) + "/" + GetParam() + ".sql";
    for (const auto& f : velto::test::runScriptWith(path, backend))
        ADD_FAILURE() << GetParam() << ".sql:" << f.line << ": " << f.message;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ServerScript, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
