// The numeric edit's key filter and number parser: any run of typed characters, Backspace,
// caret moves, select-all and text set by the program. The value read back is always a
// number, and typing alone never leaves more than one decimal separator in the text.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "db/variant.h"
#include "fuzz_input.h"
#include "numedit.h"

namespace {

// Overrides beep with an empty body so a beep the edit raises does nothing during fuzzing; the
// constructors are TNumEdit's own.
class QuietNumEdit : public TNumEdit {
public:
    using TNumEdit::TNumEdit;

protected:
    void beep() override {}
};

// Holds the one application, window and edit that every input reuses; argc and argv are members
// because QApplication keeps references to them for as long as it lives.
struct Ambiente {
    int argc = 1;
    char arg0[8] = "fuzz";
    char* argv[2] = {arg0, nullptr};
    QApplication* app;
    QWidget* window;
    QuietNumEdit* edit;
    Ambiente()
    {
        // Must be set before QApplication is built, so the edit runs without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
        window = new QWidget;
        edit = new QuietNumEdit(window);
        edit->setFixedWidth(400);
        window->show();
        QApplication::setActiveWindow(window);
        edit->setFocus(Qt::OtherFocusReason);
    }
};

// Built on the first call and kept for the whole process, so each input starts from the previous
// input's edit and the entry point resets it first.
Ambiente& ambiente()
{
    static Ambiente a;
    return a;
}

// Sends a press and then a release straight to the widget; the text argument carries the character
// the edit's key filter reads.
void tecla(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ambiente& a = ambiente();
    TNumEdit* e = a.edit;
    if (size == 0) return 0;
    // Byte 0 picks the separators and the decimals: bit 0 set gives '.' decimal and ',' thousands,
    // clear gives the reverse, and opcoes % 5 gives 0 to 4 decimals, e.g. 0x07 gives '.' with 2
    // decimals.
    const uint8_t opcoes = data[0];
    vdb::formatSettings().decimalSeparator = (opcoes & 1) ? '.' : ',';
    vdb::formatSettings().thousandSeparator = (opcoes & 1) ? ',' : '.';
    e->setDecimals(opcoes % 5);
    e->setValue(0);
    // Cleared once the program sets the text, because the one-separator rule covers typed text
    // only.
    bool soDigitado = true;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Codes 1 to 7 are editing actions; every other character is typed as Key_unknown carrying
        // that character as its text.
        switch (c.unicode()) {
        case 0x01: tecla(e, Qt::Key_Backspace, QString(QChar(8))); break;
        case 0x02: tecla(e, Qt::Key_Home, QString()); break;
        case 0x03: tecla(e, Qt::Key_End, QString()); break;
        case 0x04: tecla(e, Qt::Key_Left, QString()); break;
        case 0x05: e->selectAll(); break;
        case 0x06:  // the program sets the rest as the text
            e->setText(texto.mid(i + 1));
            soDigitado = false;
            // Ends the loop, since the rest of the input was consumed as the text.
            i = texto.size();
            break;
        case 0x07: (void)e->formattedText(); break;
        default: tecla(e, Qt::Key_unknown, QString(c)); break;
        }
        if (std::isnan(e->value())) std::abort();
    }
    const QString t = e->text();
    if (soDigitado && t.count(QChar::fromLatin1(vdb::formatSettings().decimalSeparator)) > 1)
        std::abort();
    if (std::isnan(e->value()) || e->formattedText().isNull()) std::abort();
    return 0;
}
