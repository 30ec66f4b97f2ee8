// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/EuerListLayout.h"

#include "print/PageCanvas.h"

namespace {

const char kNames[] = "Zeile@EUR-Feld@Betrag@Betrag-AFA@Summe";
const char kWidths[] = "20@90@20@20@20";

} // namespace

EuerListLayout::EuerListLayout(const QList<QStringList>& grid, const QString& yearText, const QDateTime& now,
                               bool withIncome)
    : ListPageLayout(QString::fromLatin1(kNames), QString::fromLatin1(kWidths), 2)
    , m_grid(grid)
    , m_yearText(yearText)
    , m_stamp(printStamp(now))
    , m_year(now.date().year())
    , m_withIncome(withIncome)
{
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    if (ok)
        m_year = year;
    m_pageStarts = {1};
}

QString EuerListLayout::documentName() const
{
    return QStringLiteral("EÜR %1").arg(m_year);
}

void EuerListLayout::paginate(const PageGeometry& geometry)
{
    m_geometry = geometry;
    // The first slot of every page stays free.
    m_rows = std::max(1, rowsPerPage(geometry.printableHeight) - 1);
    // The whole EÜR is longer than the expense list: its rows, a line and a half each, break
    // where the frame ends instead of running past it.
    if (m_withIncome)
        m_rows = std::max(1, (bottomRule() - kFirstRowY - kLineHeight) / (kLineHeight + kLineHeight / 2));
    m_pageStarts.clear();
    for (int entry = 1; entry <= dataRows(); entry += m_rows)
        m_pageStarts.push_back(entry);
    if (m_pageStarts.empty())
        m_pageStarts.push_back(1);
}

void EuerListLayout::drawPage(PageCanvas& canvas, int page) const
{
    drawFrame(canvas, page,
              (m_withIncome ? QStringLiteral("Report EÜR für ") : QStringLiteral("Report EÜR-Betriebsausgaben für "))
                  + m_yearText + QStringLiteral(", ") + m_stamp);
    const int first = (page - 1) * m_rows + 1;
    const int last = std::min(dataRows(), first + m_rows - 1);
    int y = kFirstRowY;
    for (int entry = first; entry <= last; ++entry) {
        QStringList cells = m_grid.at(entry);
        for (QString& cell : cells) {
            if (cell == QLatin1String("0,00"))
                cell = QStringLiteral("-");
        }
        drawRow(canvas, y, cells);
        y += kLineHeight;
        // Every printed EÜR row has a rule below it.
        drawRule(canvas, y + 2);
        y += kLineHeight / 2;
    }
}
