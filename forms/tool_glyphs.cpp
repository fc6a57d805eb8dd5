/*
 * Draws each tool-bar glyph with QPainter on a 16 x 16 grid that is scaled to the requested pixel
 * size, so every size comes from the same strokes. toolGlyphPixmap sets up the shared pen and
 * scale and dispatches to one draw function per glyph. toolGlyph collects four sizes of that
 * pixmap into an icon, and styleToolBarButton puts that icon on a button together with the caption
 * style. The draw functions rely on the caller's pen (navy, 1.2 grid units) and only change the
 * brush, apart from the locate handle.
 */
#include "tool_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {

// The same navy is put in the button palette by styleToolBarButton, so glyph strokes and caption
// text match.
const QColor kInk(0, 0, 128);         // navy, like the button captions
const QColor kAccent(230, 160, 20);   // amber
const QColor kPaper(255, 255, 255);

// Every glyph is drawn on a 16 x 16 grid and scaled to the pixmap.
void drawExit(QPainter& p)
{
    // Door frame, the open leaf, and an arrow leaving to the right.
    p.setBrush(Qt::NoBrush);
    // Strokes sit on half units, so at 16 pixels a 1.2-wide line centres on a pixel row instead of
    // straddling two.
    p.drawRect(QRectF(2, 1.5, 7, 13));
    QPainterPath leaf;
    leaf.moveTo(2, 1.5);
    leaf.lineTo(6.5, 3.5);
    leaf.lineTo(6.5, 15.5);
    leaf.lineTo(2, 14.5);
    leaf.closeSubpath();
    // The leaf is filled after the frame, so its amber covers the frame's left edge where the two
    // overlap.
    p.setBrush(kAccent);
    p.drawPath(leaf);
    p.setBrush(Qt::NoBrush);
    // The arrow shaft and its two head strokes all meet at (15, 8).
    p.drawLine(QPointF(9, 8), QPointF(15, 8));
    p.drawLine(QPointF(12.5, 5.5), QPointF(15, 8));
    p.drawLine(QPointF(12.5, 10.5), QPointF(15, 8));
}

void drawLocate(QPainter& p)
{
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    QPen handle = p.pen();
    // The handle is twice the shared stroke width (2.4 grid units), so it reads as a handle at 12
    // pixels. The changed pen stays on the painter, which is discarded after this glyph.
    handle.setWidthF(handle.widthF() * 2);
    p.setPen(handle);
    p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
}

void drawDetails(QPainter& p)
{
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 10, 13));
    for (double y : {4.5, 7.0, 9.5})
        p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
    // The accent brush fills only the lens circle; the handle line drawn after it takes only the
    // pen.
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(8.5, 8.5, 5.5, 5.5));
    p.drawLine(QPointF(13, 13), QPointF(15, 15));
}

void drawPrint(QPainter& p)
{
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));            // sheet going in
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);  // body
    p.setBrush(kPaper);
    // The lower sheet is drawn after the body so it covers the body's bottom edge.
    p.drawRect(QRectF(4.5, 10.5, 7, 4.5));         // sheet coming out
    p.drawLine(QPointF(6, 12.5), QPointF(10, 12.5));
}

void drawChart(QPainter& p)
{
    // The axes are drawn before the bars, so the bars' outlines lie over the x axis at y = 14.5.
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.setBrush(kAccent);
    p.drawRect(QRectF(3.5, 8.5, 2.5, 6));
    p.drawRect(QRectF(7.5, 4.5, 2.5, 10));
    p.drawRect(QRectF(11.5, 6.5, 2.5, 8));
}

void drawExport(QPainter& p)
{
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 9, 13));
    for (double y : {4.5, 7.0})
        p.drawLine(QPointF(3.5, y), QPointF(8.5, y));
    p.setBrush(kAccent);
    QPainterPath arrow;
    arrow.moveTo(6, 9.5);
    arrow.lineTo(11, 9.5);
    arrow.lineTo(11, 7.5);
    arrow.lineTo(15, 11);
    arrow.lineTo(11, 14.5);
    arrow.lineTo(11, 12.5);
    arrow.lineTo(6, 12.5);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void drawMail(QPainter& p)
{
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
    p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(10.5, 9.5, 4, 4));
}

