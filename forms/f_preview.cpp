/*
 * Runs one report in the engine's viewer as a modal dialog. Execute attaches the report, runs the
 * dialog and afterwards rethrows any error a handler raised. Each signal handler and each key
 * handled in the page-number edit goes through run, which keeps the first exception and queues a
 * reject so the modal loop ends. A non-spontaneous show clears Executed and focuses the
 * page-number edit, whose entered signal produces the report once per showing. The edit's event
 * filter turns keys into viewer scrolling and lets the window's menu shortcuts win over the edit.
 */
#include "f_preview.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "numedit.h"
#include "report.h"
#include "tool_glyphs.h"
#include "ui/event_dispatch.h"
#include "ui_f_preview.h"
#include "viewer.h"

namespace {

// The zoom choices, in list order, and what each does to the viewer.
struct ZoomChoice {
    const char* text;
    vrep::Viewer::ZoomSetting setting;
    int percent;  // for Percentage
};

// AdrockComboBox1Change matches the combo box text against text; a text not in this table changes
// no zoom. "Tamanho Normal" and "100%" both give 100 percent, and percent is read only for
// Percentage.
const ZoomChoice kZoomChoices[] = {
    {"Largura da Página", vrep::Viewer::ZoomSetting::PageWidth, 0},
    {"Página Inteira", vrep::Viewer::ZoomSetting::WholePage, 0},
    {"Tamanho Normal", vrep::Viewer::ZoomSetting::Percentage, 100},
    {"10%", vrep::Viewer::ZoomSetting::Percentage, 10},
    {"25%", vrep::Viewer::ZoomSetting::Percentage, 25},
    {"50%", vrep::Viewer::ZoomSetting::Percentage, 50},
    {"75%", vrep::Viewer::ZoomSetting::Percentage, 75},
    {"100%", vrep::Viewer::ZoomSetting::Percentage, 100},
    {"150%", vrep::Viewer::ZoomSetting::Percentage, 150},
};

void styleBigButton(QToolButton* b, ToolGlyph glyph)
{
    styleToolBarButton(b, glyph);
    b->setFixedSize(65, 50);
    b->setIconSize(QSize(24, 24));
}

// Speed buttons take no focus, so clicking one does not take the focus away from the page-number
// edit, where the paging keys work.
void styleSpeedButton(QToolButton* b, ToolGlyph glyph)
{
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(24, 24);
    b->setIcon(toolGlyph(glyph));
    b->setIconSize(QSize(16, 16));
}

}  // namespace

