/*
 * Builds the design-time ancestor window in two stages: the public constructor runs the deferred
 * one, which lays out the design's controls and hides the unused ones, and only then calls
 * FormCreate.
 */
#include "cf_rtituloreceberaberto.h"

TCF_RTituloReceberAberto::TCF_RTituloReceberAberto(QWidget* parent)
    : TCF_RTituloReceberAberto(parent, DeferCreate{})
{
    FormCreate();
}

// Derived windows call this constructor, so FormCreate runs once, from the most-derived public
// constructor, after every layout is done.
TCF_RTituloReceberAberto::TCF_RTituloReceberAberto(QWidget* parent, DeferCreate)
    : TF_Print_Form5(parent, DeferCreate{})
{
    Ui::TCF_RTituloReceberAberto::setupUi(clientArea());
    setClientSize(676, 665);
    // Kept from older versions of the window, out of sight and out of use.
    DBLookupComboBox1->setVisible(false);
    DBLookupComboBox1->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Label12), static_cast<QWidget*>(NumEdit4),
                       static_cast<QWidget*>(b_especie_titulo), static_cast<QWidget*>(Label13)})
        w->setVisible(false);
}

TCF_RTituloReceberAberto::~TCF_RTituloReceberAberto() = default;
