// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/Depreciation.h"

#include "core/base/Numbers.h"

#include <algorithm>

namespace assets {

namespace {

    __extension__ typedef __int128 Wide; // products of cents and months or years

    const QString kMonthlyName = QStringLiteral("Monatsgenau");
    const QString kHalfYearName = QStringLiteral("Halbjahresregel");

    // n / d rounded to the nearest whole number, halves up (n >= 0, d > 0).
    qint64 roundedQuotient(Wide n, Wide d)
    {
        // Adding d before halving rounds halves up: for 250 / 100 this gives (500 + 100) / 200 =
        // 3.
        return qint64((2 * n + d) / (2 * d));
    }

} // namespace

QString methodName(Method method)
{
    return method == Method::HalfYear ? kHalfYearName : kMonthlyName;
}

Method methodFromName(const QString& name)
{
    if (name == kMonthlyName)
        return Method::Monthly;
    if (name == kHalfYearName)
        return Method::HalfYear;
    return kDefaultMethod;
}

QString methodCaption(Method method)
{
    return method == Method::HalfYear ? QStringLiteral("Halbjahresregel vor %1").arg(kMonthlyFrom) : kMonthlyName;
}

qint64 Schedule::depreciatedThrough(int year) const
{
    const qint64 k = qint64(year) - startYear;
    if (k < 0)
        return 0;
    // The last year returns the whole cost, so every rounding difference lands there; with years 5
    // that is startYear + 4.
    if (k >= years - 1)
        return cost;
    const qint64 magnitude = cost < 0 ? -cost : cost;
    // Summed in Wide so that k times annual cannot overflow, and capped at the magnitude because
    // rounded-up amounts can reach the cost before the last year.
    const qint64 done = std::min<Wide>(magnitude, Wide(first) + Wide(k) * annual);
    return cost < 0 ? -done : done;
}

bool Schedule::listedIn(int year) const
{
    if (year < startYear)
        return false;
    if (year == startYear)
        return true;
    // After its first year an asset stays listed only while the end of the previous year left
    // something undepreciated.
    return depreciatedThrough(year - 1) != cost;
}

Schedule scheduleOf(qint64 cost, int life, const QDate& acquired, Method method)
{
    Schedule s;
    s.cost = cost;
    s.startYear = acquired.year();
    const Wide magnitude = cost < 0 ? -Wide(cost) : Wide(cost);
    s.annual = roundedQuotient(magnitude, life);
    if (method == Method::Monthly || acquired.year() >= kMonthlyFrom) {
        // The month of acquisition counts fully: March gives 10 months, so first is 10/12 of a
        // year's amount and an extra year takes the rest; January gives 12 and no extra year.
        const int months = 13 - acquired.month();
        s.first = roundedQuotient(magnitude * months, Wide(12) * life);
        s.years = months == 12 ? life : qint64(life) + 1;
    } else if (acquired.month() < 7) {
        s.first = s.annual;
        s.years = life;
    } else {
        // Acquired from July: half a year's amount first, then one year more than the useful life.
        s.first = roundedQuotient(magnitude, Wide(2) * life);
        s.years = qint64(life) + 1;
    }
    return s;
}

Schedule poolSchedule(qint64 cost, int year)
{
    Schedule s;
    s.cost = cost;
    s.startYear = year;
    s.annual = roundedQuotient(cost < 0 ? -Wide(cost) : Wide(cost), 5);
    s.first = s.annual;
    s.years = 5;
    return s;
}

} // namespace assets
