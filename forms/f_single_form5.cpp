/*
 * Base window with a tool bar segment holding B_Sair, a popup menu whose Sair1 item has a
 * window-wide shortcut, and an application-wide event filter that offers each typed character to
 * FormKeyPress before the focused control sees it. The filter is installed on every show and
 * removed on a non-spontaneous hide and in the destructor. B_Sair, Sair1 and Esc all end in
 * B_SairClick, so an override of it covers every way of closing. The hooks run through
 * vui::dispatch, whose false result means the handler failed.
 */
#include "f_single_form5.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QTextEdit>
#include <QToolButton>

#include "form_keys.h"
#include "tool_glyphs.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"
#include "ui_f_single_form5.h"

// The deferred constructor builds the whole window first; FormCreate then runs on a finished
// object.
TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Single_Form5(parent, DeferCreate{})
{
    FormCreate();
}

TF_Single_Form5::TF_Single_Form5(QWidget* parent, DeferCreate)
    : TF_Global_Form5(parent), m_ui(std::make_unique<Ui::TF_Single_Form5>())
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // CustomizeWindowHint makes only the listed decorations appear: a title, the system menu,
    // minimize and close, with no maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeable(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto* segment = new QWidget(this);
    m_ui->setupUi(segment);
    addToolBarWidget(segment);
    B_Sair = m_ui->B_Sair;
    Sair1 = m_ui->Sair1;
    styleToolBarButton(B_Sair, ToolGlyph::Exit);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PopupMenu3->addAction(Sair1);
    addAction(Sair1);  // the shortcut works wherever the focus is in the window
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // A right click on the window that no child takes shows PopupMenu3 there; the position is
    // mapped to screen coordinates because popup expects them.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            vui::guarded([this](const QPoint& pos) { PopupMenu3->popup(mapToGlobal(pos)); }));

    connect(B_Sair, &QToolButton::clicked, this, vui::guarded([this](bool) { B_SairClick(); }));
    connect(Sair1, &QAction::triggered, this, vui::guarded([this](bool) { Sair1Click(); }));
}

TF_Single_Form5::~TF_Single_Form5()
{
    // The key preview stops first, so FormDestroy and the rest of the teardown run with no key
    // events routed through this window's filter.
    setKeyPreview(false);
    destroyForm();
}

void TF_Single_Form5::destroyForm()
{
    // Each destructor that overrides FormDestroy calls destroyForm, and so does this one; the flag
    // lets only the first call, made by the most derived of them, run FormDestroy.
    if (m_destroyed)
        return;
    m_destroyed = true;
    vui::dispatch([this] { FormDestroy(); });
}

void TF_Single_Form5::FormCreate()
{
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

void TF_Single_Form5::B_SairClick()
{
    close();  // a dialog rejects on close: a modal show ends with the Cancel result
}

void TF_Single_Form5::Sair1Click()
{
    // click() emits clicked, which reaches the virtual B_SairClick through the connection, so a
    // descendant's override also runs for the menu item and for Esc.
    B_Sair->click();
}

void TF_Single_Form5::FormKeyPress(QChar& key)
{
    // enterToNextControl consumes Enter outside grids and multi-line editors; moving to the next
    // child then makes Enter act like Tab.
    if (enterToNextControl(this, key))
        focusNextChild();
}

void TF_Single_Form5::setKeyPreview(bool on)
{
    // A repeated call changes nothing, so the filter is never installed twice, which would offer
    // each key to FormKeyPress twice, and each removal matches one installation.
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event)
{
    // m_resending skips the replacement event this filter sends itself; without it that event
    // would go to FormKeyPress a second time.
    if (event->type() == QEvent::KeyPress && !m_resending && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused control first and then up its parents: look at it
        // once, on its way to the control.
        const bool first = focus ? target == focus : target == this;
        // With a line edit focused, the press is looked at when it reaches the edit and skipped as
        // it climbs to the parents; with no focus, only at the window itself. Keys of other
        // windows pass, since the filter is application-wide.
        if (first && target->window() == this) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const QChar typed = typedChar(ke);
            if (!typed.isNull()) {
                QChar key = typed;
                // FormKeyPress may close or delete the target; the guard keeps the key from going
                // to a widget that is gone.
                QPointer<QWidget> guard(target);
                if (!vui::dispatch([&] { FormKeyPress(key); }))
                    return true;  // the handler failed: the key goes nowhere
                // A null key means FormKeyPress consumed it; returning true stops the event before
                // it reaches the control.
                if (key.isNull() || !guard)
                    return true;
                if (key != typed) {
                    // The handler changed the character: the control gets the new one.
                    QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                       QString(key));
                    m_resending = true;
                    QCoreApplication::sendEvent(target, &replaced);
                    m_resending = false;
                    // The original press is swallowed, so the control sees only the replacement.
                    return true;
                }
            }
        }
    }
    // A key that FormKeyPress left as it was goes on unchanged through the base filter.
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event)
{
    // An Esc that a control let through closes the window the same way as the shortcut.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        vui::dispatch([this] { Sair1Click(); });
        event->accept();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

void TF_Single_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // The preview is switched on for every show, a restore from minimized included; setKeyPreview
    // ignores the repeat when it is already on.
    setKeyPreview(true);
    // FormShow runs only for shows made by code, not when the window system restores a minimized
    // window.
    if (!event->spontaneous())
        vui::dispatch([this] { FormShow(); });
}

void TF_Single_Form5::hideEvent(QHideEvent* event)
{
    // A spontaneous hide, such as minimizing, keeps the filter, so it is already in place when the
    // window comes back.
    if (!event->spontaneous())
        setKeyPreview(false);
    TF_Global_Form5::hideEvent(event);
}
