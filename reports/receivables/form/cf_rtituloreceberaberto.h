#pragma once
// Design-time ancestor of the open-receivables report window: the older filters of the
// panel (companies, period, base date, region, agent, client, charging species, bank,
// cheques, situation and break), the hidden company box DBLookupComboBox1 and the hidden
// title-species filter. It lays out controls only; the report form adds the newer filters
// and every handler.
//
// The controls are public members named as designed (from the design's Ui class).
#include "f_print_form5.h"
#include "ui_cf_rtituloreceberaberto.h"

class TCF_RTituloReceberAberto : public TF_Print_Form5, public Ui::TCF_RTituloReceberAberto {
    Q_OBJECT
public:
    explicit TCF_RTituloReceberAberto(QWidget* parent = nullptr);
    ~TCF_RTituloReceberAberto() override;

protected:
    TCF_RTituloReceberAberto(QWidget* parent, DeferCreate);
};
