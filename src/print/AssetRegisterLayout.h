// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/AssetRegister.h"
#include "print/ListPageLayout.h"

#include <QList>
#include <QStringList>

// The asset register of a year, landscape, in the frame of the other lists: the window's nine
// columns, one row per asset and pool, and the total as the last row, in bold.
class AssetRegisterLayout : public ListPageLayout
{
public:
    AssetRegisterLayout(const assets::YearRegister& reg, const QDateTime& now);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString documentName() const override;
    void paginate(const PageGeometry& geometry) override;
    void drawPage(PageCanvas& canvas, int page) const override;

private:
    QList<QStringList> m_rows; // as the window shows them, the total last
    int m_year;
    assets::Method m_method;
    QString m_stamp;
    int m_perPage = 1;
};
