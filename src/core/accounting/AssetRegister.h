// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/Depreciation.h"
#include "core/accounting/EuerReport.h"
#include "core/storage/TableFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The asset register (Anlagenverzeichnis): the depreciation of every asset over its whole
// useful life and the dissolution of the pools of low-value assets over five years, worked out
// from the bookings on the AfA lines and the Sammelposten line (Depreciation.h). All amounts are
// whole cents.
namespace assets {

// Markers of assets that get no depreciation.
extern const QString kBadAmount; // "Betrag ungültig"
extern const QString kBadLife; // "Nutzungsdauer ungültig"

// One evaluation row on an AfA line, or a pool booking whose amount is not a number.
struct Asset
{
    int bookingRow = -1;
    int splitId = 0;
    QDate date;
    QString beleg;
    QString text;
    int line = 0; // index of the first EÜR field the row counts on (an AfA field or the pool)
    quint64 afaLines = 0; // bit i: the row counts on the AfA field with index i
    qint64 cost = 0; // cents
    int life = 0;
    QString marker; // empty, kBadAmount or kBadLife
};

struct Pool
{
    int year = 0;
    qint64 cost = 0; // cents
};

// Everything the register is built from, for every year.
struct Register
{
    QList<Asset> assets; // in date order, equal dates in the order of the evaluation rows
    QList<Pool> pools; // in year order
};

// Collects the assets and pools of a ledger: evaluation rows with a non-empty Aus whose EUER
// text, after the older names, contains the description of an AfA line or of the Sammelposten
// line. A date of such a row that cannot be read throws ConvertError.
Register collect(const TableFile& table);

enum Column {
    Datum,
    Beleg,
    Buchungstext,
    EuerZeile,
    Anschaffungskosten,
    Nutzungsdauer,
    BuchwertAnfang,
    AfaImJahr,
    BuchwertEnde,
    ColumnCount
};
// "Datum", "Beleg", "Buchungstext", "EÜR-Zeile", "Anschaffungskosten", "Nutzungsdauer",
// "Buchwert 01.01.", "AfA im Jahr", "Buchwert 31.12."
const QStringList& columnTitles();

// One row of the register of a year.
struct Row
{
    int bookingRow = -1; // -1 for a pool and the total
    int splitId = 0;
    QString marker;
    bool figures = false; // cost, book values and depreciation are known
    QStringList cells; // ColumnCount texts, amounts as "1234,56"
    qint64 cost = 0, startValue = 0, depreciation = 0, endValue = 0;
};

struct YearRegister
{
    int year = 0;
    Method method = kDefaultMethod;
    QList<Row> rows; // assets, then pools
    Row total; // "Summe": the rows with figures added up
};

// The register of one year: every asset and pool listed in it.
YearRegister registerFor(const Register& reg, int year, Method method);
// The same for a ledger and a calculation year text (empty: today's year). Throws ConvertError
// for a year text or an asset date that cannot be read.
YearRegister registerFor(const TableFile& table, const QString& yearText, const QDate& today, Method method);

// Depreciation in a year of what was acquired before it, per EÜR field (by field index; -1
// where no such asset of the field is listed with figures in that year), and the dissolution in
// that year of the pools of earlier years.
struct YearDepreciation
{
    QList<qint64> afa;
    qint64 pools = 0;
};
YearDepreciation depreciationOfEarlierYears(const Register& reg, int year, Method method);

// The EÜR report with the depreciation of earlier years' acquisitions added: the AfA column of
// the AfA lines and the pool line add the register's figures of the year for the assets and
// pools of earlier years to the report's own; everything else is the plain report.
void showReportAllYears(report::ReportData& data, const TableFile& table, const QString& yearText, const QDate& today,
                        Method method, bool smallBusiness = false);

// A cell as the window and the printout show it: amounts with thousands points ("1.234,56").
QString shownCell(const Row& row, int column);

} // namespace assets
