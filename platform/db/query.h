#pragma once
// Query component: SQL text as lines, parameters derived from the text, a before-open
// event, typed fields, and the whole result held compactly (typed columns).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "field.h"
#include "param.h"
#include "variant.h"

struct sqlite3_stmt;

namespace vdb {

class Database;
class ResultSet;
struct ServerValue;

class Query {
public:
    explicit Query(std::string databaseName = "Data_Base");
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const std::string& databaseName() const { return m_databaseName; }
    void setDatabaseName(const std::string& alias);
    std::string name;  // component name, for messages

    // --- SQL text. Every change closes the query and re-derives the parameters,
    // keeping the values (and types) of the names that still occur.
    const std::vector<std::string>& sqlLines() const { return m_lines; }
    std::string sqlText() const;  // lines joined by "\n" (no trailing newline)
    void setSqlText(const std::string& text);  // split on \n (a \r before it is dropped)
    void setSqlLines(const std::vector<std::string>& lines);
    void addSqlLine(const std::string& line);
    void clearSql();

    // --- Parameters, in order of first occurrence in the text.
    int paramCount() const { return static_cast<int>(m_params.size()); }
    Param& param(int i) { return *m_params.at(i); }
    Param* findParam(const std::string& name);  // case-insensitive
    Param& paramByName(const std::string& name);  // throws EngineError naming the parameter
    // Parameter names as the scanner finds them in a text (exposed for tests and tools).
    static std::vector<std::string> scanParams(const std::string& sql);

    // --- Lifecycle
    void open();     // runs beforeOpen, prepares, binds, fetches all rows, runs afterOpen
    void close();
    void execSql();  // statements without rows; anonymous "BEGIN ... END;" blocks too
    bool active() const { return m_active; }
    int rowsAffected() const { return m_rowsAffected; }
    std::function<void(Query&)> beforeOpen;
    std::function<void(Query&)> afterOpen;
    std::function<void(Query&)> afterScroll;

    // --- Navigation over the fetched rows
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const { return m_row; }  // 0-based current row
    void moveTo(int row);

    // --- Fields
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& field(int i) { return *m_fields.at(i); }
    Field* findField(const std::string& name);  // case-insensitive
    Field& fieldByName(const std::string& name);  // throws EngineError naming the field
    // Type hints: a computed column named here comes back with this type (dates mostly).
    void setFieldTypeHint(const std::string& fieldName, FieldType type);

    // Direct cell access for grids and report pipelines (no Field object needed).
    bool cellIsNull(int row, int col) const;
    double cellDouble(int row, int col) const;
    int64_t cellInt(int row, int col) const;
    std::string cellText(int row, int col) const;  // as Field::asString
    Variant cellVariant(int row, int col) const;
    double cellDateTime(int row, int col) const;  // as Field::asDateTime
    // True when the query is open and has a current row; throws when it is closed.
    bool currentRowValid() const;
    // Bytes held by the fetched rows (0 when closed).
    size_t resultMemoryBytes() const;

    // Sort / filter helpers used by grids are built on setSqlText; no client-side sort.

private:
    friend class Field;
    void rebuildParams();
    Database& database() const;
    void bindParams(sqlite3_stmt* stmt, const std::vector<std::string>& names);
    std::vector<ServerValue> serverValues(const std::vector<std::string>& names);
    void finishOpen(Database& db, std::unique_ptr<ResultSet> rs);
    void buildFields();
    void scrolled();
    const ResultSet& result() const;
    void releaseStatement();

    std::string m_databaseName;
    std::vector<std::string> m_lines;
    std::vector<std::unique_ptr<Param>> m_params;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::map<std::string, FieldType> m_hints;  // upper-cased names
    std::unique_ptr<ResultSet> m_result;
    bool m_active = false;
    int m_row = 0;
    int m_rowsAffected = 0;
    bool m_bof = true;
    bool m_eof = true;
    Database* m_db = nullptr;  // the database this query is registered on while open
    // Field objects of earlier opens, reused by name so that held pointers stay valid.
    std::vector<std::unique_ptr<Field>> m_fieldPool;
    // The statement of the last open, kept prepared across close() and text changes that
    // translate to the same SQL: reopening with new parameter values (a report reopening a
    // query once per group) only rebinds and steps it again.
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_stmtSql;
    std::pair<long long, long long> m_stmtSchema{-1, -1};  // schema versions it was made under
};

}  // namespace vdb
