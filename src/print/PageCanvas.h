// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPainter;

// A painter seen in units of 0.1 mm from the top-left corner of the printable area. The painter
// itself is never scaled: every coordinate and font size is converted to device pixels, so the
// screen picture, the printer and a PDF get the same layout at their own resolution, with real
// text. Text widths are measured on device-independent metrics, so a cell is cut the same way
// on every device.
class PageCanvas
{
public:
    // devicePerUnit: device pixels per 0.1 mm (a device's dots per inch / 254).
    PageCanvas(QPainter& painter, double devicePerUnit);

    QPainter& painter() { return m_painter; }
    double devicePerUnit() const { return m_scale; }

    // Font "Arial" whose line (ascent and descent) is that many units high.
    void setFontHeight(int units, bool bold = false);
    int fontHeight() const { return m_height; }

    // Width of a text in units with the current font.
    double textWidth(const QString& text) const;
    // Text with its top-left corner at (x, y).
    void drawText(int x, int y, const QString& text);
    // Text right-aligned in the box that starts at x and is width units wide.
    void drawTextRight(int x, int y, int width, const QString& text);
    // A line one unit (0.1 mm) wide, at least one device pixel.
    void drawLine(int x1, int y1, int x2, int y2);
    void fillRect(int x, int y, int width, int height, const QColor& colour);

private:
    QPainter& m_painter;
    double m_scale;
    int m_height = 38;
    bool m_bold = false;
    QFont m_deviceFont;
    QFont m_measureFont;
    QFontMetricsF m_metrics{QFont()};
    double m_ascent = 0; // units
};

// Shortens a text to a width in canvas units: unchanged when it fits, otherwise the longest
// start of it that fits together with "..." (down to nothing), followed by "...".
QString cutTextToWidth(const QString& text, double maxWidth, const PageCanvas& canvas);
