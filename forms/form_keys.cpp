#include "form_keys.h"

#include <QKeyEvent>

QChar typedChar(const QKeyEvent* e)
{
    const auto mods = e->modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
    if (mods & Qt::ControlModifier)
        return QChar();
    const QString text = e->text();
    if (text.size() == 1 && text.at(0).isPrint())
        return text.at(0);
    return QChar();
}
