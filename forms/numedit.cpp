/*
 * A line edit for numbers whose text holds digits, the decimal separator of the format settings
 * and an optional leading '-', with value() reading the number back from that text. Focused, it
 * shows and edits the plain fixed text; unfocused, paintEvent draws formattedText with thousands
 * separators instead. Each typed character goes through OnKeyPress, then filterKey, which enforces
 * sign, separator and decimal rules, then insertTyped, which keeps the text within the visible
 * width. Focus changes reformat the text and emit entered or exited; leaving with a value out of
 * range calls the range handlers, or beeps, and takes the focus back.
 */
#include "numedit.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include "db/variant.h"
#include "ui/event_dispatch.h"

namespace {

// Same horizontal margin as Qt's own line edit leaves inside its contents rectangle.
constexpr int kTextMargin = 2;

QChar decimalSeparator()
{
    // The separators are read from the format settings on each call, so a change there applies to
    // the next keystroke or paint.
    return QChar::fromLatin1(vdb::formatSettings().decimalSeparator);
}

QChar thousandSeparator()
{
    return QChar::fromLatin1(vdb::formatSettings().thousandSeparator);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// x with `decimals` decimals, '.' as the point and a leading '-' when negative; a value
// that rounds to zero carries no sign.
QString fixedDigits(double x, int decimals)
{
    // NaN and infinities are shown as 0.
    if (!std::isfinite(x))
        x = 0;
    // QString::number always writes '.' as the point, whatever the locale; callers swap in the
    // separator they need.
    QString s = QString::number(x, 'f', decimals);
    // E.g. -0.004 with 2 decimals prints "-0.00"; the loop finds only zeros and the sign is
    // dropped, giving "0.00".
    if (s.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (QChar c : s)
            if (isAsciiDigit(c) && c != QLatin1Char('0'))
                allZero = false;
        if (allZero)
            s.remove(0, 1);
    }
    return s;
}

// The character a key press types, as the edit's key filter sees it: printable text,
// backspace, Ctrl+letter control codes. Navigation keys (Enter, Esc, Tab, arrows, Delete,
// Insert combinations...) type nothing and go to the edit unfiltered.
QString typedChars(const QKeyEvent* e)
{
    const auto mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & (Qt::AltModifier | Qt::MetaModifier);
    const int key = e->key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return QString();
    case Qt::Key_Backspace:
        if (alt)
            return QString();
        // Ctrl+Backspace gives 127, which filterKey does not allow, so it only beeps.
        return QString(QChar(ctrl ? 127 : 8));
    default:
        break;
    }
    if (alt)
        return QString();
    if (ctrl) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(key - Qt::Key_A + 1));
        return QString();
    }
    QString out;
    // Text of several characters is kept whole; keyPressEvent filters and inserts each character
    // on its own.
    for (QChar c : e->text())
        if (c.isPrint())
            out += c;
    return out;
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    // Drops are refused, so text enters only through typed keys and pasteLimited.
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAcceptDrops(false);
    setText(fixedText(0));
}

TNumEdit::~TNumEdit() = default;

QString TNumEdit::fixedText(double x) const
{
    QString s = fixedDigits(x, m_decimals);
    // E.g. 1234.5 with 2 decimals and ',' as separator gives "1234,50".
    s.replace(QLatin1Char('.'), decimalSeparator());
    return s;
}

QString TNumEdit::formattedText() const
{
    const double x = value();
    if (!m_showSeparator)
        return fixedText(x);
    QString s = fixedDigits(x, m_decimals);
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    int point = s.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? s : s.left(point);
    QString fraction = point < 0 ? QString() : s.mid(point + 1);
    QString grouped;
    for (int i = 0; i < intPart.size(); ++i) {
        // A separator goes before each digit that leaves a multiple of three digits to its right:
        // for "1234567", before i=1 and i=4, giving "1.234.567" with '.' as separator.
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            grouped += thousandSeparator();
        grouped += intPart.at(i);
    }
    if (!fraction.isEmpty())
        grouped += decimalSeparator() + fraction;
    // The sign is put back after grouping, so no separator ever follows the '-'.
    return negative ? QLatin1Char('-') + grouped : grouped;
}

