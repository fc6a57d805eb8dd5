/*
 * Holds a whole fetched result in columns: each column keeps one typed store (64-bit integers,
 * doubles, or a byte arena with end offsets for text and blobs) plus a null bitmap of 64 rows per
 * word. fetchAll steps a statement to the end and fixes each column's type from its declared type,
 * then from a caller's hint, then from its first non-null value, promoting integer columns to
 * float when a fraction appears. Columns that never see a value end up as strings. The accessors
 * check bounds, then convert the stored value to the requested form.
 */
#include "result_set.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "date_time.h"
#include "engine_error.h"
#include "oracle_dialect.h"

namespace vdb {

namespace {

// Must be called once per row, in order from row 0: a new word starts every 64 rows, so row 70
// sets bit 6 of word 1.
inline void pushNullBit(ResultSet::Column& c, int row, bool isNull)
{
    if ((row & 63) == 0) c.nulls.push_back(0);
    if (isNull) c.nulls.back() |= uint64_t(1) << (row & 63);
}

// Gives a column whose type was still open its storage, with `rows` null rows before.
void allocate(ResultSet::Column& c, FieldType type, int rows)
{
    c.type = type;
    switch (type) {
    case FieldType::Integer: c.ints.assign(static_cast<size_t>(rows), 0); break;
    case FieldType::Float:
    case FieldType::Date:
    case FieldType::DateTime: c.reals.assign(static_cast<size_t>(rows), 0.0); break;
    default: c.ends.assign(static_cast<size_t>(rows), 0); break;
    }
}

// Text, and anything not integer, float or blob, is stored as a string.
FieldType typeOfValue(int sqliteType)
{
    switch (sqliteType) {
    case SQLITE_INTEGER: return FieldType::Integer;
    case SQLITE_FLOAT: return FieldType::Float;
    case SQLITE_BLOB: return FieldType::Blob;
    default: return FieldType::String;
    }
}

// An integer column met a value with a fraction: it becomes a float column.
void promoteToFloat(ResultSet::Column& c)
{
    c.reals.resize(c.ints.size());
    for (size_t i = 0; i < c.ints.size(); ++i) c.reals[i] = static_cast<double>(c.ints[i]);
    c.ints.clear();
    c.type = FieldType::Float;
}

// Tries parseDate first, then ISO text in which the time part is optional (at least three fields
// must scan), checking the date and time ranges. Text that neither accepts falls back to SQLite's
// numeric reading of the value.
double dateFromText(sqlite3_value* v)
{
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    std::string s = t ? t : "";
    if (auto d = parseDate(s)) return *d;
    // ISO text ("yyyy-mm-dd[ hh:mm:ss]") as SQLite's own date functions write it.
    int y, m, d, hh = 0, mi = 0, ss = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &m, &d, &hh, &mi, &ss) >= 3 &&
        isValidDate(y, m, d) && hh < 24 && mi < 60 && ss < 60)
        return encodeDateTime(y, m, d, hh, mi, ss);
    return sqlite3_value_double(v);
}

}  // namespace

// Substring tests in a fixed order: DATE and TIMESTAMP win before INT, so "DATETIME" gives
// DateTime, "NUMBER(10)" and "DECIMAL" give Float, "VARCHAR2" gives String and "LONG RAW" gives
// Blob. A null declaration, as for an expression, gives Unknown; Date is never produced here, only
// through hints.
FieldType ResultSet::typeFromDeclared(const char* decl)
{
    if (!decl) return FieldType::Unknown;
    std::string u;
    for (const char* p = decl; *p; ++p) u += static_cast<char>(std::toupper((unsigned char)*p));
    auto has = [&](const char* w) { return u.find(w) != std::string::npos; };
    if (has("DATE") || has("TIMESTAMP")) return FieldType::DateTime;
    if (has("INT")) return FieldType::Integer;
    if (has("NUMBER") || has("REAL") || has("NUMERIC") || has("FLOA") || has("DOUB") ||
        has("DEC"))
        return FieldType::Float;
    if (has("CHAR") || has("TEXT") || has("CLOB")) return FieldType::String;
    if (has("BLOB") || has("RAW")) return FieldType::Blob;
    return FieldType::Unknown;
}

