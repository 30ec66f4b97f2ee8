// SPDX-License-Identifier: GPL-3.0-or-later
// Acquisitions with their depreciation worked out by hand, year by year, for the tests that check
// that the EÜR report, the asset register and the command line give the same figures.
#pragma once

#include "support/LedgerBuilder.h"
#include "core/accounting/Depreciation.h"

#include <QList>
#include <QString>
#include <QStringList>

// One acquisition and the depreciation expected for it: the ledger holding it, the chosen method,
// the report row where the amounts appear, and the figures year by year from firstYear.
struct DepreciationCase
{
    const char* name;
    TableFile table;
    assets::Method method;
    int row; // the report row of the line: 6, 7, 8 for the AfA lines, 12 for the pool
    int firstYear;
    QStringList amounts; // depreciation from firstYear on, one per year, to the last cent
};

namespace depreciation_cases {

// Category names as a booking's EUER field carries them. The cases pair each with its report row:
// immovable 6, intangible 7, movable 8 and pool 12.
inline const QString kImmovable = QStringLiteral("AfA unbewegl. Wirtschaftsgüter");
inline const QString kIntangible = QStringLiteral("AfA immater. Wirtschaftsgüter");
inline const QString kMovable = QStringLiteral("AfA bewegl. Wirtschaftsgüter");
inline const QString kPool = QStringLiteral("Auflösung Sammelposten § 6 A 2a EStG");

// Bookings written as "Datum|EUER|Aus|Netto|AfA".
inline TableFile bookings(const QStringList& lines)
{
    // Each line is split at the bars, and the first five values fill their fields in turn. A
    // missing part gives an empty value, as in the pool lines with no AfA. Beleg and ID count from
    // 1 in line order, and the text is "Anlage n".
    TableFile table = ledgerOf({});
    const QStringList fields{"Datum", "EUER", "Aus", "Netto", "AfA", "Beleg", "Buchungstext", "ID"};
    int id = 0;
    for (const QString& b : lines) {
        const QStringList v = b.split(u'|');
        QString line;
        for (int i = 0; i < 5; ++i)
            table.appendValue(line, fields[i], v.value(i));
        ++id;
        table.appendValue(line, QStringLiteral("Beleg"), QString::number(id));
        table.appendValue(line, QStringLiteral("Buchungstext"), QStringLiteral("Anlage %1").arg(id));
        table.appendValue(line, QStringLiteral("ID"), QString::number(id));
        // The row is built field by field and appended only once it is complete.
        table.appendRow(line);
    }
    return table;
}

// A printer of 800,00 over four years as the second part of a split booking of 01.09.2011.
inline TableFile splitPart()
{
    // Only the Drucker part names a depreciation line: movable, over four years. 800,00 / 4 is
    // 200,00 a year, and September to December are four twelfths, 66,67.
    return ledgerOf({{{"Beleg", "1"}, {"Datum", "01.09.2011"}, {"Kategorie", "Splittbuchung"},
                      {"Buchungstext", "Einkauf"}, {"Aus", "1071,00"}, {"Netto", "900,00"}, {"MWSt", "171,00"},
                      {"EUER", "Splitt"}, {"ID", "1"},
                      {"Splittbuchung",
                       partsOf({{"Papier", "Büro", "119,00", "100,00", "19,00", "19",
                                 "Übrige unbeschränkt abziehbare Betriebsausgaben", ""},
                                {"Drucker", "EDV", "952,00", "800,00", "152,00", "19", kMovable, "4"}})}}});
}

inline QList<DepreciationCase> all()
{
    using assets::Method;
    // The half-year cases show that this method changes the figures only for acquisitions before
    // 2004. From 2004 on they come out the same as by months.
    const Method monthly = Method::Monthly;
    const Method half = Method::HalfYear;
    // The laptop suffix is movable, 1428,00 paid, 1200,00 net, three years, and a date in front
    // makes it one booking line. From 15.03.2011, March to December are ten twelfths of 400,00,
    // which is 333,33, and the fourth year takes 1200,00 − 333,33 − 800,00 = 66,67.
    const QString laptop = QStringLiteral("|") + kMovable + QStringLiteral("|1428,00|1200,00|3");
    // From June, seven twelfths are 233,33, which leaves 166,67 for the fourth year. The pools of
    // 600,00 and 400,00 in 2011 add up to 1000,00, and a fifth of that is 200,00 each year
    // whatever the month.
    return {
        // 1200,00 over three years is 400,00 a year, 33,33 a month.
        {"by months from March: ten twelfths, the rest in year four", bookings({"15.03.2011" + laptop}), monthly, 8,
         2011, {"333,33", "400,00", "400,00", "66,67"}},
        {"the half-year rule leaves acquisitions from 2004 on by months", bookings({"15.03.2011" + laptop}), half, 8,
         2011, {"333,33", "400,00", "400,00", "66,67"}},
        {"June counts fully: seven twelfths", bookings({"30.06.2011" + laptop}), monthly, 8, 2011,
         {"233,33", "400,00", "400,00", "166,67"}},
        {"July: six twelfths, as the half-year rule had it", bookings({"01.07.2011" + laptop}), half, 8, 2011,
         {"200,00", "400,00", "400,00", "200,00"}},
        {"December: one twelfth", bookings({"31.12.2011" + laptop}), monthly, 8, 2011,
         {"33,33", "400,00", "400,00", "366,67"}},
        {"January: a whole year, no fourth year", bookings({"02.01.2011" + laptop}), monthly, 8, 2011,
         {"400,00", "400,00", "400,00"}},
        {"before 2004, half-year rule: first half-year a whole year", bookings({"15.03.2003" + laptop}), half, 8,
         2003, {"400,00", "400,00", "400,00"}},
        {"before 2004, half-year rule: second half-year half a year", bookings({"31.12.2003" + laptop}), half, 8,
         2003, {"200,00", "400,00", "400,00", "200,00"}},
        {"before 2004 by months", bookings({"01.10.2003" + laptop}), monthly, 8, 2003,
         {"100,00", "400,00", "400,00", "300,00"}},
        {"October 2004 by months although the half-year rule is chosen", bookings({"01.10.2004" + laptop}), half, 8,
         2004, {"100,00", "400,00", "400,00", "300,00"}},
        // 1000,00 / 3 * 11 / 12 = 305,555...
        {"each year rounded, the last takes the remainder",
         bookings({"10.02.2011|" + kIntangible + "|1190,00|1000,00|3"}), monthly, 7, 2011,
         {"305,56", "333,33", "333,33", "27,78"}},
        {"empty useful life means three years: eight twelfths of 300,00",
         bookings({"05.05.2011|" + kImmovable + "|900,00|900,00|"}), monthly, 6, 2011,
         {"200,00", "300,00", "300,00", "100,00"}},
        {"one year of useful life from April", bookings({"01.04.2011|" + kIntangible + "|1000,00|1000,00|1"}),
         monthly, 7, 2011, {"750,00", "250,00"}},
        // 0,15 over ten years: 0,02 a year, 11/120 of 0,15 is 0,01.
        {"rounded-up years end early instead of going below zero",
         bookings({"10.02.2011|" + kMovable + "|0,15|0,15|10"}), monthly, 8, 2011,
         {"0,01", "0,02", "0,02", "0,02", "0,02", "0,02", "0,02", "0,02"}},
        {"two pools of a year: a fifth a year, whatever the month",
         bookings({"20.11.2011|" + kPool + "|714,00|600,00|", "03.02.2011|" + kPool + "|476,00|400,00|"}), monthly,
         12, 2011, {"200,00", "200,00", "200,00", "200,00", "200,00"}},
        {"older pool name, the fifth year takes the remainder",
         bookings({"20.11.2003|GWG-Sammelposten (150-1000)|1190,00|1000,01|"}), half, 12, 2003,
         {"200,00", "200,00", "200,00", "200,00", "200,01"}},
        {"a split part: four twelfths of 200,00 from September", splitPart(), monthly, 8, 2011,
         {"66,67", "200,00", "200,00", "200,00", "133,33"}},
    };
}

} // namespace depreciation_cases