double TNumEdit::value() const
{
    const QChar sep = decimalSeparator();
    const QString t = text();
    // The leading "0" gives from_chars a digit even for text with none, e.g. "" or "-" read as 0
    // and "," as "0." read as 0.
    std::string collected = "0";
    bool haveSeparator = false;
    // Only digits and the first decimal separator are kept; thousands separators, a second
    // separator and anything else are skipped, e.g. "1.234,5" with ',' gives "01234.5", that is
    // 1234.5.
    for (QChar c : t) {
        if (isAsciiDigit(c)) {
            collected += char(c.unicode());
        } else if (c == sep && !haveSeparator) {
            collected += '.';
            haveSeparator = true;
        }
    }
    double v = 0;
    auto [end, ec] = std::from_chars(collected.data(), collected.data() + collected.size(), v);
    (void)end;
    if (ec == std::errc::result_out_of_range)
        v = std::numeric_limits<double>::max();  // more digits than a double holds
    // The sign comes only from a leading '-'; when nothing was collected the value stays a plain
    // 0.
    if (collected != "0" && t.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

void TNumEdit::setValue(double x)
{
    setText(fixedText(x));
    // While focused, the whole text is selected so the next typed digit replaces the value.
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // The value is read with the old decimal count and written with the new one, e.g. "12,345"
    // going from 3 to 1 decimal becomes "12,3".
    decimals = qBound(0, decimals, 255);
    const double v = value();
    m_decimals = decimals;
    setText(fixedText(v));
    if (hasFocus())
        selectAll();
    update();
}

Qt::Alignment TNumEdit::alignment() const
{
    // Only the horizontal part is reported; the vertical part is always centred.
    return QLineEdit::alignment() & Qt::AlignHorizontal_Mask;
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    // The alignment is reduced to left, centre or right, centre taking precedence:
    // AlignRight|AlignHCenter gives centre, and AlignJustify gives left.
    if (h & Qt::AlignHCenter)
        h = Qt::AlignHCenter;
    else if (h & (Qt::AlignRight | Qt::AlignTrailing))
        h = Qt::AlignRight;
    else
        h = Qt::AlignLeft;
    QLineEdit::setAlignment(h | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
    update();
}

bool TNumEdit::inRange() const
{
    // Both bounds at zero mean no range; otherwise the range is inclusive, e.g. min 0 and max 100
    // accept 100 and refuse 100.01.
    if (m_maxValue == 0 && m_minValue == 0)
        return true;
    const double v = value();
    return m_minValue <= v && v <= m_maxValue;
}

void TNumEdit::setShowSeparator(bool on)
{
    if (on == m_showSeparator)
        return;
    m_showSeparator = on;
    // Only a repaint is needed: the separators show only in the unfocused painting.
    update();
}

void TNumEdit::beep()
{
    QApplication::beep();
}

int TNumEdit::caretPos() const
{
    // With a selection, positions count from where the replacement starts.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::wholeTextSelected() const
{
    // Only lengths are compared, so an empty text with nothing selected also counts as wholly
    // selected.
    return selectedText().size() == text().size();
}

// ---------------------------------------------------------------------------------------
// Focus and mouse

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Switching windows or opening a menu does not move the focus inside the form.
    const bool windowSwitch =
        reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    // m_hasFocus follows the focus within the form; coming back from another window or a menu
    // leaves text and caret as they were instead of reformatting.
    if (windowSwitch && m_hasFocus) {
        QLineEdit::focusInEvent(event);
        return;
    }
    m_hasFocus = true;
    // A focus brought by the mouse is remembered so the click's own press does not lose the
    // select-all below.
    m_selectOnClick = reason == Qt::MouseFocusReason;
    // The text is rewritten in the fixed format, e.g. "1,5" becomes "1,50" with 2 decimals.
    setText(fixedText(value()));
    QLineEdit::focusInEvent(event);
    // A handler of entered may delete the edit, so it is checked before selecting.
    QPointer<TNumEdit> self(this);
    vui::dispatch([this] { emit entered(); });
    if (self)
        selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;  // still the form's active control
    if (!m_hasFocus)
        return;
    m_hasFocus = false;
    m_selectOnClick = false;
    // In range, hidden or disabled, the edit is left normally. Otherwise the handlers run, or a
    // beep sounds when there are none, and the focus is taken back with the text selected.
    if (inRange() || !isVisible() || !isEnabled()) {
        update();
        vui::dispatch([this] { emit exited(); });
        return;
    }
    QPointer<TNumEdit> self(this);
    // The handlers count as present when OnOutOfRange is set or any slot is connected to
    // outOfRange.
    const bool handled =
        OnOutOfRange || isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange));
    if (handled) {
        vui::dispatch([this] {
            if (OnOutOfRange)
                OnOutOfRange(*this);
            emit outOfRange(this);
        });
    } else {
        beep();
    }
    if (!self)
        return;
    selectAll();
    // With m_hasFocus already false, the focus-in this causes reformats the text and emits entered
    // again.
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    // The press that brought the focus selects the whole text once it is handled.
    const bool select = m_selectOnClick && event->button() == Qt::LeftButton;
    // The flag is cleared on any press, so only the first press after a mouse focus selects.
    m_selectOnClick = false;
    // The base press places the caret first; the select-all then replaces that.
    QLineEdit::mousePressEvent(event);
    if (select)
        selectAll();
}

// ---------------------------------------------------------------------------------------
// Keys

QChar TNumEdit::filterKey(QChar k)
{
    const QChar sep = decimalSeparator();
    auto reject = [this] {
        beep();
        return QChar();
    };

    // 1. Filter
    if (k.isNull())
        return k;
    // Both '.' and ',' typed mean the decimal separator of the settings.
    if (k == QLatin1Char(',') || k == QLatin1Char('.'))
        k = sep;
    const ushort code = k.unicode();
    // Allowed are the clipboard codes 3, 22 and 24, backspace 8, digits, '-' and the separator;
    // everything else beeps.
    const bool allowed = code == 3 || code == 8 || code == 22 || code == 24 ||
                         k == QLatin1Char(',') || k == QLatin1Char('-') ||
                         k == QLatin1Char('.') || isAsciiDigit(k);
    if (!allowed)
        return reject();
    // E.g. with "-12" and the caret at 0 with nothing selected, a digit would land before the '-',
    // so it is refused.
    if (value() < 0 && caretPos() == 0 && !hasSelectedText() && k != QLatin1Char('-'))
        return reject();  // nothing goes in front of the minus sign
    // With zero decimals the separator is refused.
    if (k == sep && m_decimals == 0)
        return reject();

    // 2. Sign toggle
    if (k == QLatin1Char('-')) {
        // With the whole text selected, or an empty text, the '-' is inserted in its place, giving
        // "-", which reads as 0.
        if (wholeTextSelected())
            return k;  // replaces the text
        const int pos = caretPos();
        const QString before = text();
        const double v = value();
        QString after = before;
        // A positive value gains a leading '-', a negative one loses it, zero stays as it is; the
        // caret moves by the length change, e.g. "12" with the caret at 2 becomes "-12" with the
        // caret at 3.
        if (v > 0)
            after.prepend(QLatin1Char('-'));
        else if (v < 0)
            after.remove(0, 1);
        if (after != before) {
            setText(after);
            setCursorPosition(qMax(0, pos + int(after.size() - before.size())));
        }
        // The sign change is done here, so nothing is left to insert.
        return QChar();
    }

    // 3. Decimal separator
    if (k == sep) {
        const QString t = text();
        const int existing = t.indexOf(sep);
        // With a separator already present, typing it only moves the caret just past the existing
        // one.
        if (existing >= 0 && !wholeTextSelected()) {
            setCursorPosition(existing + 1);
            return QChar();
        }
        if (existing < 0 && !wholeTextSelected()) {
            const int pos = caretPos();
            // The digits after the caret become decimals, so more than m_decimals of them are cut:
            // "12345" with the caret at 2 and 2 decimals becomes "1234", then the separator goes
            // in, giving "12,34".
            if (pos + m_decimals < t.size()) {
                setText(t.left(pos + m_decimals));
                setCursorPosition(pos);
            }
        }
        // Returned so insertTyped inserts it, replacing the selection when there is one.
        return k;
    }

    // 4. Decimal limit. Only a typed digit pushes the last decimal out; backspace and the
    // clipboard keys work on the text as it is.
    if (isAsciiDigit(k) && !hasSelectedText()) {
        const QString t = text();
        const int sepAt = t.indexOf(sep);
        const int pos = cursorPosition();
        // With the decimals full, a digit typed before the end drops the last character and goes
        // in at the caret: "1,25" with the caret at 2 and '7' typed becomes "1,72"; at the end the
        // digit is refused.
        if (sepAt >= 0 && pos > sepAt) {
            int digitsAfter = 0;
            for (int i = sepAt + 1; i < t.size(); ++i)
                if (isAsciiDigit(t.at(i)))
                    ++digitsAfter;
            if (digitsAfter >= m_decimals) {
                if (pos < t.size()) {
                    setText(t.left(t.size() - 1));
                    setCursorPosition(pos);
                } else {
                    return reject();
                }
            }
        }
    }
    return k;
}

bool TNumEdit::fitsWidth(const QString& candidate) const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    // Both inner margins and one pixel for the caret are taken off the contents width.
    const int available = r.width() - 2 * kTextMargin - 1;  // room for the caret
    return fontMetrics().horizontalAdvance(candidate) <= available;
}

