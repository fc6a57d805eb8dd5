#pragma once
// Data pipelines feed reports with rows. A pipeline names its fields (matched without
// regard to case), knows whether its data is open, opens and closes it, and moves a current
// row that band handlers see.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "value.h"

namespace vrep {

class DataPipeline {
public:
    explicit DataPipeline(QString name = QString()) : m_name(std::move(name)) {}
    virtual ~DataPipeline() = default;
    DataPipeline(const DataPipeline&) = delete;
    DataPipeline& operator=(const DataPipeline&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    virtual bool active() const = 0;
    virtual void open() = 0;   // opens the data; the data's own before-open runs
    virtual void close() = 0;
    virtual int rowCount() const = 0;
    virtual int currentRow() const = 0;
    virtual void moveTo(int row) = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int col) const = 0;
    virtual Value value(int row, int col) const = 0;

    // Field position by name, without regard to case; -1 when the pipeline has no such field.
    int fieldIndex(const QString& name) const;
    // Value of a field at the current row; throws ReportError naming the field and pipeline
    // when the field does not exist.
    Value fieldValue(const QString& name) const;
    // As fieldValue, remembering the field's position in `cachedCol` between calls (start
    // it at -1); the position is checked against the field's name on every call.
    Value fieldValue(const QString& name, int& cachedCol) const;

    // Closed by the report that used it when that report ends (default on).
    bool closeOnReportEnd() const { return m_closeOnReportEnd; }
    void setCloseOnReportEnd(bool on) { m_closeOnReportEnd = on; }

protected:
    // Implementations call this whenever the set of fields may have changed (open/close).
    void invalidateFieldIndex() { m_indexValid = false; }

private:
    QString m_name;
    bool m_closeOnReportEnd = true;
    mutable bool m_indexValid = false;
    mutable QHash<QString, int> m_index;
};

// Rows held in memory: for tests, benchmarks and computed lists.
class MemoryPipeline : public DataPipeline {
public:
    MemoryPipeline(QString name, QStringList fields);

    void addRow(std::vector<Value> row);
    void clearRows();
    void setRows(std::vector<std::vector<Value>> rows);

    bool active() const override { return m_active; }
    void open() override;
    void close() override;
    int rowCount() const override { return m_active ? static_cast<int>(m_rows.size()) : 0; }
    int currentRow() const override { return m_row; }
    void moveTo(int row) override;
    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    QString fieldName(int col) const override { return m_fields.value(col); }
    Value value(int row, int col) const override;

    std::function<void(MemoryPipeline&)> beforeOpen;
    int openCount() const { return m_openCount; }

private:
    QStringList m_fields;
    std::vector<std::vector<Value>> m_rows;
    bool m_active = false;
    int m_row = 0;
    int m_openCount = 0;
};

}  // namespace vrep
