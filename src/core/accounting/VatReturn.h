// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The figures of the advance VAT return (Umsatzsteuer-Voranmeldung) for a month, a quarter or a
// year, on a cash basis: a booking counts in the period of its date, the date it was paid.
namespace vat {

// A period as the calculation period names it: index 0 the whole year, 1 to 4 the quarters,
// 5 to 16 the months.
struct Period
{
    int year = 0;
    int index = 0;
    QDate first() const;
    QDate last() const;
    QString name() const; // "März 2026", "1. Quartal 2026", "2026"
};

// "2026-03", "2026-Q1" and "2026"; nothing for any other text.
std::optional<Period> monthOf(const QString& text);
std::optional<Period> quarterOf(const QString& text);
std::optional<Period> yearOf(const QString& text);

// The income and expenses of the period, to the cent, and the form's figures made of them.
struct Figures
{
    Period period;
    bool smallBusiness = false;
    qint64 net19 = 0, net7 = 0; // taxable income at 19 and 7 %
    qint64 taxFree = 0;         // income at no rate: tax-free turnover
    qint64 otherNet = 0, otherVat = 0; // income at any other rate, with its VAT as booked
    qint64 inputVat = 0;        // the VAT of the expenses that name a rate
    int unreadable = 0;         // bookings of the period whose amounts cannot be read

    // The tax bases are whole euros, the cents left out as the form wants them; the tax on
    // them is the rate of the whole euros.
    qint64 kz81() const { return net19 / 100; }
    qint64 kz86() const { return net7 / 100; }
    qint64 kz48() const { return taxFree / 100; }
    qint64 vat81Cents() const { return kz81() * 19; }
    qint64 vat86Cents() const { return kz86() * 7; }
    qint64 kz66Cents() const { return inputVat; }
    // The advance payment; below 0 a refund.
    qint64 kz83Cents() const { return vat81Cents() + vat86Cents() + otherVat - inputVat; }
};

// Sums the bookings of the period. Income on the position "Vom Finanzamt erstattete und ggf.
// verrechnete Umsatzsteuer" is no turnover and stays out. ConvertError naming the booking for a
// booking date that cannot be read, as the report stops there; fileRows, for a table loaded
// through rowsFor, gives the booking's row in the file.
Figures compute(const TableFile& table, const Period& period, bool smallBusiness,
                const std::vector<int>* fileRows = nullptr);

// For a load of the ledger that keeps only what compute needs: the bookings of the period and
// those whose date cannot be read. compute gives the same figures on such a table. fileRows,
// when given, receives the row in the file of every row kept.
TableFile::RowFilterMaker rowsFor(const Period& period, std::vector<int>* fileRows = nullptr);

// The figures as label and value, one per line of the printout and the command line
// ("Kz 81", "1000"); a small business gets the one line "Keine Umsatzsteuer (§ 19 UStG)".
struct Line
{
    QString label;
    QString value;
    QString text; // what the line says
};
QList<Line> lines(const Figures& figures);

// The notice for bookings left out; empty when none.
QString unreadableText(const Figures& figures);

} // namespace vat
