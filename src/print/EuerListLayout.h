// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/ListPageLayout.h"

#include <QList>
#include <QStringList>

// The EÜR list: the rows of the report grid as the report page shows them (row 0, the grid's
// title row, is not printed), portrait.
class EuerListLayout : public ListPageLayout
{
public:
    // grid: the report grid's rows of five cells; yearText: the calculation year as chosen
    // (empty before one was chosen, which stands for the year of now).
    // With income the rows are the whole EÜR and the title drops "Betriebsausgaben".
    EuerListLayout(const QList<QStringList>& grid, const QString& yearText, const QDateTime& now,
                   bool withIncome = false);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString documentName() const override;
    void paginate(const PageGeometry& geometry) override;
    void drawPage(PageCanvas& canvas, int page) const override;

private:
    QList<QStringList> m_grid;
    QString m_yearText;
    QString m_stamp;
    int m_year;
    bool m_withIncome = false;
    int m_rows = 1; // data rows per page

    int dataRows() const { return std::max(0, int(m_grid.size()) - 1); }
};
