#include "f_global_form5.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QShowEvent>

#include "ui_f_global_form5.h"

namespace {

void paintWhite(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TF_Global_Form5>())
{
    m_ui->setupUi(this);
    Panel_ToolBar = m_ui->Panel_ToolBar;
    Panel_TopToolBar = m_ui->Panel_TopToolBar;
    ToolBar1 = m_ui->ToolBar1;
    Panel_Separator_1 = m_ui->Panel_Separator_1;

    // The bottom line lies over the last pixel row of the tool bar, as the panel's
    // bottom-aligned bevel does; it follows the panel's width.
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setLineWidth(1);
    Panel_ToolBar->installEventFilter(this);
    placeBevel();

    for (QFrame* w : {Panel_ToolBar, Panel_TopToolBar, ToolBar1, Panel_Separator_1})
        paintWhite(w);

    // Small white text on the button face; descendants choose their own text colour.
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    setSizeable(false);
}

TF_Global_Form5::~TF_Global_Form5() = default;

QWidget* TF_Global_Form5::clientArea() const
{
    return m_ui->ClientArea;
}

void TF_Global_Form5::addToolBarWidget(QWidget* widget)
{
    // Before the closing spacer, so the buttons stay packed to the left.
    auto* layout = static_cast<QHBoxLayout*>(ToolBar1->layout());
    layout->insertWidget(layout->count() - 1, widget);
}

void TF_Global_Form5::setSizeable(bool sizeable)
{
    const QSize current = size();
    if (sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(current);
    } else {
        setFixedSize(current);
    }
}

void TF_Global_Form5::placeBevel()
{
    Bevel_Panel->setGeometry(0, Panel_ToolBar->height() - 3, Panel_ToolBar->width(), 3);
    Bevel_Panel->raise();
}

bool TF_Global_Form5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel_ToolBar && event->type() == QEvent::Resize)
        placeBevel();
    return QDialog::eventFilter(watched, event);
}

void TF_Global_Form5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_centred || event->spontaneous())
        return;
    m_centred = true;
    // Centred on the screen the window opens on.
    QScreen* s = screen();
    if (parentWidget() && parentWidget()->screen())
        s = parentWidget()->screen();
    if (s) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}
