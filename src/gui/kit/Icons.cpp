// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace icons {

namespace {

// A new QPixmap has undefined contents, so it is cleared to transparent; everything outside the
// drawing stays see-through.
QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// Page outline with a cut corner: along the top to 5 units short of the right edge, diagonally 5
// down to the right edge, then down, left and closed.
void drawPage(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

void drawBookings(QPainter& p)
{
    // The page spans x 4.5 to 19.5 and y 2.5 to 21.5 on the 24-unit grid. The half-unit origins
    // put 1-unit outlines on pixel centres.
    drawPage(p, QRectF(4.5, 2.5, 15, 19));
    p.setPen(QPen(QColor(0x1c, 0x5f, 0xb0), 1.5));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(7, 7.5 + i * 3), QPointF(i % 2 ? 13 : 17, 7.5 + i * 3));
    p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1.5));
    // This short stroke from x 14 to 17 lies just above the last line (y 19.5, i = 4) and overlaps
    // its right end.
    p.drawLine(QPointF(14, 19), QPointF(17, 19));
}

void drawCategories(QPainter& p)
{
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    // The trunk runs from y 8 to 19.5. Its branches at y 13.5 and 19.5 reach x 11, just short of
    // where the two lower folders start at x 11.5.
    p.drawLine(QPointF(6.5, 8), QPointF(6.5, 19.5));
    p.drawLine(QPointF(6.5, 13.5), QPointF(11, 13.5));
    p.drawLine(QPointF(6.5, 19.5), QPointF(11, 19.5));
    // Folder shape relative to (x, y), 10 wide: a raised tab 4 wide along y+1, a slope down to
    // y+2.5, then the body down to y+8.
    const auto folder = [&p](qreal x, qreal y, const QColor& c) {
        p.setBrush(c);
        p.setPen(QPen(c.darker(150), 1));
        QPainterPath path;
        path.moveTo(x, y + 1);
        path.lineTo(x + 4, y + 1);
        path.lineTo(x + 5, y + 2.5);
        path.lineTo(x + 10, y + 2.5);
        path.lineTo(x + 10, y + 8);
        path.lineTo(x, y + 8);
        path.closeSubpath();
        p.drawPath(path);
    };
    // The branch heights fall inside the lower folders: y 13.5 lies within 10.5..17.5 and y 19.5
    // within 16.5..23.5.
    folder(2.5, 0.5, QColor(0xf2, 0xc2, 0x4b));
    folder(11.5, 9.5, QColor(0x7f, 0xb2, 0xe5));
    folder(11.5, 15.5, QColor(0x8c, 0xc6, 0x6a));
}

void drawPayees(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9a, 0xa7, 0xb8));
    // The rear figure is drawn first so that the front one covers it. In drawPie, 0 to 180*16
    // sixteenths of a degree is the upper half of the ellipse, which forms the shoulders.
    p.drawEllipse(QRectF(13, 4, 7, 7));
    p.drawPie(QRectF(10, 12, 13, 14), 0, 180 * 16);
    p.setBrush(QColor(0x2e, 0x6d, 0xb4));
    p.drawEllipse(QRectF(5, 3, 9, 9));
    p.drawPie(QRectF(1, 13, 17, 16), 0, 180 * 16);
}

void drawEvaluation(QPainter& p)
{
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1));
    p.drawLine(QPointF(2.5, 2), QPointF(2.5, 21.5));
    p.drawLine(QPointF(2.5, 21.5), QPointF(22, 21.5));
    const QColor colors[] = {QColor(0x2e, 0x6d, 0xb4), QColor(0xe0, 0x8a, 0x1e), QColor(0x4c, 0xa3, 0x4c),
                             QColor(0xc0, 0x39, 0x2b)};
    // Bar i starts at x 4.5 + 4.5i, is 3.5 wide and ends at y 21, just above the axis at 21.5. For
    // example, i = 1 gives x 9 and height 15, so it runs from y 6 to 21.
    const int heights[] = {9, 15, 6, 12};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(colors[i].darker(130), 1));
        p.setBrush(colors[i]);
        p.drawRect(QRectF(4.5 + i * 4.5, 21 - heights[i], 3.5, heights[i]));
    }
}