void ResultSet::fetchAll(sqlite3_stmt* st, const std::map<std::string, FieldType>& hints)
{
    const int ncol = sqlite3_column_count(st);
    m_columns.clear();
    m_columns.resize(static_cast<size_t>(ncol));
    m_rows = 0;
    for (int c = 0; c < ncol; ++c) {
        Column& col = m_columns[static_cast<size_t>(c)];
        const char* nm = sqlite3_column_name(st, c);
        col.name = nm ? nm : "";
        FieldType t = typeFromDeclared(sqlite3_column_decltype(st, c));
        // Hints are consulted only when the declaration says nothing, keyed by the upper-cased
        // column name.
        if (t == FieldType::Unknown) {
            std::string up;
            for (char ch : col.name) up += static_cast<char>(std::toupper((unsigned char)ch));
            auto it = hints.find(up);
            if (it != hints.end()) t = it->second;
        }
        if (t != FieldType::Unknown) allocate(col, t, 0);
    }

    // One sqlite3_column_value per cell: the value functions read it without taking the
    // connection's mutex again. The statement is used on this thread only.
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int row = m_rows;
        for (int c = 0; c < ncol; ++c) {
            Column& col = m_columns[static_cast<size_t>(c)];
            sqlite3_value* v = sqlite3_column_value(st, c);
            const int vt = sqlite3_value_type(v);
            // A null cell sets its bit and, once the column has a type, a placeholder that keeps
            // the stores aligned with row numbers.
            if (vt == SQLITE_NULL) {
                pushNullBit(col, row, true);
                switch (col.type) {
                case FieldType::Unknown: break;
                case FieldType::Integer: col.ints.push_back(0); break;
                case FieldType::Float:
                case FieldType::Date:
                case FieldType::DateTime: col.reals.push_back(0.0); break;
                default: col.ends.push_back(col.arena.size()); break;
                }
                continue;
            }
            pushNullBit(col, row, false);
            // The first non-null value fixes an untyped column's type: a column null in rows 0 and
            // 1 and holding an integer in row 2 gets two zero integers before this value is
            // pushed.
            if (col.type == FieldType::Unknown) allocate(col, typeOfValue(vt), row);
            switch (col.type) {
            case FieldType::Integer:
                if (vt == SQLITE_FLOAT) {
                    double d = sqlite3_value_double(v);
                    // A whole float such as 3.0 is stored as 3; a fraction or a magnitude of 9e18
                    // or more turns the whole column into Float, and later values take the Float
                    // case.
                    if (d != std::trunc(d) || std::fabs(d) >= 9.0e18) {
                        promoteToFloat(col);
                        col.reals.push_back(d);
                        break;
                    }
                    col.ints.push_back(static_cast<int64_t>(d));
                } else {
                    col.ints.push_back(sqlite3_value_int64(v));
                }
                break;
            case FieldType::Float: col.reals.push_back(sqlite3_value_double(v)); break;
            case FieldType::Date:
            case FieldType::DateTime:
                // Text is parsed as a date; numeric values are taken as the stored day number.
                col.reals.push_back(vt == SQLITE_TEXT ? dateFromText(v) : sqlite3_value_double(v));
                break;
            default: {
                const void* p = vt == SQLITE_BLOB
                                    ? sqlite3_value_blob(v)
                                    : static_cast<const void*>(sqlite3_value_text(v));
                // The size is read after the text or blob pointer so that it counts the bytes of
                // the converted form.
                const int n = sqlite3_value_bytes(v);
                if (p && n > 0) col.arena.append(static_cast<const char*>(p),
                                                 static_cast<size_t>(n));
                // End offsets are cumulative: "ab", "" and "xyz" give the arena "abxyz" and ends
                // {2, 2, 5}.
                col.ends.push_back(col.arena.size());
                break;
            }
            }
        }
        ++m_rows;
    }
    // A failed step drops the partial rows so the set is empty before the error is thrown.
    if (rc != SQLITE_DONE) {
        OracleError e = oracleErrorFrom(sqlite3_db_handle(st), rc);
        m_columns.clear();
        m_rows = 0;
        throw EngineError(e.text, e.code);
    }
    for (Column& col : m_columns) {
        // A column that never held a value becomes a String column of empty spans, one per row.
        if (col.type == FieldType::Unknown) allocate(col, FieldType::String, m_rows);
        col.ints.shrinkToFit();
        col.reals.shrinkToFit();
        col.arena.shrinkToFit();
        col.ends.shrinkToFit();
        col.nulls.shrinkToFit();
    }
}

void ResultSet::checkCell(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= columnCount())
        throw EngineError("Cell (" + std::to_string(row) + ", " + std::to_string(col) +
                          ") is outside the result");
}

