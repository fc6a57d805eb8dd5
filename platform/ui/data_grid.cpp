/*
 * Shows an engine query in a read-only table through a QueryModel and keeps the grid's current
 * cell and the query's record in step. Changes of query, columns or hidden fields end in
 * refresh(), which resets the model, sizes the columns, restores the selected column and calls
 * followQuery() to move the current cell onto the query's record. User moves go the other way,
 * through onCurrentChanged() to the query's moveTo(). m_resetting marks the moves the grid makes
 * itself, so they are not sent back to the query.
 */
#include "data_grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>

#include "db/query.h"
#include "db/variant.h"
#include "event_dispatch.h"
#include "query_model.h"

namespace vui {

namespace {

// Groups the digits in threes from the right with the configured separator, then puts the sign
// back. 1234567 has seven digits, so separators go before indexes 1 and 4, giving 1,234,567 when
// the separator is a comma; -1000 gives -1,000.
QString withThousands(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    QString out;
    const qsizetype len = digits.size();
    for (qsizetype i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            out += QLatin1Char(vdb::formatSettings().thousandSeparator);
        out += digits.at(i);
    }
    return n < 0 ? QLatin1Char('-') + out : out;
}

// Automatic widths read at most the first 50 rows and stop at 400 pixels, so a large result costs
// no more than a small one.
constexpr int kAutoWidthSampleRows = 50;
constexpr int kAutoWidthMax = 400;

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), m_model(new QueryModel(this)),
      m_footerFormat(QStringLiteral("%1 registro(s)"))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
    // Row heights never depend on content: a hundred thousand rows cost nothing.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
        emit titleClicked(section, m_model->fieldName(section));
    }));
    connect(this, &QAbstractItemView::doubleClicked, this, guarded([this](const QModelIndex& index) {
        if (index.isValid())
            emit cellDoubleClicked(index.row(), index.column());
    }));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this](const QModelIndex& current, const QModelIndex& previous) {
                onCurrentChanged(current, previous);
            }));

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("rowCountFooter"));
    m_footer->setContentsMargins(4, 0, 4, 0);
    m_footer->hide();
    // The footer sits in the strip of the horizontal scroll bar, under the rows: the
    // view's own viewport margins belong to its headers.
    addScrollBarWidget(m_footer, Qt::AlignLeft);
}

DataGrid::~DataGrid() = default;

void DataGrid::setQuery(vdb::Query* query)
{
    m_model->setQuery(nullptr);  // detach before the view asks anything of the new one
    if (query)
        m_model->setQuery(query);
    refresh();
}

vdb::Query* DataGrid::query() const
{
    return m_model->query();
}

void DataGrid::refresh()
{
    // The model reset clears the current cell, so the column is read before it. Afterwards it is
    // clamped to the new column count: column 5 kept with 3 columns left becomes 2, and it becomes
    // 0 when no column is left.
    const int keepColumn = selectedColumn();
    // While the model resets, the current-cell changes it causes must not move the query.
    m_resetting = true;
    m_model->refresh();
    applyColumnWidths();
    m_resetting = false;
    if (m_model->columnCount() > 0)
        m_selectedColumn = std::clamp(keepColumn, 0, m_model->columnCount() - 1);
    else
        m_selectedColumn = 0;
    followQuery();
    updateFooter();
}

void DataGrid::reopenQuery()
{
    vdb::Query* q = query();
    if (!q)
        return;
    // The guard's destructor runs refresh() on every way out, also when open() throws, so the grid
    // is rebuilt before the failure goes on to the caller.
    struct RefreshOnExit {
        DataGrid* grid;
        ~RefreshOnExit() { grid->refresh(); }
    } guard{this};
    // Without the model on it while the result is replaced.
    m_resetting = true;
    m_model->setQuery(nullptr);
    m_model->setQuery(q);
    m_resetting = false;
    q->close();
    m_model->refresh();
    q->open();
}

