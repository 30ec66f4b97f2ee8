// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/VatReturnLayout.h"

#include "print/PageCanvas.h"

namespace {

const char kNames[] = "Kennzahl@Bezeichnung@Betrag";
const char kWidths[] = "30@110@30";

} // namespace

VatReturnLayout::VatReturnLayout(const vat::Figures& figures, const QDateTime& now)
    : ListPageLayout(QString::fromLatin1(kNames), QString::fromLatin1(kWidths), 2)
    , m_figures(figures)
    , m_stamp(printStamp(now))
{
    // The period is in the title; the rows are the figures.
    const QList<vat::Line> lines = vat::lines(figures);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].label.isEmpty()) // a sentence of its own, as for a small business
            m_rows << QStringList{QString(), lines[i].value, QString()};
        else
            m_rows << QStringList{lines[i].label, lines[i].text, lines[i].value};
    }
    const QString left = vat::unreadableText(figures);
    if (!left.isEmpty())
        m_rows << QStringList{QString(), left, QString()};
    m_pageStarts = {0};
}

QString VatReturnLayout::documentName() const
{
    return QStringLiteral("Umsatzsteuer-Voranmeldung %1").arg(m_figures.period.name());
}

void VatReturnLayout::paginate(const PageGeometry& geometry)
{
    m_geometry = geometry;
    // Every row takes a line and a half, as in the EÜR list.
    m_perPage = std::max(1, (rowsPerPage(geometry.printableHeight) - 1) * 2 / 3);
    m_pageStarts.clear();
    for (int entry = 0; entry < m_rows.size(); entry += m_perPage)
        m_pageStarts.push_back(entry);
    if (m_pageStarts.empty())
        m_pageStarts.push_back(0);
}

void VatReturnLayout::drawPage(PageCanvas& canvas, int page) const
{
    drawFrame(canvas, page,
              QStringLiteral("Umsatzsteuer-Voranmeldung %1, %2").arg(m_figures.period.name(), m_stamp));
    const int first = (page - 1) * m_perPage;
    const int last = std::min(int(m_rows.size()), first + m_perPage);
    int y = kFirstRowY;
    for (int entry = first; entry < last; ++entry) {
        drawRow(canvas, y, m_rows[entry]);
        y += kLineHeight;
        drawRule(canvas, y + 2);
        y += kLineHeight / 2;
    }
}
