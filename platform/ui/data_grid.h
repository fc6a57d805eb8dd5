#pragma once
// Data grid over an engine query: columns from the query's fields (or designed columns),
// read-only cells formatted by field type, a selected column that the Enter rule moves,
// title clicks, double click, hidden columns, a current row that follows the query's.
#include <QTableView>
#include <QString>
#include <functional>

namespace vdb {
class Query;
}

namespace vui {

class QueryModel;

struct GridColumn {
    QString fieldName;
    QString title;     // empty: the field name
    int width = 0;     // pixels; 0: automatic
    bool visible = true;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The grid reads the query's rows in place; call refresh() after the query reopens
    // (the grid also refreshes itself when the query is reopened through it).
    void setQuery(vdb::Query* query);
    vdb::Query* query() const;
    void refresh();

    // Designed columns; empty list: one column per field of the query.
    void setColumns(const QList<GridColumn>& columns);
    int columnCountVisible() const;
    QString columnFieldName(int column) const;  // of a visible column index
    void setColumnHidden(const QString& fieldName, bool hidden);

    int selectedColumn() const;
    void setSelectedColumn(int column);
    int currentRow() const;

    void setShowRowCountFooter(bool on);

signals:
    void titleClicked(int column, const QString& fieldName);
    void cellDoubleClicked(int row, int column);
    void currentRowChanged(int row);

private:
    QueryModel* m_model = nullptr;
};

}  // namespace vui
