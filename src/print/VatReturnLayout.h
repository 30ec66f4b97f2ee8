// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/VatReturn.h"
#include "print/ListPageLayout.h"

// The figures of the advance VAT return on one portrait page: field code, what it is, amount.
class VatReturnLayout : public ListPageLayout
{
public:
    VatReturnLayout(const vat::Figures& figures, const QDateTime& now);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString documentName() const override;
    void paginate(const PageGeometry& geometry) override;
    void drawPage(PageCanvas& canvas, int page) const override;

    // The printed rows: field code, text, amount.
    const QList<QStringList>& rows() const { return m_rows; }

private:
    vat::Figures m_figures;
    QList<QStringList> m_rows;
    QString m_stamp;
    int m_perPage = 1;
};
