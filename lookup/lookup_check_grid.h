#pragma once
// Grid view of the multi-select lookup over a LookupCheckModel: whole rows selected, the tick
// column edited with a click on its box or with the space bar, and each cell's colours asked
// from a drawing handler before the cell is painted.
#include <QColor>
#include <QTableView>
#include <functional>

namespace lookup {

class LookupCheckModel;

class LookupCheckGrid : public QTableView {
    Q_OBJECT
public:
    explicit LookupCheckGrid(QWidget* parent = nullptr);

    LookupCheckModel* checkModel() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);

    // Background and text colour of a cell; called for every cell painted.
    using CellDrawer = std::function<void(const QModelIndex&, QColor& background, QColor& text)>;
    void setCellDrawer(CellDrawer drawer) { m_drawer = std::move(drawer); }
    // The colours a cell gets now (the defaults when no drawer is set).
    void cellColors(const QModelIndex& index, QColor& background, QColor& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    LookupCheckModel* m_model;
    CellDrawer m_drawer;
};

}  // namespace lookup