void drawFolder(QPainter& p)
{
    p.setBrush(kAccent);
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(7, 5);
    back.lineTo(12.5, 5);
    back.lineTo(12.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kPaper);
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15, 7.5);
    front.lineTo(12.5, 13.5);
    front.closeSubpath();
    // The front is painted after the back, so it hides the back's lower half.
    p.drawPath(front);
}

// A triangle pointing left (dir -1) or right (dir 1), with a bar at its tip when `bar`.
void drawPaging(QPainter& p, int dir, bool bar)
{
    p.setBrush(kAccent);
    QPainterPath tri;
    // For dir -1 the tip is at x 4.5 and the base at x 12; for dir 1 they mirror to 11.5 and 4.
    const double tip = dir < 0 ? 4.5 : 11.5;
    const double base = dir < 0 ? 12 : 4;
    tri.moveTo(tip, 8);
    tri.lineTo(base, 2.5);
    tri.lineTo(base, 13.5);
    tri.closeSubpath();
    p.drawPath(tri);
    if (bar) {
        // The bar sits two units beyond the tip: x 2.5 left of a 4.5 tip, or x 13.5 right of an
        // 11.5 tip.
        const double x = dir < 0 ? 2.5 : 13.5;
        p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
    }
}

}  // namespace

QPixmap toolGlyphPixmap(ToolGlyph glyph, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps grid units to pixels. For size 24 the scale is 1.5, so the 1.2 pen becomes 1.8 pixels;
    // at size 12 it is 0.75 and the pen is 0.9 pixels.
    p.scale(size / 16.0, size / 16.0);
    QPen pen(kInk);
    pen.setWidthF(1.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    switch (glyph) {
    case ToolGlyph::Exit:
        drawExit(p);
        break;
    case ToolGlyph::Locate:
        drawLocate(p);
        break;
    case ToolGlyph::Details:
        drawDetails(p);
        break;
    case ToolGlyph::Print:
        drawPrint(p);
        break;
    case ToolGlyph::Chart:
        drawChart(p);
        break;
    case ToolGlyph::Export:
        drawExport(p);
        break;
    case ToolGlyph::Mail:
        drawMail(p);
        break;
    case ToolGlyph::Folder:
        drawFolder(p);
        break;
    case ToolGlyph::FirstPage:
        drawPaging(p, -1, true);
        break;
    case ToolGlyph::PriorPage:
        drawPaging(p, -1, false);
        break;
    case ToolGlyph::NextPage:
        drawPaging(p, 1, false);
        break;
    case ToolGlyph::LastPage:
        drawPaging(p, 1, true);
        break;
    }
    return pm;
}

QIcon toolGlyph(ToolGlyph glyph)
{
    QIcon icon;
    // Each size is drawn separately rather than scaled from one pixmap, so small icons keep crisp
    // strokes.
    for (int size : {12, 16, 24, 32})
        icon.addPixmap(toolGlyphPixmap(glyph, size));
    return icon;
}

void styleToolBarButton(QToolButton* button, ToolGlyph glyph)
{
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The button is dereferenced without a check, so it must not be null.
    button->setFixedSize(65, 26);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(toolGlyph(glyph));
    // A 12-pixel icon size picks the 12-pixel pixmap from toolGlyph exactly, with no rescaling.
    button->setIconSize(QSize(12, 12));
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    QPalette pal = button->palette();
    // Both ButtonText and WindowText are set because the caption colour may come from either role.
    pal.setColor(QPalette::ButtonText, kInk);
    pal.setColor(QPalette::WindowText, kInk);
    button->setPalette(pal);
}
