#pragma once
// Message boxes of the library: captions ".:: Advertência ::." and the like, translated
// with the active language; a seam lets tests answer them without a person.
#include <functional>
#include <QList>
#include <QString>

class QWidget;

namespace vui {

enum class DlgType { Warning, Information, Error, Confirmation };
enum class DlgButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class DlgResult { Ok, Yes, No, Cancel };

// Shows a modal message box; the wait cursor (if set) is lifted while it shows and
// restored afterwards. `caption` empty means the standard caption of the type in the
// active language (".:: Advertência ::.", ".:: Informação ::.", ".:: Erro ::.",
// ".:: Confirmação ::.").
DlgResult messageDlg(const QString& text, DlgType type, DlgButtons buttons = DlgButtons::Ok,
                     const QString& caption = QString(), QWidget* parent = nullptr);

// Test seam: when set, called instead of showing a box; returns the answer. Each call
// is recorded so tests can check what was shown.
struct ShownMessage {
    QString text;
    QString caption;
    DlgType type;
    DlgButtons buttons;
};
using MessageResponder = std::function<DlgResult(const ShownMessage&)>;
void setMessageResponder(MessageResponder responder);
// Messages passed to the responder since the last clear (only while a responder is set).
QList<ShownMessage> shownMessages();
void clearShownMessages();

// Standard texts in language n (from 1; a number without texts gives Portuguese).
QString standardCaption(DlgType type, int language);
QString standardButtonText(DlgResult button, int language);
// The caption a box of this type shows now: `caption` itself, or the standard caption in
// the active language when it is empty or is one of the Portuguese standard captions.
QString effectiveCaption(DlgType type, const QString& caption);

// RAII wait cursor: sets Qt's override cursor, restores it on every path.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_active = false;
};

}  // namespace vui
