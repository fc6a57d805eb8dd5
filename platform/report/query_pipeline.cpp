/*
 * Adapts a vdb::Query to the DataPipeline interface by reading rows and fields straight from the
 * query's fetched records. Every accessor gives an empty answer (0, a null string or an empty
 * Value) while the query is inactive or an index is out of range. Field names and text cells are
 * cached per column as QStrings, and each cache is checked against the query on every read. Cells
 * are converted by the field's declared type first, then by the type of the cell's variant.
 */
#include "query_pipeline.h"

#include "db/field.h"
#include "db/query.h"
#include "db/variant.h"

namespace vrep {

QueryPipeline::QueryPipeline(QString name, vdb::Query& query)
    : DataPipeline(std::move(name)), m_query(query)
{
}

bool QueryPipeline::active() const
{
    return m_query.active();
}

void QueryPipeline::open()
{
    // An already open query is left open at its current position; only an inactive one is opened
    // here.
    if (!m_query.active())
        m_query.open();
    invalidateFieldIndex();
}

void QueryPipeline::close()
{
    // The text caches are cleared so the next run builds its shared strings afresh.
    m_query.close();
    m_lastText.clear();
    m_lastQText.clear();
}

int QueryPipeline::rowCount() const
{
    return m_query.active() ? m_query.recordCount() : 0;
}

int QueryPipeline::currentRow() const
{
    return m_query.recNo();
}

void QueryPipeline::moveTo(int row)
{
    // Rows out of range and the current row issue no move on the query.
    if (m_query.active() && row >= 0 && row < m_query.recordCount() && row != m_query.recNo())
        m_query.moveTo(row);
}

int QueryPipeline::fieldCount() const
{
    return m_query.active() ? m_query.fieldCount() : 0;
}

QString QueryPipeline::fieldName(int col) const
{
    if (col < 0 || col >= fieldCount())
        return QString();
    const std::string& actual = m_query.field(col).fieldName();
    // The name caches follow the query's column count; when it changes, both are resized and
    // emptied.
    if (static_cast<int>(m_names.size()) != m_query.fieldCount()) {
        m_names.assign(m_query.fieldCount(), std::string());
        m_qnames.assign(m_query.fieldCount(), QString());
    }
    // A null QString marks a slot never filled, so an empty name is still cached once; a column
    // renamed under the same count is caught by the comparison.
    if (m_names[col] != actual || m_qnames[col].isNull()) {
        m_names[col] = actual;
        m_qnames[col] = QString::fromStdString(actual);
    }
    return m_qnames[col];
}

Value QueryPipeline::value(int row, int col) const
{
    if (!m_query.active() || col < 0 || col >= m_query.fieldCount() || row < 0 ||
        row >= m_query.recordCount())
        return Value();
    if (m_query.cellIsNull(row, col))
        return Value();
    // Date, date-time, integer and float cells are read as a double without building a variant.
    const vdb::FieldType type = m_query.field(col).dataType();
    switch (type) {
    case vdb::FieldType::Date:
    case vdb::FieldType::DateTime:
        return Value::date(m_query.cellDouble(row, col));
    case vdb::FieldType::Integer:
    case vdb::FieldType::Float:
        return Value::number(m_query.cellDouble(row, col));
    default:
        break;
    }
    const vdb::Variant v = m_query.cellVariant(row, col);
    switch (v.type()) {
    case vdb::VarType::Null:
    case vdb::VarType::Empty:
        return Value();
    case vdb::VarType::Date:
        return Value::date(v.toDateTime());
    case vdb::VarType::String:
    case vdb::VarType::UString: {
        if (m_lastText.size() != static_cast<size_t>(m_query.fieldCount())) {
            m_lastText.assign(m_query.fieldCount(), std::string());
            m_lastQText.assign(m_query.fieldCount(), QString());
        }
        std::string text = v.toString();
        // Example for one column with rows "ACME", "ACME", "Beta": the first builds a QString, the
        // second hands out that same string, the third replaces it.
        if (m_lastQText[col].isNull() || text != m_lastText[col]) {
            m_lastQText[col] = QString::fromStdString(text);
            m_lastText[col] = std::move(text);
        }
        return Value::text(m_lastQText[col]);
    }
    case vdb::VarType::Boolean:
        return Value::number(v.toBool() ? 1 : 0);
    default:
        return Value::number(v.toDouble());
    }
}

}  // namespace vrep
