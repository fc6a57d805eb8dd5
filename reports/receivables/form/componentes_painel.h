#pragma once
// Small controls of the report window's filter panel: a text edit that tells when the user
// leaves it, a lookup combo box over the rows of a query, and a radio group with numbered
// items.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <functional>

#include "db/variant.h"

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace vdb {
class Query;
}

// Text edit whose OnExit runs when the focus moves to another control of its window
// (switching windows or opening a menu is no exit).
class TEditSaida : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditSaida(QWidget* parent = nullptr);
    std::function<void()> OnExit;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// Lookup combo box: its items are the rows of ListSource, KeyField is the value kept and
// ListField the text shown. Choosing an item makes that row current in the query.
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    void setListSource(vdb::Query* query, const QString& keyField, const QString& listField);
    vdb::Query* listSource() const { return m_query; }
    // Rereads the items from the open query (none when it is closed).
    void reload();
    // The key of the chosen item (null when none) and the choice by key (none when no
    // item has it).
    vdb::Variant keyValue() const;
    void setKeyValue(const vdb::Variant& key);

private:
    void syncQuery(int index);

    vdb::Query* m_query = nullptr;
    QString m_keyField;
    QString m_listField;
};

// Radio group: a titled box with one radio button per item in `columns` columns; itemIndex
// is the chosen item (-1 for none). OnClick runs when the user chooses an item.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    int itemIndex() const;
    // Chooses an item without running OnClick.
    void setItemIndex(int index);
    QRadioButton* button(int index) const;

    std::function<void()> OnClick;

private:
    void rebuild();

    QStringList m_items;
    int m_columns = 1;
    int m_indice = -1;
    QButtonGroup* m_group;
    QGridLayout* m_layout;
};