void DataGrid::followQuery()
{
    vdb::Query* q = query();
    if (!q || !q->active() || m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    // The query's record number is clamped into the model's rows: record 120 with 100 rows lands
    // on row 99.
    const int row = std::clamp(q->recNo(), 0, m_model->rowCount() - 1);
    const int column = std::clamp(m_selectedColumn, 0, m_model->columnCount() - 1);
    m_resetting = true;  // the query is already there
    setCurrentIndex(m_model->index(row, column));
    m_resetting = false;
    scrollTo(currentIndex());
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_model->setColumns(columns);
    refresh();
}

int DataGrid::columnCountVisible() const
{
    return m_model->columnCount();
}

QString DataGrid::columnFieldName(int column) const
{
    return m_model->fieldName(column);
}

void DataGrid::setColumnHidden(const QString& fieldName, bool hidden)
{
    if (m_model->isFieldHidden(fieldName) == hidden)
        return;
    // The field name is read before the change, because the visible indexes can change with the
    // hidden set. When the selected field is the one being hidden, columnOf gives -1 and the old
    // index stays, to be clamped by refresh().
    const QString selectedField = m_model->fieldName(selectedColumn());
    m_model->setFieldHidden(fieldName, hidden);
    // The selected column keeps its field when that field is still shown.
    const int again = m_model->columnOf(selectedField);
    if (again >= 0)
        m_selectedColumn = again;
    refresh();
}

bool DataGrid::isColumnHidden(const QString& fieldName) const
{
    return m_model->isFieldHidden(fieldName);
}

int DataGrid::columnOfField(const QString& fieldName) const
{
    return m_model->columnOf(fieldName);
}

int DataGrid::selectedColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : m_selectedColumn;
}

void DataGrid::setSelectedColumn(int column)
{
    const int count = m_model->columnCount();
    // An index outside the visible columns is ignored. Without a current cell the column is only
    // stored for the next followQuery().
    if (count == 0 || column < 0 || column >= count)
        return;
    m_selectedColumn = column;
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        setCurrentIndex(m_model->index(current.row(), column));
        scrollTo(currentIndex());
    }
}

void DataGrid::selectNextColumn()
{
    const int count = m_model->columnCount();
    if (count == 0)
        return;
    setSelectedColumn((selectedColumn() + 1) % count);
}

int DataGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current.isValid())
        m_selectedColumn = current.column();
    if (m_resetting || !current.isValid())
        return;
    // A move within the same row changes only the column and leaves the query alone.
    if (previous.isValid() && previous.row() == current.row())
        return;
    vdb::Query* q = query();
    // The query is moved only when the row exists in it and is not already its record.
    // currentRowChanged is emitted whether or not moveTo finished, because dispatch() has already
    // reported any failure.
    if (q && q->active() && current.row() < q->recordCount() && q->recNo() != current.row()) {
        // The query's after-scroll handler is user code: its failures are reported, not
        // thrown through the view.
        dispatch([&] { q->moveTo(current.row()); });
    }
    emit currentRowChanged(current.row());
}

void DataGrid::applyColumnWidths()
{
    const QFontMetrics headerMetrics = horizontalHeader()->fontMetrics();
    const QFontMetrics cellMetrics = fontMetrics();
    const int sample = std::min(m_model->rowCount(), kAutoWidthSampleRows);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int width = m_model->columnWidth(c);
        // A designed width above 0 is kept. Otherwise the width is the header text plus 24 pixels,
        // widened to the widest sampled cell plus 12, then capped at 400. A 60-pixel title gives
        // 84, a 100-pixel cell raises it to 112, and a 500-pixel cell stops at 400.
        if (width <= 0) {
            width = headerMetrics.horizontalAdvance(
                        m_model->headerData(c, Qt::Horizontal).toString()) + 24;
            for (int r = 0; r < sample; ++r)
                width = std::max(width,
                                 cellMetrics.horizontalAdvance(m_model->cellText(r, c)) + 12);
            width = std::min(width, kAutoWidthMax);
        }
        setColumnWidth(c, width);
    }
}

void DataGrid::setShowRowCountFooter(bool on)
{
    m_footer->setVisible(on);
    // The footer lives in the horizontal scroll bar's strip, which is shown together with the
    // scroll bar. Keeping the bar always on keeps the footer shown even when nothing needs
    // scrolling.
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    updateFooter();
}

bool DataGrid::showRowCountFooter() const
{
    return !m_footer->isHidden();
}

void DataGrid::setRowCountFooterFormat(const QString& format)
{
    m_footerFormat = format;
    updateFooter();
}

QString DataGrid::rowCountFooterText() const
{
    return m_footer->text();
}

void DataGrid::updateFooter()
{
    QString text = m_footerFormat;
    // Every "%1" in the format is replaced; a format with no "%1" stays fixed whatever the count.
    text.replace(QStringLiteral("%1"), withThousands(m_model->rowCount()));
    m_footer->setText(text);
}

}  // namespace vui