TF_Preview::TF_Preview(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TF_Preview>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    ppViewer1 = m_ui->ppViewer1;
    Panel1 = m_ui->Panel1;
    L_Status = m_ui->L_Status;
    ToolBar1 = m_ui->ToolBar1;
    B_Sair = m_ui->B_Sair;
    B_Imprime = m_ui->B_Imprime;
    ToolButton7 = m_ui->ToolButton7;
    Panel4 = m_ui->Panel4;
    Panel2 = m_ui->Panel2;
    Label2 = m_ui->Label2;
    SpeedButton3 = m_ui->SpeedButton3;
    SpeedButton4 = m_ui->SpeedButton4;
    NumEdit1 = m_ui->NumEdit1;
    SpeedButton5 = m_ui->SpeedButton5;
    SpeedButton6 = m_ui->SpeedButton6;
    Panel3 = m_ui->Panel3;
    Label3 = m_ui->Label3;
    AdrockComboBox1 = m_ui->AdrockComboBox1;
    Imprime1 = m_ui->Imprime1;
    Irparapgina1 = m_ui->Irparapgina1;
    Zoom1 = m_ui->Zoom1;
    Sair1 = m_ui->Sair1;

    styleBigButton(B_Sair, ToolGlyph::Exit);
    styleBigButton(B_Imprime, ToolGlyph::Print);
    styleSpeedButton(SpeedButton3, ToolGlyph::FirstPage);
    styleSpeedButton(SpeedButton4, ToolGlyph::PriorPage);
    styleSpeedButton(SpeedButton5, ToolGlyph::NextPage);
    styleSpeedButton(SpeedButton6, ToolGlyph::LastPage);

    // The viewer: dead space around the page, the page in the window colour over the
    // button-shadow colour, page width to start with. It takes no focus of its own: the
    // keys work through the page-number edit.
    ppViewer1->setDeadSpace(30);
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setZoomSetting(vrep::Viewer::ZoomSetting::PageWidth);
    ppViewer1->setFocusPolicy(Qt::NoFocus);

    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);

    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    NumEdit1->setFont(pageFont);
    NumEdit1->setValue(1);
    // The filter sees the edit's shortcut overrides and key presses before the edit does.
    NumEdit1->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Imprime1);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(Irparapgina1);
    PopupMenu1->addAction(Zoom1);
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    PopupMenu1->addAction(Sair1);
    for (QAction* a : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);  // the shortcuts work wherever the focus is in the window
    }
    // A right click emits customContextMenuRequested, and PopupMenu1 pops up at that point mapped
    // to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            vui::guarded([this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); }));

    // on turns a member handler into a slot that ignores any signal arguments and calls the
    // handler through run, so its exception is kept instead of leaving the slot.
    auto on = [this](void (TF_Preview::*handler)()) {
        return [this, handler](auto&&...) { run([this, handler] { (this->*handler)(); }); };
    };
    connect(NumEdit1, &TNumEdit::entered, this, on(&TF_Preview::NumEdit1Enter));
    connect(NumEdit1, &TNumEdit::exited, this, on(&TF_Preview::NumEdit1Exit));
    connect(ppViewer1, &vrep::Viewer::pageChanged, this, on(&TF_Preview::ppViewer1PageChange));
    connect(ppViewer1, &vrep::Viewer::statusChanged, this,
            on(&TF_Preview::ppViewer1StatusChange));
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            on(&TF_Preview::AdrockComboBox1Change));
    connect(SpeedButton3, &QToolButton::clicked, this, on(&TF_Preview::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this, on(&TF_Preview::SpeedButton4Click));
    connect(SpeedButton5, &QToolButton::clicked, this, on(&TF_Preview::SpeedButton5Click));
    connect(SpeedButton6, &QToolButton::clicked, this, on(&TF_Preview::SpeedButton6Click));
    connect(B_Imprime, &QToolButton::clicked, this, on(&TF_Preview::B_ImprimeClick));
    connect(B_Sair, &QToolButton::clicked, this, on(&TF_Preview::B_SairClick));
    connect(Imprime1, &QAction::triggered, this, on(&TF_Preview::Imprime1Click));
    connect(Irparapgina1, &QAction::triggered, this, on(&TF_Preview::Irparapgina1Click));
    connect(Zoom1, &QAction::triggered, this, on(&TF_Preview::Zoom1Click));
    connect(Sair1, &QAction::triggered, this, on(&TF_Preview::Sair1Click));
}

TF_Preview::~TF_Preview()
{
    // The edit loses the focus while the window is torn down: no handler runs then.
    NumEdit1->removeEventFilter(this);
    disconnect(NumEdit1, nullptr, this, nullptr);
    disconnect(ppViewer1, nullptr, this, nullptr);
}

