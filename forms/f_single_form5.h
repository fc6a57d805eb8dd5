#pragma once
// A plain window of the library: the close button "&Sair" on the tool bar, Esc closes the
// window from any control, and Enter moves on like Tab (in a data grid to the next column;
// in a multi-line text it starts a new line).
//
// Creation and destruction hooks: FormCreate runs once the whole object is built, FormShow
// each time the window is shown, FormDestroy before the object is torn down. A descendant
// that overrides them calls the base version first, and follows the constructor pattern of
// this class so that FormCreate runs after its own constructor too:
//
//     TF_Foo::TF_Foo(QWidget* parent) : TF_Foo(parent, DeferCreate{}) { FormCreate(); }
//     TF_Foo::TF_Foo(QWidget* parent, DeferCreate) : TF_Single_Form5(parent, DeferCreate{})
//     { ...build the form... }
//     TF_Foo::~TF_Foo() { destroyForm(); }  // only when it overrides FormDestroy
#include <memory>

#include "f_global_form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace Ui {
class TF_Single_Form5;
}

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    // Closes the window; in a modal show the show ends with the Cancel result.
    virtual void B_SairClick();
    // Clicks B_Sair; Esc reaches it through the shortcut of PopupMenu3's item.
    virtual void Sair1Click();

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

protected:
    struct DeferCreate {};
    // Builds the form without running FormCreate: for descendants' constructors.
    TF_Single_Form5(QWidget* parent, DeferCreate);

    // Lets the events still pending run, so the window that opened this one repaints
    // before this one builds itself.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    // Sees every typed character of the window before the control with the focus does
    // (Enter arrives as '\r'); setting key to QChar() keeps it from the control.
    virtual void FormKeyPress(QChar& key);
    // Runs FormDestroy once; the destructor of the most derived class that overrides
    // FormDestroy calls it.
    void destroyForm();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setKeyPreview(bool on);

    std::unique_ptr<Ui::TF_Single_Form5> m_ui;
    bool m_destroyed = false;
    bool m_keyPreview = false;
    bool m_resending = false;
};
