/*
 * Turns key presses into the characters the forms' key preview works with and applies the rule
 * that Enter moves on to the next control.
 */
#include "form_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/data_grid.h"

QChar typedChar(const QKeyEvent* e)
{
    const auto mods = e->modifiers();
    // Any Alt or Meta combination types nothing, Enter and Backspace included.
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is handled before the Ctrl test below, so Ctrl+Enter still types a character, 10
        // instead of 13.
        return QChar(mods & Qt::ControlModifier ? 10 : 13);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return QChar();
    default:
        break;
    }
    // Any other Ctrl combination, such as Ctrl+C, types nothing.
    if (mods & Qt::ControlModifier)
        return QChar();
    const QString text = e->text();
    // Only a single printable character counts; text of several characters or a control character
    // gives QChar().
    if (text.size() == 1 && text.at(0).isPrint())
        return text.at(0);
    return QChar();
}

bool enterToNextControl(QWidget* form, QChar& key)
{
    if (key != QChar(13))
        return false;
    QWidget* active = QApplication::focusWidget();
    // With the focus in another window, the Enter counts as on no control: it is consumed and the
    // form moves its focus.
    if (active && active->window() != form)
        active = nullptr;
    if (auto* grid = qobject_cast<vui::DataGrid*>(active)) {
        const int columns = grid->columnCountVisible();
        if (columns > 0) {
            // E.g. with 4 visible columns and column 3 selected, next is 4, which wraps to 0.
            int next = grid->selectedColumn() + 1;
            if (next >= columns)
                next = 0;
            grid->setSelectedColumn(next);
        }
        // The key is left as it was, so the grid gets the Enter as well.
        return false;
    }
    if (qobject_cast<QPlainTextEdit*>(active) || qobject_cast<QTextEdit*>(active))
        return false;  // the Enter starts a new line
    key = QChar();
    return true;
}