void TF_Preview::run(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        // Only the first error is kept; later ones, such as those raised while the window closes,
        // are dropped.
        if (!m_error)
            m_error = std::current_exception();
        // Queued: the window may still be on its way to the screen.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void TF_Preview::Execute(vrep::Report* Report)
{
    // A null report throws before anything is shown.
    if (!Report)
        throw std::runtime_error("Nenhum relatório foi informado para a visualização.");
    // Cleared so that only an error raised during this showing is rethrown.
    m_error = nullptr;
    ppViewer1->setReport(Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    if (m_error) {
        // Copied and cleared before rethrowing, so a later Execute on the same window starts
        // without the old error.
        std::exception_ptr error = m_error;
        m_error = nullptr;
        std::rethrow_exception(error);
    }
}

void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events from the window system, such as restoring a minimized window, do not rerun
    // FormShow.
    if (event->spontaneous())
        return;
    run([this] { FormShow(); });
}

void TF_Preview::FormShow()
{
    // Cleared so that the edit's next focus entry produces the report again for this showing.
    Executed = false;
    {
        // Only shown: the viewer already starts at page width.
        const QSignalBlocker block(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    // Focusing the edit is what leads to NumEdit1Enter and so to producing the report.
    NumEdit1->setFocus(Qt::TabFocusReason);
}

void TF_Preview::NumEdit1Enter()
{
    // Later focus entries during the same showing do nothing, so produce runs once per showing.
    if (Executed)
        return;
    Executed = true;
    ppViewer1->produce();
}

void TF_Preview::NumEdit1Exit()
{
    // The page number as an integer; a value beyond the integers goes to the nearest end.
    const double v = std::trunc(NumEdit1->value());
    // Examples: 3.9 becomes page 3, -2.7 becomes -2, and 1e12 becomes INT_MAX.
    const int page = v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
    ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is ignored, so Ctrl+Home from the keypad counts as Ctrl only, but
    // Ctrl+Shift+Home does not.
    const bool ctrlOnly = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    vrep::Viewer* v = ppViewer1;
    switch (key) {
    // Enter commits the typed page number just as leaving the edit does.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageDown:
        v->scrollPageDown();
        break;
    case Qt::Key_PageUp:
        v->scrollPageUp();
        break;
    case Qt::Key_Home:
        // Ctrl alone jumps to the first page; otherwise only the view scrolls to its top. End
        // works the same way with the last page and the bottom.
        if (ctrlOnly)
            v->firstPage();
        else
            v->setVerticalPosition(0);
        break;
    case Qt::Key_End:
        if (ctrlOnly)
            v->lastPage();
        else
            v->setVerticalPosition(v->verticalBottom());
        break;
    case Qt::Key_Down:
        v->scrollDown();
        break;
    case Qt::Key_Up:
        v->scrollUp();
        break;
    case Qt::Key_Right:
        v->scrollRight();
        break;
    case Qt::Key_Left:
        v->scrollLeft();
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange()
{
    // Keeps the edit showing the page the viewer has moved to, whatever moved it.
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->status());
}

void TF_Preview::AdrockComboBox1Change()
{
    const QString chosen = AdrockComboBox1->currentText();
    // The first entry whose text equals the current text wins; the UTF-8 conversion makes the
    // accented texts compare correctly.
    for (const ZoomChoice& c : kZoomChoices) {
        if (chosen == QString::fromUtf8(c.text)) {
            if (c.setting == vrep::Viewer::ZoomSetting::Percentage)
                ppViewer1->setZoomPercentage(c.percent);
            else
                ppViewer1->setZoomSetting(c.setting);
            break;
        }
    }
    // The focus goes back to the edit so the paging keys work again after a zoom choice.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

void TF_Preview::B_ImprimeClick()
{
    ppViewer1->print();
}

void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::Imprime1Click()
{
    // Clicking the button emits its clicked signal, so the print runs through B_ImprimeClick and
    // its own run wrapper.
    B_Imprime->click();
}

void TF_Preview::Irparapgina1Click()
{
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click()
{
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Sair1Click()
{
    B_Sair->click();
}

void TF_Preview::SpeedButton1Click()
{
    ppViewer1->print();
}

void TF_Preview::SpeedButton2Click()
{
    close();
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == NumEdit1) {
        if (event->type() == QEvent::ShortcutOverride) {
            // The window's menu shortcuts come before the edit's own keys (Ctrl+Z is the
            // zoom list here, not undo).
            auto* ke = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(ke->keyCombination());
            for (QAction* a : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
                if (a->isEnabled() && a->shortcut() == pressed) {
                    // Ignoring the override while filtering it out keeps the edit from claiming
                    // the key, so the matching enabled action's shortcut fires instead.
                    event->ignore();
                    return true;
                }
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const int key = ke->key();
            const Qt::KeyboardModifiers mods = ke->modifiers();
            // run calls the lambda before returning, so capturing key and mods by reference stays
            // valid.
            run([&] { NumEdit1KeyDown(key, mods); });
        }
    }
    return QDialog::eventFilter(watched, event);
}
