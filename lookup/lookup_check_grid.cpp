/*
 * Shows a LookupCheckModel in a read-only table that selects one row at a time, with cell colours
 * chosen by a handler the form installs. The tick column is toggled by a click anywhere in its
 * cell or by the space bar. The delegate asks the grid for each cell's colours and draws with the
 * style's selection look removed. The grid repaints the old and new current rows so those colours
 * follow the cursor, and after each model reset the first row becomes current.
 */
#include "lookup_check_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "lookup_check_model.h"
#include "ui/event_dispatch.h"

namespace lookup {

namespace {

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(LookupCheckGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        QColor fundo, texto;
        m_grid->cellColors(index, fundo, texto);
        // The cell is filled with the handler's background before the style draws over it.
        painter->fillRect(opt.rect, fundo);
        // The handler chose the colours of the selected row as well.
        opt.state &= ~QStyle::State_Selected;
        opt.state &= ~QStyle::State_HasFocus;
        opt.backgroundBrush = fundo;
        opt.palette.setColor(QPalette::Text, texto);
        opt.palette.setColor(QPalette::WindowText, texto);
        opt.palette.setColor(QPalette::Base, fundo);
        if (index.column() == LookupCheckModel::kColunaTick) {
            // The box sits in the middle of its column.
            const QSize box = QApplication::style()->subElementRect(
                QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget).size();
            // The rect keeps the row's height but becomes the box width plus 4, centred on the
            // cell. Example: a 41-pixel cell at x 0 with a 13-pixel box gives a rect at x 14, 17
            // wide.
            opt.rect = QRect(opt.rect.center().x() - box.width() / 2, opt.rect.y(),
                             box.width() + 4, opt.rect.height());
        }
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (index.column() != LookupCheckModel::kColunaTick)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A click anywhere in the tick cell toggles it, as the box fills the cell.
        if (event->type() == QEvent::MouseButtonRelease &&
            (index.flags() & Qt::ItemIsUserCheckable)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a left-button release inside the cell toggles. Returning false leaves any other
            // release to the view.
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            const int atual = model->data(index, Qt::CheckStateRole).toInt();
            // The new state is the opposite of the current one and is set through the model, so
            // its tick storage and the view both update.
            return model->setData(index, atual == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                                  Qt::CheckStateRole);
        }
        // Returning false leaves presses and double clicks in the tick column to the view rather
        // than the base delegate. Selection and the doubleClicked signal, which the form treats as
        // OK, still happen there.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return false;
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    LookupCheckGrid* m_grid;
};

}  // namespace

LookupCheckGrid::LookupCheckGrid(QWidget* parent)
    : QTableView(parent), m_model(new LookupCheckModel(this))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // After each reload the first row becomes current. An empty model leaves no current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, vui::guarded([this] {
        if (m_model->rowCount() > 0)
            setCurrentRow(0);
    }));
}

int LookupCheckGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void LookupCheckGrid::setCurrentRow(int row)
{
    // Rows outside the model are ignored, and the current row stays as it was.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current column is kept unless it is unset or hidden. Otherwise the first visible column
    // is used, or the last column if all before it are hidden. Example: in single selection, with
    // column 0 hidden, this picks column 1.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
    }
    setCurrentIndex(m_model->index(row, column));
    scrollTo(currentIndex());
}

void LookupCheckGrid::cellColors(const QModelIndex& index, QColor& background,
                                 QColor& text) const
{
    // The palette colours stay in use when no drawer is set or when the drawer leaves them
    // unchanged.
    background = palette().color(QPalette::Base);
    text = palette().color(QPalette::Text);
    // The drawing handler is form code: a failure is reported, never thrown through the
    // painting of the view.
    if (m_drawer)
        vui::dispatch([&] { m_drawer(index, background, text); });
}

void LookupCheckGrid::keyPressEvent(QKeyEvent* event)
{
    // The space bar ticks or unticks the current row, wherever the cursor is in it.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        m_model->tickField() >= 0 && currentRow() >= 0) {
        m_model->setTick(currentRow(), m_model->tick(currentRow()) ? 0 : 1);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LookupCheckGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The current row is drawn in its own colours: both rows repaint.
    if (previous.isValid())
        viewport()->update(visualRect(previous).adjusted(-10000, 0, 10000, 0));
    if (current.isValid())
        viewport()->update(visualRect(current).adjusted(-10000, 0, 10000, 0));
}

}  // namespace lookup
