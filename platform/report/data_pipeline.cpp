/*
 * Resolves field names to columns through a lazily rebuilt case-insensitive cache and reads values
 * at the current row. MemoryPipeline keeps rows in memory, padding or cutting each to the field
 * count, and resets its current row to 0 on open, close and row replacement.
 */
#include "data_pipeline.h"

#include "report_error.h"

namespace vrep {

int DataPipeline::fieldIndex(const QString& name) const
{
    // The cache is checked on every hit, since the data behind a pipeline may be reopened
    // with other fields (a handler may change a query's text) without the pipeline knowing.
    const QString key = name.toUpper();
    // A cached hit is checked against the live field name; on a miss the cache is rebuilt and
    // checked once more, so an unknown name costs one rebuild and then -1. With duplicate names
    // the later column wins.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_indexValid) {
            const int i = m_index.value(key, -1);
            if (i >= 0 && i < fieldCount() &&
                fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        m_index.clear();
        const int n = fieldCount();
        for (int i = 0; i < n; ++i)
            m_index.insert(fieldName(i).toUpper(), i);
        m_indexValid = true;
    }
    return -1;
}

Value DataPipeline::fieldValue(const QString& name) const
{
    int col = -1;
    return fieldValue(name, col);
}

Value DataPipeline::fieldValue(const QString& name, int& cachedCol) const
{
    int col = cachedCol;
    if (col < 0 || col >= fieldCount() ||
        fieldName(col).compare(name, Qt::CaseInsensitive) != 0)
        col = cachedCol = fieldIndex(name);
    // A missing field throws even while closed; a closed pipeline or a row outside 0..rowCount-1
    // gives an empty Value.
    if (col < 0) {
        throw ReportError(QStringLiteral("The data pipeline \"%1\" has no field \"%2\".")
                              .arg(m_name, name));
    }
    const int row = currentRow();
    if (!active() || row < 0 || row >= rowCount())
        return Value();
    return value(row, col);
}

MemoryPipeline::MemoryPipeline(QString name, QStringList fields)
    : DataPipeline(std::move(name)), m_fields(std::move(fields))
{
}

void MemoryPipeline::addRow(std::vector<Value> row)
{
    row.resize(m_fields.size());
    m_rows.push_back(std::move(row));
}

void MemoryPipeline::clearRows()
{
    m_rows.clear();
    m_row = 0;
}

void MemoryPipeline::setRows(std::vector<std::vector<Value>> rows)
{
    for (auto& r : rows)
        r.resize(m_fields.size());
    m_rows = std::move(rows);
    m_row = 0;
}

void MemoryPipeline::open()
{
    // Opening an open pipeline does nothing; beforeOpen runs while still inactive, and the field
    // cache is dropped.
    if (m_active)
        return;
    if (beforeOpen)
        beforeOpen(*this);
    m_active = true;
    m_row = 0;
    ++m_openCount;
    invalidateFieldIndex();
}

void MemoryPipeline::close()
{
    m_active = false;
    m_row = 0;
}

void MemoryPipeline::moveTo(int row)
{
    m_row = row;
}

Value MemoryPipeline::value(int row, int col) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || col < 0 ||
        col >= static_cast<int>(m_fields.size()))
        return Value();
    return m_rows[row][col];
}

}  // namespace vrep
