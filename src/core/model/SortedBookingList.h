// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Booking.h"
#include "core/storage/TableFile.h"

#include <QString>

#include <vector>

// The sorted booking list: one entry per booking row, ascending by the key of the sort field
// (German collation, upper-cased texts); among equal keys the later table row comes first.
// The grid shows it top-down when downSort is true, bottom-up otherwise.
class SortedBookingList
{
public:
    QString sortField = fields::date;
    bool downSort = true;

    // Rebuilds the list from all rows with keys of the given field (also sets sortField).
    void sortBy(const TableFile& table, const QString& field);
    // Adds one row that is not in the list at the place a rebuild would give it: after smaller
    // keys and, among equal keys, after the later rows. Returns its list position.
    int insertRow(const TableFile& table, int row);
    // Takes a row out of the list and returns the position it had (-1 when it is not in it).
    int takeRow(int row);
    // After table row `row` was removed: takes it out and moves the rows behind it up by one.
    void removeTableRow(int row);
    void clear();

    // True while the list is the one a rebuild from this table would give: after a rebuild and
    // the row-wise changes above, for the field it was built by. A list by Bestand never is,
    // since every calculation changes the balances; nor is one after markTableChanged().
    bool matchesTable(const TableFile& table) const;
    // Values the list is sorted by may have changed in the table.
    void markTableChanged() { m_matches = false; }

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Booking row of list position pos.
    int rowAt(int pos) const { return m_rows[size_t(pos)]; }
    // List position shown in grid row r (the display direction).
    int positionOfGridRow(int gridRow) const { return downSort ? gridRow : count() - 1 - gridRow; }
    int rowOfGridRow(int gridRow) const { return rowAt(positionOfGridRow(gridRow)); }
    // First grid row, from the top, that shows the booking row; -1 when none.
    int gridRowOfRow(int row) const;

    // The key of a row for a field, as the list compares it (before upper-casing).
    static QString keyFor(const TableFile& table, const QString& field, int row);

private:
    // Booking rows in list order. Keys are not kept: a rebuild computes them once, and an
    // insertion recomputes the few it compares with.
    std::vector<int> m_rows;
    bool m_matches = false;
    QString m_builtBy; // the field of the last rebuild
};
