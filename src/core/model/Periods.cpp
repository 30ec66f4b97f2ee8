// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Periods.h"

#include "core/base/Errors.h"
#include "core/base/Numbers.h"

namespace periods {

namespace {

// Midnight of the date; every Range end below except case 0's is such a midnight, so contains()
// compares dates only.
QDateTime startOfDay(const QDate& date)
{
    return QDateTime(date, QTime(0, 0));
}

Range dayRange(const QDate& first, const QDate& last)
{
    return Range{startOfDay(first), startOfDay(last)};
}

Range monthRange(int year, int month)
{
    const QDate first(year, month, 1);
    return dayRange(first, QDate(year, month, first.daysInMonth()));
}

// Quarter 1..4 starts in month 3*(quarter-1)+1: quarter 3 gives 7, so 1 July to 30 September.
Range quarterRange(int year, int quarter)
{
    const int firstMonth = 3 * (quarter - 1) + 1;
    // The first day of the quarter's last month, used only for its daysInMonth().
    const QDate last(year, firstMonth + 2, 1);
    return dayRange(QDate(year, firstMonth, 1), QDate(year, firstMonth + 2, last.daysInMonth()));
}

} // namespace

// The order is the index calcPeriod() takes: 0 the whole year, 1..4 the quarters, 5..16 January to
// December.
const QStringList& calcPeriodTexts()
{
    static const QStringList texts{
        QStringLiteral("Alle Quartale"), QStringLiteral("1. Quartal"), QStringLiteral("2. Quartal"),
        QStringLiteral("3. Quartal"),    QStringLiteral("4. Quartal"), QStringLiteral("Januar"),
        QStringLiteral("Februar"),       QStringLiteral("März"),       QStringLiteral("April"),
        QStringLiteral("Mai"),           QStringLiteral("Juni"),       QStringLiteral("Juli"),
        QStringLiteral("August"),        QStringLiteral("September"),  QStringLiteral("Oktober"),
        QStringLiteral("November"),      QStringLiteral("Dezember")};
    return texts;
}

// The position of each preset is the case of evaluationPeriod() that handles it, so reordering
// this list changes which range a preset yields.
const QStringList& evaluationPresets()
{
    static const QStringList presets{
        QStringLiteral("Ganzer Zeitraum"), QStringLiteral("Aktuelles Jahr"), QStringLiteral("Letztes Jahr"),
        QStringLiteral("Aktueller Monat"), QStringLiteral("Letzter Monat"),  QStringLiteral("1. Quartal"),
        QStringLiteral("2. Quartal"),      QStringLiteral("3. Quartal"),     QStringLiteral("4. Quartal"),
        QStringLiteral("Zeitraum...")};
    return presets;
}

int effectiveYear(const QString& yearText, const QDate& today)
{
    // The year is whatever the date parser makes of "01.01." and the text; an empty text
    // leaves the year to the parser, which takes the current one.
    return dates::parse(QStringLiteral("01.01.") + yearText, today.year()).year();
}

bool Range::contains(const QDate& date) const
{
    const QDateTime d = startOfDay(date);
    return start <= d && d <= end;
}

Range calcPeriod(int year, int index)
{
    // Index 0, and any index outside 1..16, falls through to the whole calendar year; index 5
    // gives month 1, January.
    if (index >= 1 && index <= 4)
        return quarterRange(year, index);
    if (index >= 5 && index <= 16)
        return monthRange(year, index - 4);
    return dayRange(QDate(year, 1, 1), QDate(year, 12, 31));
}

Range evaluationPeriod(const QString& preset, const QDateTime& now, const QString& from, const QString& to)
{
    const QDate today = now.date();
    const int year = today.year();
    switch (evaluationPresets().indexOf(preset)) {
    case 0:
        // From 1 January 1990 to one day after now; unlike the other ends, this one keeps now's
        // time of day.
        return Range{startOfDay(QDate(1990, 1, 1)), now.addDays(1)};
    case 1:
        return calcPeriod(year, 0);
    case 2:
        // The calendar year before the current one; counting 365 days back would stay in the
        // current year on 31 December of a leap year.
        return calcPeriod(year - 1, 0);
    case 3:
        return monthRange(year, today.month());
    case 4: {
        // Going back from the first of the month cannot overshoot; in January it lands in December
        // of the previous year.
        const QDate previous = QDate(year, today.month(), 1).addMonths(-1);
        return monthRange(previous.year(), previous.month());
    }
    case 5:
    case 6:
    case 7:
    case 8:
        // Presets 5..8 give quarters 1..4 of the current year.
        return quarterRange(year, evaluationPresets().indexOf(preset) - 4);
    case 9:
        return dayRange(dates::parse(from), dates::parse(to));
    default:
        // Any text not in the list, an empty one included, gives index -1 and ends here.
        throw ConvertError(QStringLiteral("\"%1\" ist kein bekannter Zeitraum").arg(preset));
    }
}

} // namespace periods
