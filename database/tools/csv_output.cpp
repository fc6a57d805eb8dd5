/*
 * Turns a query's buffered rows into CSV: writeCsv writes the field names, then each row, each
 * cell first made text by cell and then quoted by csvField. cell picks the format from the field's
 * declared type and, for any other type, from the cell's Variant.
 */
#include "csv_output.h"

#include <cmath>
#include <cstdio>

#include "date_time.h"
#include "query.h"

namespace velto::tool {

std::string csvField(const std::string& text)
{
    // Quoted only when needed, with inner quotes doubled: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string formatNumber(double v)
{
    // Also catches -0.0, which %g would print as -0.
    if (v == 0) return "0";
    char buf[64];
    // For example 10.25 gives 10.25 and 1e20 gives 1e+20.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

namespace {

std::string cell(vdb::Query& q, int row, int col)
{
    if (q.cellIsNull(row, col)) return "";
    switch (q.field(col).dataType()) {
    case vdb::FieldType::Integer: return std::to_string(q.cellInt(row, col));
    case vdb::FieldType::Float: return formatNumber(q.cellDouble(row, col));
    case vdb::FieldType::Date:
    case vdb::FieldType::DateTime: return vdb::formatDateTimeShort(q.cellDouble(row, col));
    // Only the size is written, e.g. <12 bytes>.
    case vdb::FieldType::Blob: return "<" + std::to_string(q.cellText(row, col).size()) + " bytes>";
    default: break;
    }
    vdb::Variant v = q.cellVariant(row, col);
    switch (v.type()) {
    case vdb::VarType::Date: return vdb::formatDateTimeShort(v.toDateTime());
    case vdb::VarType::Double:
    case vdb::VarType::Single:
    case vdb::VarType::Currency: return formatNumber(v.toDouble());
    default: break;
    }
    if (v.isNumeric()) return std::to_string(v.toInt64());
    return q.cellText(row, col);
}

}  // namespace

void writeCsv(vdb::Query& q, std::ostream& out)
{
    for (int c = 0; c < q.fieldCount(); ++c)
        out << (c ? "," : "") << csvField(q.field(c).fieldName());
    out << "\n";
    for (int r = 0; r < q.recordCount(); ++r) {
        for (int c = 0; c < q.fieldCount(); ++c) out << (c ? "," : "") << csvField(cell(q, r, c));
        out << "\n";
    }
}

}  // namespace velto::tool
