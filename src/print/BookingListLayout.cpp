// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/BookingListLayout.h"

#include "core/model/Booking.h"
#include "core/model/SortedBookingList.h"
#include "core/base/Numbers.h"
#include "print/PageCanvas.h"
#include "core/storage/TableFile.h"

#include <array>
#include <vector>

namespace {

// Nine columns, whose widths add up to 257 mm. The five text columns are left-aligned and the
// amount columns right-aligned.
const char kNames[] = "Beleg@Datum@Buchungstext@Kategorie@Empfaenger@Aus@Netto@MWSt@Bestand";
const char kWidths[] = "10@20@60@50@50@16@16@16@19";
// A ledger with income prints Ein left of Aus; the text columns give up its width.
const char kIncomeNames[] = "Beleg@Datum@Buchungstext@Kategorie@Empfaenger@Ein@Aus@Netto@MWSt@Bestand";
// These widths also add up to 257 mm, so the frame is as wide as the one without income.
const char kIncomeWidths[] = "10@20@56@45@43@16@16@16@16@19";
// The column count of the income variant; it sizes the fixed arrays in drawPage.
constexpr int kMaxColumns = 10;

bool hasIncome(const TableFile& table)
{
    // Whether the table has an income field chooses between the two column sets, both here and in
    // drawPage.
    return table.fieldRef(fields::income).isValid();
}

} // namespace

BookingListLayout::BookingListLayout(const TableFile& table, const SortedBookingList& list, const QDate& from,
                                       const QDate& to, const QDateTime& now)
    : ListPageLayout(QString::fromLatin1(hasIncome(table) ? kIncomeNames : kNames),
                     QString::fromLatin1(hasIncome(table) ? kIncomeWidths : kWidths), 5)
    , m_table(table)
    , m_list(list)
    , m_from(from)
    , m_to(to)
    , m_stamp(printStamp(now))
{
    m_pageStarts = {1};
}

QString BookingListLayout::documentName() const
{
    return QStringLiteral("Buchungsliste %1").arg(m_from.year());
}

int BookingListLayout::listPosition(int entry) const
{
    // Turns an entry (from 1, in display order) into a 0-based position in m_list. With downSort,
    // entry 1 is position 0. Otherwise the order is reversed: with 5 bookings, entry 1 is position
    // 4.
    return m_list.downSort ? entry - 1 : m_list.count() - entry;
}

void BookingListLayout::paginate(const PageGeometry& geometry)
{
    // Bookings outside the period take no row slot: printing one year of a long ledger gives
    // the pages of that year, not hundreds of empty frames.
    std::vector<int> printed;
    const TableFile::FieldRef datum = m_table.fieldRef(fields::date);
    const int count = m_list.count();
    for (int entry = 1; entry <= count; ++entry) {
        const int row = m_list.rowAt(listPosition(entry));
        const QByteArrayView text = m_table.valueView(datum, row);
        QDate date;
        // The fast byte parse is tried first; only if it fails does the string parse run, and that
        // one throws.
        if (!dates::bytes::tryParse(text, date))
            date = dates::parse(QString::fromUtf8(text)); // throws the conversion error
        // Both ends of the period are inclusive.
        if (date >= m_from && date <= m_to)
            printed.push_back(entry);
    }

    // Members change only after the whole loop has succeeded, so a thrown ConvertError leaves the
    // earlier pagination as it was.
    m_geometry = geometry;
    m_printed = std::move(printed);
    // For example, a printable height of 190 mm gives (1900 - 900) / 38 = 26 rows.
    m_rows = std::max(1, rowsPerPage(geometry.printableHeight));
    m_pageStarts.clear();
    // Pages start at entry numbers, not at indices. If the printed entries are 3, 4, 7 and so on,
    // page 1 starts at entry 3.
    for (size_t i = 0; i < m_printed.size(); i += size_t(m_rows))
        m_pageStarts.push_back(m_printed[i]);
    if (m_pageStarts.empty())
        m_pageStarts.push_back(1);
}

void BookingListLayout::drawPage(PageCanvas& canvas, int page) const
{
    drawFrame(canvas, page, QStringLiteral("Buchungsliste, ") + m_stamp);

    // The order must match the header texts. The income field goes between payee and expense, just
    // as "Ein" does in kIncomeNames.
    std::vector<const char*> fieldNames{fields::receipt, fields::date, fields::text, fields::category, fields::payee};
    if (hasIncome(m_table))
        fieldNames.push_back(fields::income);
    fieldNames.insert(fieldNames.end(), {fields::expense, fields::net, fields::vat, fields::balance});
    const int columns = int(fieldNames.size());
    std::array<TableFile::FieldRef, kMaxColumns> fields;
    for (int i = 0; i < columns; ++i)
        fields[size_t(i)] = m_table.fieldRef(QString::fromLatin1(fieldNames[size_t(i)]));

    // A page's rows are slots in m_printed, found by the same step size paginate used.
    const size_t first = size_t(page - 1) * size_t(m_rows);
    const size_t end = std::min(m_printed.size(), first + size_t(m_rows));
    int y = kFirstRowY;
    QStringList cells;
    std::array<QByteArrayView, kMaxColumns> views;
    for (size_t i = first; i < end; ++i) {
        const int row = m_list.rowAt(listPosition(m_printed[i]));
        // Fetches the raw values of all the row's columns in one call.
        m_table.lineValueViews(m_table.rows.at(row), fields.data(), columns, views.data());
        cells.clear();
        for (int c = 0; c < columns; ++c)
            cells << QString::fromUtf8(views[size_t(c)]);
        drawRow(canvas, y, cells);
        y += kLineHeight;
        // A rule separates printed rows; none below the last one of the printout.
        if (i + 1 < m_printed.size())
            drawRule(canvas, y + 2);
        y += kLineHeight / 2;
    }
}