bool ResultSet::isNull(int row, int col) const
{
    checkCell(row, col);
    const Column& c = m_columns[static_cast<size_t>(col)];
    // Row r lives in word r / 64, bit r % 64.
    return (c.nulls[static_cast<size_t>(row) >> 6] >> (row & 63)) & 1;
}

double ResultSet::asDouble(int row, int col) const
{
    // Nulls read as 0; text and blob columns are parsed by strToFloat.
    if (isNull(row, col)) return 0.0;
    const Column& c = m_columns[static_cast<size_t>(col)];
    switch (c.type) {
    case FieldType::Integer: return static_cast<double>(c.ints[static_cast<size_t>(row)]);
    case FieldType::Float:
    case FieldType::Date:
    case FieldType::DateTime: return c.reals[static_cast<size_t>(row)];
    default: return strToFloat(std::string(text(row, col)));
    }
}

int64_t ResultSet::asInt(int row, int col) const
{
    if (isNull(row, col)) return 0;
    const Column& c = m_columns[static_cast<size_t>(col)];
    if (c.type == FieldType::Integer) return c.ints[static_cast<size_t>(row)];
    // Non-integer columns round through std::nearbyint, which under the default rounding mode
    // takes ties to even, so 2.5 gives 2; non-finite values or magnitudes of 9.2e18 or more throw.
    double d = asDouble(row, col);
    double r = std::nearbyint(d);
    if (!std::isfinite(r) || std::fabs(r) >= 9.2e18)
        throw EngineError("Value of column '" + c.name + "' does not fit an integer");
    return static_cast<int64_t>(r);
}

// Only string and blob columns have bytes, other types give an empty view; row r spans ends[r-1]
// up to ends[r] (0 for the first row). The view points into the arena and lives as long as this
// set.
std::string_view ResultSet::text(int row, int col) const
{
    checkCell(row, col);
    const Column& c = m_columns[static_cast<size_t>(col)];
    if (c.type != FieldType::String && c.type != FieldType::Blob) return {};
    const size_t r = static_cast<size_t>(row);
    const uint64_t begin = r == 0 ? 0 : c.ends[r - 1];
    return std::string_view(c.arena.data() + begin, c.ends[r] - begin);
}

std::string ResultSet::asString(int row, int col) const
{
    if (isNull(row, col)) return "";
    const Column& c = m_columns[static_cast<size_t>(col)];
    const size_t r = static_cast<size_t>(row);
    switch (c.type) {
    case FieldType::Integer: return std::to_string(c.ints[r]);
    case FieldType::Float: return floatToStr(c.reals[r]);
    case FieldType::Date: return formatDate(c.reals[r]);
    case FieldType::DateTime: return formatDateTimeShort(c.reals[r]);
    default: return std::string(text(row, col));
    }
}

// Text columns must parse as a date or the call throws; other columns return their number, so an
// integer column gives its value as a day number.
double ResultSet::asDateTime(int row, int col) const
{
    if (isNull(row, col)) return 0.0;
    const Column& c = m_columns[static_cast<size_t>(col)];
    if (c.type == FieldType::String) {
        std::string s(text(row, col));
        if (auto d = parseDate(s)) return *d;
        throw EngineError("'" + s + "' is not a valid date");
    }
    return asDouble(row, col);
}

Variant ResultSet::asVariant(int row, int col) const
{
    if (isNull(row, col)) return Variant::null();
    const Column& c = m_columns[static_cast<size_t>(col)];
    const size_t r = static_cast<size_t>(row);
    switch (c.type) {
    case FieldType::Integer: {
        int64_t v = c.ints[r];
        // Values that fit 32 bits come back as 32-bit variants, larger ones as 64-bit.
        if (v >= INT32_MIN && v <= INT32_MAX) return Variant::fromInt32(static_cast<int32_t>(v));
        return Variant::fromInt64(v);
    }
    case FieldType::Float: return Variant::fromDouble(c.reals[r]);
    case FieldType::Date:
    case FieldType::DateTime: return Variant::fromDate(c.reals[r]);
    case FieldType::Blob: return Variant::fromAnsiString(std::string(text(row, col)));
    default: return Variant::fromString(std::string(text(row, col)));
    }
}

// Counts the elements held, not reserved capacity or column names.
size_t ResultSet::memoryBytes() const
{
    size_t n = 0;
    for (const Column& c : m_columns)
        n += c.ints.size() * sizeof(int64_t) + c.reals.size() * sizeof(double) +
             c.arena.size() + c.ends.size() * sizeof(uint64_t) +
             c.nulls.size() * sizeof(uint64_t);
    return n;
}

}  // namespace vdb
