// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/ListPageLayout.h"

#include <QDate>

class SortedBookingList;
class TableFile;

// The booking list: every booking dated within the print period (both ends inclusive), in the
// grid's display order, one row each, landscape.
class BookingListLayout : public ListPageLayout
{
public:
    // The table and the list must outlive the layout and stay unchanged while it is used.
    BookingListLayout(const TableFile& table, const SortedBookingList& list, const QDate& from, const QDate& to,
                       const QDateTime& now);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString documentName() const override;
    // Throws ConvertError for the first booking whose date cannot be read.
    void paginate(const PageGeometry& geometry) override;
    void drawPage(PageCanvas& canvas, int page) const override;

    // Entries (from 1, display order) that are printed, in order.
    const std::vector<int>& printedEntries() const { return m_printed; }

private:
    const TableFile& m_table;
    const SortedBookingList& m_list;
    QDate m_from;
    QDate m_to;
    QString m_stamp;
    std::vector<int> m_printed;
    int m_rows = 0;

    int listPosition(int entry) const;
};
