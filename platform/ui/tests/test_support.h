#pragma once
// Small helpers shared by the UI tests: an answering seam for message boxes that records
// what was shown, and a guard that puts the library's language back to Portuguese.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <ostream>

#include "lang_dispatcher.h"
#include "message_dialog.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vui::test {

// Answers every message box with `answer` while alive; shown() lists the boxes.
class AnswerBoxes {
public:
    explicit AnswerBoxes(DlgResult answer = DlgResult::Ok)
    {
        setMessageResponder([answer](const ShownMessage&) { return answer; });
    }
    explicit AnswerBoxes(MessageResponder responder) { setMessageResponder(std::move(responder)); }
    ~AnswerBoxes() { setMessageResponder({}); }
    QList<ShownMessage> shown() const { return shownMessages(); }

    AnswerBoxes(const AnswerBoxes&) = delete;
    AnswerBoxes& operator=(const AnswerBoxes&) = delete;
};

class RestoreLanguage {
public:
    RestoreLanguage() = default;
    ~RestoreLanguage() { langDispatcher().setActiveLanguage(1); }
};

// Collects qWarning() texts while alive.
class CaptureWarnings {
public:
    CaptureWarnings() { s_current = this; m_previous = qInstallMessageHandler(&handler); }
    ~CaptureWarnings() { qInstallMessageHandler(m_previous); s_current = nullptr; }
    QStringList texts;

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        if (s_current && type == QtWarningMsg)
            s_current->texts.append(msg);
    }
    static inline CaptureWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace vui::test
