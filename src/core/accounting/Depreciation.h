// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

// Straight-line depreciation (AfA) of one asset and the dissolution of a pool of low-value
// assets, in whole cents. The EÜR report, the asset register, its printout and the command line
// all take their figures from here, so that they agree to the cent.
namespace assets {

// The year of acquisition is depreciated by months, the month of acquisition counting fully
// (§ 7 Abs. 1 Satz 4 EStG since 2004). Acquisitions before 2004 fall under the half-year rule of
// their time: a whole year's amount up to 30.06., half of it from 01.07. on. The rule is chosen
// by the year of acquisition; the user may have those older acquisitions go by months as well.
enum class Method {
    Monthly,  // by months, acquisitions before 2004 too
    HalfYear, // the half-year rule for acquisitions before 2004; by months from 2004 on
};

// The first year that goes by months whatever the method.
inline constexpr int kMonthlyFrom = 2004;

// What counts where nobody chose: the rule of the year of acquisition.
inline constexpr Method kDefaultMethod = Method::HalfYear;

// The settings texts "Monatsgenau" and "Halbjahresregel"; any other text, and none, reads as
// kDefaultMethod.
QString methodName(Method method);
Method methodFromName(const QString& name);
// What the register window and its printout show: "Monatsgenau", "Halbjahresregel vor 2004".
QString methodCaption(Method method);

// The amounts of one asset or pool, year by year. Every yearly amount is rounded to the cent
// (halves away from zero) and the last year takes the remainder, so they add up to the cost.
struct Schedule
{
    qint64 cost = 0; // cents
    int startYear = 0; // year of acquisition
    qint64 years = 0; // count of years with depreciation
    qint64 first = 0; // amount of the year of acquisition (magnitude)
    qint64 annual = 0; // amount of each following year (magnitude)

    // Depreciation of the years up to and including that year.
    qint64 depreciatedThrough(int year) const;
    qint64 depreciationIn(int year) const { return depreciatedThrough(year) - depreciatedThrough(year - 1); }
    // Acquired on or before 31.12. of that year and not fully written off before its 01.01.
    bool listedIn(int year) const;
};

// The schedule of an asset of that cost and useful life (1 or more years) acquired on that day.
// A first year shorter than a whole one leaves a rest for the year after the useful life.
Schedule scheduleOf(qint64 cost, int life, const QDate& acquired, Method method);
// A pool: a fifth in its year and in each of the four following years.
Schedule poolSchedule(qint64 cost, int year);

} // namespace assets
