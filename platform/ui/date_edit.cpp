/*
 * Keeps a date that may be empty in m_value and shows it in a masked dd/MM/yyyy line edit. Typed
 * text is checked only by commit(), on Enter or on losing focus. parse() accepts it when it is a
 * whole date or all blank; otherwise the edit beeps and showValue() restores the stored value. The
 * calendar popup is built on first show and passes its choice through setDate(). Focus moving to
 * and from it carries PopupFocusReason.
 */
#include "date_edit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "event_dispatch.h"

namespace vui {

namespace {

const QDate kEngineEpoch(1899, 12, 30);
const QString kFormat = QStringLiteral("dd/MM/yyyy");

// Collects a part's digits, skipping the mask's '_' blanks and spaces. Any other character yields
// "x", which is not empty, so the part is not blank. As a year it then fails the length check, and
// as a day or month toInt() gives 0.
QString digitsOf(const QString& part)
{
    QString d;
    for (QChar c : part) {
        if (c.isDigit())
            d += c;
        else if (c != QLatin1Char('_') && !c.isSpace())
            return QStringLiteral("x");  // not a date part at all
    }
    return d;
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    m_dropAction = addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                             QLineEdit::TrailingPosition);
    m_dropAction->setObjectName(QStringLiteral("calendarButton"));
    m_dropAction->setToolTip(QStringLiteral("Calendário (F4)"));
    connect(m_dropAction, &QAction::triggered, this, guarded([this] {
        if (calendarVisible())
            hideCalendar();
        else
            showCalendar();
    }));
    showValue();
}

DateEdit::~DateEdit() = default;

std::optional<QDate> DateEdit::parse(const QString& text, bool* blank)
{
    if (blank)
        *blank = false;
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    const QString d = digitsOf(parts[0]), m = digitsOf(parts[1]), y = digitsOf(parts[2]);
    // The text is blank only when no part has a digit, as in "__/__/____"; "__/03/2024" is
    // incomplete, not blank. "31/02/2024" passes the length checks but QDate rejects it.
    if (d.isEmpty() && m.isEmpty() && y.isEmpty()) {
        if (blank)
            *blank = true;
        return std::nullopt;
    }
    if (d.isEmpty() || d.size() > 2 || m.isEmpty() || m.size() > 2 || y.size() != 4)
        return std::nullopt;
    const QDate date(y.toInt(), m.toInt(), d.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> DateEdit::date() const
{
    bool blank = false;
    // A blank text means no date even when a value is stored; an incomplete text falls back to the
    // stored value.
    const auto typed = parse(text(), &blank);
    if (blank)
        return std::nullopt;
    if (typed)
        return typed;
    return m_value;
}

void DateEdit::setDate(std::optional<QDate> date)
{
    if (date && !date->isValid())
        date.reset();
    // The text shows the new value before anyone hears of it: a handler that fails leaves
    // the edit showing what it holds.
    const bool changed = date != m_value;
    m_value = date;
    showValue();
    if (changed)
        emit dateChanged(m_value.value_or(QDate()));
}

void DateEdit::clear()
{
    setDate(std::nullopt);
}

double DateEdit::toEngineDays(const QDate& date)
{
    // Counts whole days from the epoch: 1900-01-01 gives 2.
    return static_cast<double>(kEngineEpoch.daysTo(date));
}

QDate DateEdit::fromEngineDays(double days)
{
    // floor drops the fraction toward negative: 45000.75 gives day 45000, and -0.25 gives -1,
    // which is 1899-12-29.
    return kEngineEpoch.addDays(static_cast<qint64>(std::floor(days)));
}

std::optional<double> DateEdit::engineDays() const
{
    const auto d = date();
    if (!d)
        return std::nullopt;
    return toEngineDays(*d);
}

void DateEdit::setEngineDays(std::optional<double> days)
{
    if (!days || !std::isfinite(*days))
        setDate(std::nullopt);
    else
        setDate(fromEngineDays(*days));
}

bool DateEdit::commit()
{
    bool blank = false;
    const auto typed = parse(text(), &blank);
    // A blank or valid text is taken, and showValue() then rewrites it in the full format, so
    // "1_/02/2024" shows as 01/02/2024.
    if (blank || typed) {
        accept(typed);
        showValue();
        return true;
    }
    // The rejected text is read before showValue() overwrites it with the stored value.
    const QString typedText = text();
    QApplication::beep();
    showValue();
    emit inputRejected(typedText);
    return false;
}

void DateEdit::accept(std::optional<QDate> value)
{
    // dateChanged is emitted only on a real change, so committing the same date twice emits
    // nothing.
    if (value == m_value)
        return;
    m_value = value;
    emit dateChanged(m_value.value_or(QDate()));
}

void DateEdit::showValue()
{
    const QString shown = m_value ? m_value->toString(kFormat) : QString();
    if (text() != shown || !m_value)
        setText(shown);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool altDown =
        event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (event->key() == Qt::Key_F4 || altDown) {
        showCalendar();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        // Not accepted: the form's Enter rule still sees the key.
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    // Our own calendar taking the focus is not the end of editing.
    if (event->reason() != Qt::PopupFocusReason || !calendarVisible())
        commit();
    QLineEdit::focusOutEvent(event);
}

void DateEdit::showCalendar()
{
    // The popup is built once. Both clicked and activated end in calendarChosen(), and the event
    // filter catches Escape inside the calendar.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setGridVisible(true);
        layout->addWidget(m_calendar);
        const auto escolhe = guarded([this](const QDate& d) { calendarChosen(d); });
        connect(m_calendar, &QCalendarWidget::clicked, this, escolhe);
        connect(m_calendar, &QCalendarWidget::activated, this, escolhe);
        m_calendar->installEventFilter(this);
    }
    const auto current = date();
    m_calendar->setSelectedDate(current.value_or(QDate::currentDate()));
    m_popup->adjustSize();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        // The popup opens under the edit, or above it when it would pass the screen's available
        // bottom. x is clamped into the screen: with right edge 1919 and a 300-pixel popup, x 1800
        // becomes 1619.
        if (pos.y() + m_popup->height() > avail.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        pos.setX(std::max(avail.left(), std::min(pos.x(), avail.right() - m_popup->width())));
    }
    m_popup->move(pos);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::hideCalendar()
{
    if (m_popup)
        m_popup->hide();
}

bool DateEdit::calendarVisible() const
{
    return m_popup && m_popup->isVisible();
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calendar && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is consumed here so the calendar never sees it, and focus goes back with
        // PopupFocusReason.
        if (key->key() == Qt::Key_Escape) {
            hideCalendar();
            setFocus(Qt::PopupFocusReason);
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void DateEdit::calendarChosen(const QDate& date)
{
    // The popup is hidden before setDate(), so handlers of dateChanged already see
    // calendarVisible() as false.
    hideCalendar();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
}

}  // namespace vui
