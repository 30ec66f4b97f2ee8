// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PageGeometry.h"

#include <QString>

#include <cmath>

// Paper is 210 by 297 mm, swapped for landscape, and the printable area is the paper less 10 mm.
// That leaves 5 mm on every side, so in landscape right() is 297 - (287 + 5) = 5.
PageGeometry PageGeometry::a4(QPageLayout::Orientation orientation)
{
    PageGeometry g;
    const bool landscape = orientation == QPageLayout::Landscape;
    g.paperWidth = landscape ? 297 : 210;
    g.paperHeight = landscape ? 210 : 297;
    g.left = 5;
    g.top = 5;
    g.printableWidth = g.paperWidth - 10;
    g.printableHeight = g.paperHeight - 10;
    return g;
}

std::optional<PageGeometry> PageGeometry::fromDevice(const QSizeF& paperPixels, const QRectF& printablePixels,
                                                     double dpiX, double dpiY)
{
    // A printer that reports no resolution or no printable area cannot be laid out for: the
    // caller falls back to A4 instead of dividing by zero.
    if (!(dpiX > 0) || !(dpiY > 0) || printablePixels.width() <= 0 || printablePixels.height() <= 0
        || paperPixels.width() <= 0 || paperPixels.height() <= 0)
        return std::nullopt;
    // Millimetres per device pixel are 25.4 divided by the dots per inch. At 600 dpi a paper 4960
    // pixels wide gives 4960 * 25.4 / 600 = 209.97, which rounds to 210 mm.
    const double mmX = 25.4 / dpiX;
    const double mmY = 25.4 / dpiY;
    // Each value is rounded on its own. right() and bottom() are then differences of rounded
    // values, not rounded borders themselves.
    const auto mm = [](double v) { return int(std::lround(v)); };
    PageGeometry g;
    g.paperWidth = mm(paperPixels.width() * mmX);
    g.paperHeight = mm(paperPixels.height() * mmY);
    g.left = mm(printablePixels.left() * mmX);
    g.top = mm(printablePixels.top() * mmY);
    g.printableWidth = mm(printablePixels.width() * mmX);
    g.printableHeight = mm(printablePixels.height() * mmY);
    return g;
}

QString PageGeometry::marginHint() const
{
    // Right and bottom are derived from paper, printable size and left or top, so they reflect the
    // same rounding as those fields.
    return QStringLiteral("Nicht bedruckbar: links: %1 mm, rechts: %2 mm, oben: %3 mm, unten: %4 mm.")
        .arg(left)
        .arg(right())
        .arg(top)
        .arg(bottom());
}
