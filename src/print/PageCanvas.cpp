// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PageCanvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Text is measured at this many measuring pixels per unit: large enough that rounding of
// glyph advances does not show, and the same on every device.
constexpr double kMeasureScale = 1.0;

QFont arial()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Line height (ascent + descent) of Arial per pixel of em size.
double lineHeightPerEm()
{
    static const double ratio = [] {
        QFont font = arial();
        font.setPixelSize(1000);
        return QFontMetricsF(font).height() / 1000.0;
    }();
    return ratio;
}

} // namespace

PageCanvas::PageCanvas(QPainter& painter, double devicePerUnit)
    : m_painter(painter)
    , m_scale(devicePerUnit)
{
    setFontHeight(38);
}

void PageCanvas::setFontHeight(int units, bool bold)
{
    m_height = units;
    m_bold = bold;
    const double emUnits = units / lineHeightPerEm();

    m_measureFont = arial();
    m_measureFont.setBold(bold);
    m_measureFont.setPixelSize(std::max(1, int(emUnits * kMeasureScale + 0.5)));
    m_metrics = QFontMetricsF(m_measureFont);
    m_ascent = m_metrics.ascent() / kMeasureScale;

    // Point sizes keep fractions, pixel sizes do not: the device font is given in points for the
    // device's own resolution.
    m_deviceFont = arial();
    m_deviceFont.setBold(bold);
    const QPaintDevice* device = m_painter.device();
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    m_deviceFont.setPointSizeF(std::max(0.1, emUnits * m_scale * 72.0 / dpi));
    m_painter.setFont(m_deviceFont);
}

double PageCanvas::textWidth(const QString& text) const
{
    return m_metrics.horizontalAdvance(text) / kMeasureScale;
}

void PageCanvas::drawText(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    m_painter.setPen(Qt::black);
    m_painter.drawText(QPointF(x * m_scale, (y + m_ascent) * m_scale), text);
}

void PageCanvas::drawTextRight(int x, int y, int width, const QString& text)
{
    if (text.isEmpty())
        return;
    m_painter.setPen(Qt::black);
    const double left = x + width - textWidth(text);
    m_painter.drawText(QPointF(left * m_scale, (y + m_ascent) * m_scale), text);
}

void PageCanvas::drawLine(int x1, int y1, int x2, int y2)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, m_scale));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(x1 * m_scale, y1 * m_scale), QPointF(x2 * m_scale, y2 * m_scale));
}

void PageCanvas::fillRect(int x, int y, int width, int height, const QColor& colour)
{
    m_painter.fillRect(QRectF(x * m_scale, y * m_scale, width * m_scale, height * m_scale), colour);
}

QString cutTextToWidth(const QString& text, double maxWidth, const PageCanvas& canvas)
{
    if (text.isEmpty() || canvas.textWidth(text) <= maxWidth)
        return text;
    const QString dots = QStringLiteral("...");
    // The width of a start of the text grows with its length: search the longest one that
    // fits together with the dots instead of removing one character at a time.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (canvas.textWidth(text.left(mid) + dots) <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    // Never split a surrogate pair.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low) + dots;
}