const QColor kGreenDisc(0x1f, 0x8a, 0x3b);

// A written page with a disc in its corner, for the report, expense and income icons.
void drawPageWithDisc(QPainter& p, const QColor& disc = kGreenDisc)
{
    drawPage(p, QRectF(3.5, 1.5, 15, 19));
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(6, 6.5 + i * 3), QPointF(15, 6.5 + i * 3));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    // The disc covers x and y 11..23 and overlaps the page's lower right, since the page ends at
    // 18.5 and 20.5.
    p.drawEllipse(QRectF(11, 11, 12, 12));
}

void drawReport(QPainter& p)
{
    drawPageWithDisc(p);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The symbol is centred in the same rectangle as the disc.
    p.drawText(QRectF(11, 11, 12, 12), Qt::AlignCenter, QStringLiteral("€"));
}

// A receipt with a red minus: money going out.
void drawExpense(QPainter& p)
{
    drawPageWithDisc(p, QColor(0xc0, 0x20, 0x20));
    p.setPen(QPen(Qt::white, 2));
    // Both signs are centred on the disc's middle (17, 17), with 7-unit strokes from 13.5 to 20.5.
    p.drawLine(QPointF(13.5, 17), QPointF(20.5, 17));
}

// A receipt with a green plus: money coming in.
void drawIncome(QPainter& p)
{
    drawPageWithDisc(p);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(17, 13.5), QPointF(17, 20.5));
    p.drawLine(QPointF(13.5, 17), QPointF(20.5, 17));
}

} // namespace

QIcon toolbarIcon(Toolbar which)
{
    // Every draw function assumes this 24-unit grid, with one unit per pixel here.
    QPixmap pm = canvas(24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case Toolbar::Bookings: drawBookings(p); break;
    case Toolbar::Categories: drawCategories(p); break;
    case Toolbar::Payees: drawPayees(p); break;
    case Toolbar::Evaluation: drawEvaluation(p); break;
    case Toolbar::Report: drawReport(p); break;
    case Toolbar::Expense: drawExpense(p); break;
    case Toolbar::Income: drawIncome(p); break;
    }
    // The painter is ended before the pixmap is copied into the icon, so the icon gets the
    // finished picture.
    p.end();
    return QIcon(pm);
}

QPixmap attachmentMark()
{
    QPixmap pm = canvas(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Round caps and joins keep the thin wire's ends and bends smooth at 16 pixels.
    p.setPen(QPen(QColor(0x50, 0x50, 0x60), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath clip;
    clip.moveTo(10, 5);
    clip.lineTo(10, 12);
    // One stroke from the inner end: down to y 12, a U-turn of radius 2 at the bottom, up to 3.5,
    // a turn over the top to x 12, down to 11.5 and a wide turn under everything back up to (4,
    // 5). A negative sweep in arcTo runs clockwise on screen, so each bottom turn passes
    // underneath.
    clip.arcTo(QRectF(6, 10, 4, 4), 0, -180);
    clip.lineTo(6, 3.5);
    clip.arcTo(QRectF(6, 1.5, 6, 4), 180, -180);
    clip.lineTo(12, 11.5);
    clip.arcTo(QRectF(4, 8, 8, 7), 0, -180);
    clip.lineTo(4, 5);
    p.drawPath(clip);
    return pm;
}

QImage programImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on the toolbar's 24-pixel grid, scaled: the menu shows what the toolbar shows.
    p.scale(size / 24.0, size / 24.0);
    drawBookings(p);
    return image;
}

QIcon programIcon()
{
    // The 24-pixel toolbar picture plus six scaled sizes; QIcon picks the nearest size when asked
    // for one.
    QIcon icon = toolbarIcon(Toolbar::Bookings);
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(programImage(size)));
    return icon;
}

QPixmap tickBox(bool ticked)
{
    QPixmap pm = canvas(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(Qt::white);
    // A 12-unit box, offset by half a unit so that its 1-unit border is sharp; the tick is drawn
    // inside it.
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    if (ticked) {
        p.setPen(QPen(QColor(0x1f, 0x8a, 0x3b), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4, 7.5), QPointF(6.5, 10.5), QPointF(11.5, 4)}));
    }
    return pm;
}

} // namespace icons
