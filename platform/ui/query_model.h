#pragma once
// Read-only table model over an engine query. It reads the query's cells in place (no copy
// of the result, no object per row or cell): only what the view paints is formatted.
#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>

#include "data_grid.h"

namespace vdb {
class Query;
enum class FieldType;
}

namespace vui {

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    ~QueryModel() override;

    void setQuery(vdb::Query* query);  // re-reads everything
    vdb::Query* query() const { return m_query; }

    // Designed columns; empty: one column per field of the query.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& designedColumns() const { return m_designed; }
    void setFieldHidden(const QString& fieldName, bool hidden);
    bool isFieldHidden(const QString& fieldName) const;

    // Re-reads the query's fields and row count (after it was reopened).
    void refresh();

    // Visible columns, as the view shows them.
    QString fieldName(int column) const;
    int fieldIndex(int column) const;  // in the query; -1 when the query lacks the field
    int columnWidth(int column) const;  // designed width; 0: automatic
    int columnOf(const QString& fieldName) const;  // -1 when not shown

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows (empty for null or outside the result).
    QString cellText(int row, int column) const;

    // Number formats in the platform's notation, with the application's separators
    // (vdb::formatSettings()): "0" digit, "#" optional digit, "," thousands grouping,
    // "." decimal point, up to three sections "positive;negative;zero", other characters
    // (or text in quotes) printed as they are. Empty format: the shortest text of up to 15
    // significant digits, grouped in thousands ("1.234,56", "0,1", "1.234").
    static QString formatFloat(double value, const QString& format = QString());
    // Dates and date-times as the engine counts them (days since 1899-12-30).
    static QString formatDate(double days);
    static QString formatDateTime(double days);  // with " hh:mm:ss" unless midnight

private:
    struct Column {
        QString fieldName;
        QString title;
        int fieldIndex = -1;
        int width = 0;
        QString format;
        Qt::Alignment alignment;
    };
    void rebuild();

    vdb::Query* m_query = nullptr;
    QList<GridColumn> m_designed;
    QSet<QString> m_hidden;  // upper-cased field names
    QList<Column> m_columns;
    int m_rows = 0;
};

}  // namespace vui