void TNumEdit::insertTyped(QChar key)
{
    switch (key.unicode()) {
    case 3:
        copy();
        return;
    case 8:
        backspace();
        return;
    case 22:
        pasteLimited();
        return;
    case 24:
        cut();
        return;
    default:
        break;
    }
    // The text never grows beyond the visible width: the edit does not scroll.
    const QString t = text();
    const int pos = caretPos();
    const QString candidate =
        t.left(pos) + key + t.mid(pos + (hasSelectedText() ? selectedText().size() : 0));
    if (candidate.size() > t.size() && !fitsWidth(candidate)) {
        beep();
        return;
    }
    insert(QString(key));
}

void TNumEdit::pasteLimited()
{
    if (isReadOnly())
        return;
    QString clip = QGuiApplication::clipboard()->text();
    for (int i = 0; i < clip.size(); ++i) {
        if (clip.at(i) == QLatin1Char('\r') || clip.at(i) == QLatin1Char('\n')) {
            clip.truncate(i);  // a single-line edit takes the first line
            break;
        }
    }
    if (clip.isEmpty())
        return;
    // The text never grows beyond the visible width: take what fits of the clipboard.
    const QString t = text();
    const int pos = caretPos();
    const int selected = hasSelectedText() ? selectedText().size() : 0;
    auto candidate = [&](int n) { return t.left(pos) + clip.left(n) + t.mid(pos + selected); };
    int n = clip.size();
    // The clipboard part shrinks one character at a time until the result fits, with a beep when
    // anything is left out; it goes in without filterKey, and value() reads only its digits and
    // first separator.
    while (n > 0 && candidate(n).size() > t.size() && !fitsWidth(candidate(n)))
        --n;
    if (n < clip.size())
        beep();
    if (n > 0)
        insert(clip.left(n));
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QString chars = typedChars(event);
    // Keys that type nothing go to the line edit for navigation and editing, except the paste
    // sequence, which goes through pasteLimited.
    if (chars.isEmpty()) {
        if (event->matches(QKeySequence::Paste)) {  // Shift+Insert
            pasteLimited();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    QPointer<TNumEdit> self(this);
    // OnKeyPress sees each character first; a failed handler drops the rest of the characters, and
    // a deleted edit stops the loop.
    for (QChar k : chars) {
        if (OnKeyPress) {
            if (!vui::dispatch([&] { OnKeyPress(*this, k); }))
                return;
            if (!self)
                return;
        }
        // The filter may turn the character into the separator or into QChar(), which inserts
        // nothing.
        k = filterKey(k);
        if (!k.isNull())
            insertTyped(k);
    }
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The standard menu's Paste item is rewired to pasteLimited, so a paste from the menu also
    // keeps to the visible width.
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, vui::guarded([this] { pasteLimited(); }));
    }
    // Each right click builds a new menu, which deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Painting

void TNumEdit::paintEvent(QPaintEvent* event)
{
    // While focused, the line edit paints itself with the raw text and the caret; otherwise the
    // formatted text is drawn here.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // Frame and background in the control's colour, as the edit draws them.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);

    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    r.adjust(kTextMargin, 0, -kTextMargin, 0);
    p.setClipRect(r);
    p.setFont(font());
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(palette().color(group, QPalette::Text));

    const QString shown = formattedText();
    const int width = p.fontMetrics().horizontalAdvance(shown);
    int x = r.left();
    const Qt::Alignment h = alignment();
    // E.g. with a rectangle 100 wide and text 40 wide, right alignment starts the text 59 pixels
    // in, leaving one pixel at the right edge.
    if (h & Qt::AlignRight)
        x = r.left() + r.width() - width - 1;
    else if (h & Qt::AlignHCenter)
        x = r.left() + (r.width() - width) / 2;
    const QFontMetrics fm = p.fontMetrics();
    // The font's line height is centred in the rectangle and the ascent added, since drawText
    // takes a baseline: top 3, height 20, line height 16 and ascent 12 give y = 3 + 2 + 12 = 17.
    const int y = r.top() + (r.height() - fm.height() + 1) / 2 + fm.ascent();
    p.drawText(x, y, shown);
}
