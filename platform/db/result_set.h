#pragma once
// The fetched rows of an open query, held per column in typed storage: numbers in one
// vector, texts in one arena with end offsets, and a null bitmap. No value per cell object.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "field.h"
#include "pod_buffer.h"

struct sqlite3_stmt;
struct pg_result;

namespace vdb {

class ResultSet {
public:
    struct Column {
        std::string name;
        FieldType type = FieldType::Unknown;
        PodBuffer<int64_t> ints;    // Integer
        PodBuffer<double> reals;    // Float, Date, DateTime
        PodBuffer<char> arena;      // String, Blob
        PodBuffer<uint64_t> ends;   // String, Blob: end offset of each row in the arena
        PodBuffer<uint64_t> nulls;  // bit per row
    };

    // Reads every row of a stepped-from-start statement. Types: the declared type of the
    // column, else `hints` (upper-cased names), else the first non-null value. Throws
    // EngineError (ORA- text) when a step fails.
    void fetchAll(sqlite3_stmt* stmt, const std::map<std::string, FieldType>& hints);
    // The same for a server's result (text format). `dateTypes` are the type oids that
    // hold dates besides the built-in ones (the Oracle DATE domain of orafce).
    void fetchAll(const pg_result* res, const std::map<std::string, FieldType>& hints,
                  const std::vector<unsigned>& dateTypes);

    int rowCount() const { return m_rows; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const Column& column(int c) const { return m_columns.at(static_cast<size_t>(c)); }

    bool isNull(int row, int col) const;
    double asDouble(int row, int col) const;       // null 0
    int64_t asInt(int row, int col) const;         // null 0, floats rounded half to even
    std::string_view text(int row, int col) const; // String/Blob bytes; "" otherwise
    std::string asString(int row, int col) const;  // display text
    double asDateTime(int row, int col) const;     // null 0
    Variant asVariant(int row, int col) const;

    size_t memoryBytes() const;  // bytes held by the column storage

    // Field type of an SQLite declared column type; Unknown when it names none.
    static FieldType typeFromDeclared(const char* decl);

private:
    void checkCell(int row, int col) const;
    std::vector<Column> m_columns;
    int m_rows = 0;
};

}  // namespace vdb
