#pragma once
// What the forms' key preview sees of a key press.
#include <QChar>

class QKeyEvent;
class QWidget;

// The character a key press types: Enter is '\r' (Ctrl+Enter '\n'), Backspace 8, otherwise
// the printable text. Keys that type nothing (arrows, function keys, Alt combinations, Tab
// and Esc, which navigate or close) give QChar().
QChar typedChar(const QKeyEvent* e);

// Enter (13) in a form's key preview. On a grid of the form the grid's selection moves one
// column to the right, from the last back to the first, and the grid gets the Enter as well;
// in a multi-line editor the Enter starts a new line. Elsewhere the key is consumed (set to
// QChar()) and true is returned: the form then moves the focus to its next control.
bool enterToNextControl(QWidget* form, QChar& key);
