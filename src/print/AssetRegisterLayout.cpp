// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/AssetRegisterLayout.h"

#include "print/PageCanvas.h"

namespace {

// Column header texts, "@"-separated; they pair by position with kWidths, whose widths in mm add
// up to 260.
const char kNames[] = "Datum@Beleg@Buchungstext@EÜR-Zeile@Anschaffungskosten@Nutzungsdauer@Buchwert 01.01.@"
                      "AfA im Jahr@Buchwert 31.12.";
const char kWidths[] = "20@14@56@20@36@28@30@26@30";

QStringList shownCells(const assets::Row& row)
{
    QStringList cells;
    for (int c = 0; c < assets::ColumnCount; ++c)
        cells << assets::shownCell(row, c);
    return cells;
}

} // namespace

AssetRegisterLayout::AssetRegisterLayout(const assets::YearRegister& reg, const QDateTime& now)
    : ListPageLayout(QString::fromUtf8(kNames), QString::fromLatin1(kWidths), 4)
    , m_year(reg.year)
    , m_method(reg.method)
    , m_stamp(printStamp(now))
{
    for (const assets::Row& row : reg.rows)
        m_rows << shownCells(row);
    // The total goes in last, so it is always the final entry, which drawPage sets in bold and
    // leaves without a rule below it.
    m_rows << shownCells(reg.total);
    // One page until paginate() has run.
    m_pageStarts = { 1 };
}

QString AssetRegisterLayout::documentName() const
{
    return QStringLiteral("Anlagenverzeichnis %1").arg(m_year);
}

void AssetRegisterLayout::paginate(const PageGeometry& geometry)
{
    m_geometry = geometry;
    // A row takes a line and half a line for its rule, down to the bottom rule.
    m_perPage = std::max(1, (bottomRule() - kFirstRowY) / (kLineHeight + kLineHeight / 2));
    m_pageStarts.clear();
    // m_rows always holds at least the total, so there is always at least one page.
    for (int entry = 1; entry <= int(m_rows.size()); entry += m_perPage)
        m_pageStarts.push_back(entry);
}

void AssetRegisterLayout::drawPage(PageCanvas& canvas, int page) const
{
    drawFrame(canvas, page,
        QStringLiteral("Anlagenverzeichnis %1 (%2), %3").arg(m_year).arg(assets::methodCaption(m_method), m_stamp));
    const int count = int(m_rows.size());
    const int first = (page - 1) * m_perPage + 1;
    const int last = std::min(count, first + m_perPage - 1);
    int y = kFirstRowY;
    for (int entry = first; entry <= last; ++entry) {
        // Sets bold for the last entry only and regular for every other one, so each row sets its
        // own weight.
        canvas.setFontHeight(kLineHeight, entry == count);
        drawRow(canvas, y, m_rows.at(entry - 1));
        y += kLineHeight;
        if (entry < count)
            drawRule(canvas, y + 2);
        y += kLineHeight / 2;
    }
    // Back to regular, so that nothing drawn after the rows is bold.
    canvas.setFontHeight(kLineHeight);
}
