/*
 * Shows the library's modal message boxes with captions and button texts in the language reported
 * by langDispatcher, or hands them to a process-wide test responder instead. messageDlg first
 * resolves the caption and lifts all override cursors for the duration. It then does one of three
 * things: records the message and asks the responder, logs it when no widget application exists,
 * or builds a QMessageBox whose buttons map back to DlgResult values. Any way out that picks no
 * valid button yields the escape answer for that button set.
 */
#include "message_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "lang_dispatcher.h"

namespace vui {

namespace {

// Process-wide responder and the log of messages given to it, created on first use.
struct ResponderState {
    MessageResponder responder;
    QList<ShownMessage> shown;
};

ResponderState& responderState()
{
    static ResponderState state;
    return state;
}

// Index 0 Portuguese, 1 Spanish, 2 English.
int textIndex(int language)
{
    // Maps language 1, 2, 3 to columns 0, 1, 2; any other number, such as 0 or 7, falls back to
    // column 0.
    return (language >= 1 && language <= 3) ? language - 1 : 0;
}

// Takes every override cursor off while a box shows and puts the same stack back on every
// path out, exceptions included.
class CursorLift {
public:
    CursorLift()
    {
        // Override cursors exist only in a GUI application; without one, both constructor and
        // destructor do nothing.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        // Pops the stack one entry at a time, so m_stack ends with the bottom cursor last.
        while (const QCursor* c = QGuiApplication::overrideCursor()) {
            m_stack.push_back(*c);
            QGuiApplication::restoreOverrideCursor();
        }
    }
    ~CursorLift()
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        // Reverse iteration sets the bottom cursor first, so the stack is rebuilt in its former
        // order.
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
            QGuiApplication::setOverrideCursor(*it);
    }
    CursorLift(const CursorLift&) = delete;
    CursorLift& operator=(const CursorLift&) = delete;

private:
    std::vector<QCursor> m_stack;  // top of the stack first
};

QMessageBox::Icon iconOf(DlgType type)
{
    switch (type) {
    case DlgType::Warning: return QMessageBox::Warning;
    case DlgType::Information: return QMessageBox::Information;
    case DlgType::Error: return QMessageBox::Critical;
    case DlgType::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

std::vector<DlgResult> buttonsOf(DlgButtons buttons)
{
    switch (buttons) {
    case DlgButtons::Ok: return {DlgResult::Ok};
    case DlgButtons::YesNo: return {DlgResult::Yes, DlgResult::No};
    case DlgButtons::OkCancel: return {DlgResult::Ok, DlgResult::Cancel};
    case DlgButtons::YesNoCancel: return {DlgResult::Yes, DlgResult::No, DlgResult::Cancel};
    }
    return {DlgResult::Ok};
}

QMessageBox::ButtonRole roleOf(DlgResult r)
{
    switch (r) {
    case DlgResult::Ok: return QMessageBox::AcceptRole;
    case DlgResult::Yes: return QMessageBox::YesRole;
    case DlgResult::No: return QMessageBox::NoRole;
    case DlgResult::Cancel: return QMessageBox::RejectRole;
    }
    return QMessageBox::AcceptRole;
}

// What closing the box without a button (Esc, the title bar's close) answers.
DlgResult escapeAnswer(DlgButtons buttons)
{
    switch (buttons) {
    case DlgButtons::Ok: return DlgResult::Ok;
    case DlgButtons::YesNo: return DlgResult::No;
    case DlgButtons::OkCancel:
    case DlgButtons::YesNoCancel: return DlgResult::Cancel;
    }
    return DlgResult::Cancel;
}

bool isAllowed(DlgResult r, DlgButtons buttons)
{
    for (DlgResult b : buttonsOf(buttons))
        if (b == r)
            return true;
    return false;
}

}  // namespace

QString standardCaption(DlgType type, int language)
{
    static const char* const captions[4][3] = {
        {".:: Advertência ::.", ".:: Advertencia ::.", ".:: Warning ::."},
        {".:: Informação ::.", ".:: Información ::.", ".:: Information ::."},
        {".:: Erro ::.", ".:: Error ::.", ".:: Error ::."},
        {".:: Confirmação ::.", ".:: Confirmar ::.", ".:: Confirm ::."},
    };
    // Rows follow the DlgType declaration order Warning, Information, Error, Confirmation.
    return QString::fromUtf8(captions[static_cast<int>(type)][textIndex(language)]);
}

QString standardButtonText(DlgResult button, int language)
{
    static const char* const texts[4][3] = {
        {"OK", "OK", "OK"},
        {"&Sim", "&Sí", "&Yes"},
        {"&Não", "&No", "&No"},
        {"Cancelar", "Cancelar", "Cancel"},
    };
    // Rows follow the DlgResult declaration order Ok, Yes, No, Cancel.
    return QString::fromUtf8(texts[static_cast<int>(button)][textIndex(language)]);
}

QString effectiveCaption(DlgType type, const QString& caption)
{
    const int language = langDispatcher().activeLanguage();
    if (caption.isEmpty())
        return standardCaption(type, language);
    for (DlgType t : {DlgType::Warning, DlgType::Information, DlgType::Error,
                      DlgType::Confirmation}) {
        // A caller passing a Portuguese standard caption gets it in the active language; for
        // example .:: Erro ::. with active language 3 becomes .:: Error ::.
        if (caption == standardCaption(t, 1))
            return standardCaption(t, language);
    }
    return caption;
}

void setMessageResponder(MessageResponder responder)
{
    responderState().responder = std::move(responder);
    // Setting or clearing the responder also empties the record of shown messages.
    responderState().shown.clear();
}

QList<ShownMessage> shownMessages()
{
    return responderState().shown;
}

void clearShownMessages()
{
    responderState().shown.clear();
}

DlgResult messageDlg(const QString& text, DlgType type, DlgButtons buttons,
                     const QString& caption, QWidget* parent)
{
    // The lift starts before the responder runs, so the cursor stack is restored on every return
    // below.
    const ShownMessage message{text, effectiveCaption(type, caption), type, buttons};
    CursorLift lift;

    // The responder is copied into a local, so the call keeps working even if the responder
    // replaces itself while it runs.
    if (MessageResponder responder = responderState().responder) {
        responderState().shown.append(message);
        const DlgResult answer = responder(message);
        // An answer the box could not have given is the Esc answer.
        return isAllowed(answer, buttons) ? answer : escapeAnswer(buttons);
    }

    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No widgets to show a box with: the log is the last resort.
        qWarning("%s: %s", qPrintable(message.caption), qPrintable(text));
        return escapeAnswer(buttons);
    }

    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setIcon(iconOf(type));
    box.setWindowTitle(message.caption);
    box.setText(text);
    // Plain text keeps any markup in the message from being rendered.
    box.setTextFormat(Qt::PlainText);

    const int language = langDispatcher().activeLanguage();
    std::vector<std::pair<QAbstractButton*, DlgResult>> made;
    for (DlgResult r : buttonsOf(buttons)) {
        QPushButton* b = box.addButton(standardButtonText(r, language), roleOf(r));
        made.emplace_back(b, r);
    }
    // The first button of the set, Ok or Yes, is the default.
    box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
    const DlgResult esc = escapeAnswer(buttons);
    for (const auto& [b, r] : made)
        if (r == esc)
            box.setEscapeButton(b);

    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [b, r] : made)
        if (b == clicked)
            return r;
    // A null clickedButton, from closing the box without a button, ends here.
    return esc;
}

WaitCursor::WaitCursor()
{
    // m_active records whether a cursor was pushed, so the destructor pops only what this object
    // set. The destructor's second check skips the pop once the application is gone.
    m_active = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (m_active)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_active && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace vui
