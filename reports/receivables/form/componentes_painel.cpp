/*
 * Filter-panel controls. TEditSaida turns a real loss of focus into an OnExit call through
 * vui::dispatch. TDBLookupComboBox copies a query's rows into items and keeps the query's current
 * row in step with the chosen item. TRadioGroup rebuilds its buttons whenever the items or the
 * column count change, and it remembers the wanted index so the choice survives a rebuild.
 */
#include "componentes_painel.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRadioButton>

#include "db/field.h"
#include "db/query.h"
#include "event_dispatch.h"

TEditSaida::TEditSaida(QWidget* parent) : QLineEdit(parent) {}

void TEditSaida::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Losing focus to another window or to a popup leaves the user on this field, so OnExit does
    // not run.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (OnExit) vui::dispatch(OnExit);
}

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    // A user's choice moves the query to the matching row. Items are rows one to one, so the item
    // index is the row number.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) { syncQuery(i); });
}

void TDBLookupComboBox::setListSource(vdb::Query* query, const QString& keyField,
                                      const QString& listField)
{
    m_query = query;
    m_keyField = keyField;
    m_listField = listField;
}

void TDBLookupComboBox::reload()
{
    // Blocks currentIndexChanged while the items are refilled, so adding items does not move the
    // query's row through syncQuery.
    const QSignalBlocker block(this);
    clear();
    if (!m_query || !m_query->active()) return;
    vdb::Field& chave = m_query->fieldByName(m_keyField.toStdString());
    vdb::Field& texto = m_query->fieldByName(m_listField.toStdString());
    // The loop moves the query's cursor. The row that was current before it is restored
    // afterwards, and the index ends at -1, so nothing is chosen after a reload.
    const int atual = m_query->recNo();
    for (int r = 0; r < m_query->recordCount(); ++r) {
        m_query->moveTo(r);
        addItem(QString::fromStdString(texto.asString()),
                QVariant::fromValue(chave.isNull() ? QString() : QString::fromStdString(chave.asString())));
    }
    if (m_query->recordCount() > 0) m_query->moveTo(atual);
    setCurrentIndex(-1);
}

vdb::Variant TDBLookupComboBox::keyValue() const
{
    const int i = currentIndex();
    // Reads the key straight from the query row at the item's position. This relies on the items
    // still matching the rows as reload built them.
    if (i < 0 || !m_query || !m_query->active() || i >= m_query->recordCount())
        return vdb::Variant::null();
    return m_query->cellVariant(i, m_query->fieldByName(m_keyField.toStdString()).index());
}

void TDBLookupComboBox::setKeyValue(const vdb::Variant& key)
{
    int achado = -1;
    if (m_query && m_query->active() && !key.isNullOrEmpty()) {
        const int col = m_query->fieldByName(m_keyField.toStdString()).index();
        for (int r = 0; r < m_query->recordCount() && achado < 0; ++r) {
            const vdb::Variant v = m_query->cellVariant(r, col);
            // The ternary binds looser than &&. When the cell and the key are both numeric they
            // compare as doubles, so 5 and 5.0 match; otherwise their text forms are compared.
            if (!v.isNullOrEmpty() && v.isNumeric() && key.isNumeric()
                    ? v.toDouble() == key.toDouble()
                    : v.toString() == key.toString())
                achado = r;
        }
    }
    // With no match, -1 clears the choice. QComboBox emits currentIndexChanged only when the index
    // changes, so syncQuery is also called directly to move the query when the index stays the
    // same.
    setCurrentIndex(achado);
    syncQuery(achado);
}

void TDBLookupComboBox::syncQuery(int index)
{
    // -1 or an index past the last row leaves the query where it is.
    if (m_query && m_query->active() && index >= 0 && index < m_query->recordCount())
        m_query->moveTo(index);
}

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setSpacing(2);
    // idClicked fires on clicks only, not on setChecked. Storing the id in m_indice keeps the
    // choice across a later rebuild.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_indice = id;
        if (OnClick) vui::dispatch(OnClick);
    });
}

void TRadioGroup::setItems(const QStringList& items)
{
    m_items = items;
    rebuild();
}

void TRadioGroup::setColumns(int columns)
{
    // Values below 1 become 1, which keeps the row division in rebuild from dividing by zero.
    m_columns = qMax(1, columns);
    rebuild();
}

// Reads the checked button, not m_indice, so it is -1 while the remembered index has no button
// yet.
int TRadioGroup::itemIndex() const { return m_group->checkedId(); }

void TRadioGroup::setItemIndex(int index)
{
    // Kept also before the items exist (the design sets the index first).
    m_indice = index;
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* marcado = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // turned off briefly to clear the choice.
        m_group->setExclusive(false);
        marcado->setChecked(false);
        m_group->setExclusive(true);
    }
}

QRadioButton* TRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

void TRadioGroup::rebuild()
{
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    // Rows are the item count divided by the columns, rounded up. Example: 5 items in 2 columns
    // give 3 rows, and item 3 lands in row 0, column 1.
    const int linhas = (static_cast<int>(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items.at(i), this);
        b->setObjectName(objectName() + QString::number(i));
        m_group->addButton(b, i);
        // Items fill the columns top to bottom, as a radio group lays them out.
        m_layout->addWidget(b, i % qMax(1, linhas), i / qMax(1, linhas));
    }
    // Re-applies the remembered index, so an index set before the items existed takes effect once
    // the buttons do.
    setItemIndex(m_indice);
}
