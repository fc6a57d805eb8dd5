#pragma once
// The small pictures of the tool-bar buttons, drawn in code so that they look alike at any
// size: one stroke width, one navy ink, a single accent colour.
#include <QIcon>

enum class ToolGlyph {
    Exit,     // an open door with an arrow leaving
    Locate,   // a magnifier
    Details,  // a sheet with lines and a magnified corner
    Print,    // a printer with a sheet coming out
    Chart,    // bars over an axis
    Export,   // a sheet with an arrow leaving it
    Mail,     // an envelope
    Folder,   // an open folder
    FirstPage,  // a bar with a triangle pointing at it, leftwards
    PriorPage,  // a triangle pointing left
    NextPage,   // a triangle pointing right
    LastPage,   // a triangle pointing at a bar, rightwards
};

// The glyph as an icon with pixmaps at 12, 16, 24 and 32 pixels.
QIcon toolGlyph(ToolGlyph glyph);

// The glyph painted into a square of `size` pixels (transparent background).
QPixmap toolGlyphPixmap(ToolGlyph glyph, int size);

class QToolButton;

// The look of a tool-bar button of the base forms: flat, 65 x 26, bold navy caption under
// the glyph, never taking the focus (like a speed button), its hint shown as a tool tip.
void styleToolBarButton(QToolButton* button, ToolGlyph glyph);
