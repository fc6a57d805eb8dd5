#pragma once
// What the forms' key preview sees of a key press.
#include <QChar>

class QKeyEvent;

// The character a key press types: Enter is '\r' (Ctrl+Enter '\n'), Backspace 8, otherwise
// the printable text. Keys that type nothing (arrows, function keys, Alt combinations, Tab
// and Esc, which navigate or close) give QChar().
QChar typedChar(const QKeyEvent* e);
