#pragma once
// Data grid over an engine query: columns from the query's fields (or designed columns),
// read-only cells formatted by field type, a selected column that the Enter rule moves,
// title clicks, double click, hidden columns, a current row that follows the query's.
#include <QTableView>
#include <QString>
#include <functional>

class QLabel;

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
    QString displayFormat;        // numbers: platform notation (",0.00", "#,0.00;-#,0.00")
    Qt::Alignment alignment = {}; // none: numbers right, everything else left
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The grid reads the query's rows in place; call refresh() after the query reopens
    // (the grid also refreshes itself when the query is reopened through it). The query
    // must outlive the grid, or be detached first with setQuery(nullptr).
    void setQuery(vdb::Query* query);
    vdb::Query* query() const;
    void refresh();
    // Closes and opens the query again, then refreshes (also when the open fails; the
    // failure then goes on to the caller).
    void reopenQuery();
    // Makes the grid's current row the query's current row.
    void followQuery();

    // Designed columns; empty list: one column per field of the query.
    void setColumns(const QList<GridColumn>& columns);
    int columnCountVisible() const;
    QString columnFieldName(int column) const;  // of a visible column index
    void setColumnHidden(const QString& fieldName, bool hidden);
    bool isColumnHidden(const QString& fieldName) const;
    int columnOfField(const QString& fieldName) const;  // visible index; -1 when not shown

    int selectedColumn() const;
    void setSelectedColumn(int column);
    // The Enter rule: one column to the right, from the last back to the first.
    void selectNextColumn();
    int currentRow() const;

    // A line under the table with the number of rows; "%1" in the format is the count
    // written with thousands separators (default "%1 registro(s)").
    void setShowRowCountFooter(bool on);
    bool showRowCountFooter() const;
    void setRowCountFooterFormat(const QString& format);
    QString rowCountFooterText() const;

    QueryModel* queryModel() const { return m_model; }

signals:
    void titleClicked(int column, const QString& fieldName);
    void cellDoubleClicked(int row, int column);
    void currentRowChanged(int row);

private:
    void applyColumnWidths();
    void updateFooter();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

    QueryModel* m_model = nullptr;
    QLabel* m_footer = nullptr;
    QString m_footerFormat;
    int m_selectedColumn = 0;
    bool m_resetting = false;
};

}  // namespace vui
