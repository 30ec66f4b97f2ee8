// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/ListPageLayout.h"

#include "core/storage/TextFiles.h"
#include "print/PageCanvas.h"

#include <QColor>

QString printStamp(const QDateTime& now)
{
    // The time keeps hours and minutes only: "hh:mm:ss" is cut to its first five characters.
    return QStringLiteral("Ausdruck vom ") + now.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ")
        + now.time().toString(QStringLiteral("hh:mm:ss")).left(5);
}

int ListPageLayout::rowsPerPage(int printableHeightMm)
{
    // Converts mm to 0.1 mm and then removes 900 units for the frame. For example, 190 mm gives
    // (1900 - 900) / 38 = 26.
    return std::max(0, (printableHeightMm * 10 - 200 - 700) / kLineHeight);
}

ListPageLayout::ListPageLayout(const QString& names, const QString& widths, int leftAlignedColumns)
    : m_leftAligned(leftAlignedColumns)
{
    // The names decide the column count; a missing width field gives a width of 0.
    const int count = countFields(QLatin1Char('@'), names);
    for (int i = 1; i <= count; ++i) {
        m_names << nthField(QLatin1Char('@'), names, i);
        m_widths << nthField(QLatin1Char('@'), widths, i).toInt();
    }
}

void ListPageLayout::drawRule(PageCanvas& canvas, int y) const
{
    canvas.drawLine(kLeft, y, rightEdge(), y);
}

void ListPageLayout::drawFrame(PageCanvas& canvas, int page, const QString& title) const
{
    const int bottom = bottomRule();
    canvas.setFontHeight(kTitleHeight);
    canvas.drawText(kLeft, 100, title);
    drawRule(canvas, 140);

    canvas.setFontHeight(kLineHeight);
    int x = kLeft;
    for (int i = 0; i < m_names.size(); ++i) {
        // The header text sits between the rules at 140 and 216.
        canvas.drawText(x + 3, 178, m_names.at(i));
        canvas.drawLine(x, 140, x, bottom);
        // Widths are in mm and coordinates in 0.1 mm.
        x += m_widths.at(i) * 10;
    }
    canvas.drawLine(rightEdge(), 140, rightEdge(), bottom);
    drawRule(canvas, 216);
    drawRule(canvas, bottom);
    // The footer sits 2 mm below the bottom rule.
    canvas.drawText(kLeft, m_geometry.printableHeight * 10 - 80, QStringLiteral("Seite %1").arg(page));
}

void ListPageLayout::drawRow(PageCanvas& canvas, int y, const QStringList& cells) const
{
    int x = kLeft;
    for (int i = 0; i < m_names.size(); ++i) {
        // Leaves 3 units of padding on each side of the cell.
        const int width = m_widths.at(i) * 10 - 6;
        // A missing cell counts as empty text.
        const QString text = cutTextToWidth(cells.value(i), width, canvas);
        if (i < m_leftAligned)
            canvas.drawText(x + 3, y, text);
        else
            canvas.drawTextRight(x + 3, y, width, text);
        x += m_widths.at(i) * 10;
    }
}
