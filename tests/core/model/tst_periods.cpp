// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Periods.h"
#include "core/base/Errors.h"

#include <QTest>

using periods::Range;

class TestPeriods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Index 0 is the whole year, 1 to 4 are the quarters and 5 to 16 the months, so the month is
    // index - 4: index 8 is April and index 16 is December. The rows for 2000 and 1900 check the
    // century rule of leap years, because only one of those two Februaries has 29 days.
    void calcPeriod_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("index");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("whole year") << 2011 << 0 << QDate(2011, 1, 1) << QDate(2011, 12, 31);
        QTest::newRow("first quarter") << 2011 << 1 << QDate(2011, 1, 1) << QDate(2011, 3, 31);
        QTest::newRow("second quarter") << 2011 << 2 << QDate(2011, 4, 1) << QDate(2011, 6, 30);
        QTest::newRow("third quarter") << 2011 << 3 << QDate(2011, 7, 1) << QDate(2011, 9, 30);
        QTest::newRow("fourth quarter") << 2011 << 4 << QDate(2011, 10, 1) << QDate(2011, 12, 31);
        QTest::newRow("January") << 2011 << 5 << QDate(2011, 1, 1) << QDate(2011, 1, 31);
        QTest::newRow("February, common year") << 2011 << 6 << QDate(2011, 2, 1) << QDate(2011, 2, 28);
        QTest::newRow("February, leap year") << 2012 << 6 << QDate(2012, 2, 1) << QDate(2012, 2, 29);
        QTest::newRow("February 2000 is a leap month") << 2000 << 6 << QDate(2000, 2, 1) << QDate(2000, 2, 29);
        QTest::newRow("February 1900 is not") << 1900 << 6 << QDate(1900, 2, 1) << QDate(1900, 2, 28);
        QTest::newRow("April has 30 days") << 2011 << 8 << QDate(2011, 4, 1) << QDate(2011, 4, 30);
        QTest::newRow("December") << 2011 << 16 << QDate(2011, 12, 1) << QDate(2011, 12, 31);
    }
    void calcPeriod()
    {
        QFETCH(int, year);
        QFETCH(int, index);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const Range r = periods::calcPeriod(year, index);
        // calcPeriod puts both bounds at midnight, so the end is the start of the period's last
        // day, not the start of the day after it.
        QCOMPARE(r.start, QDateTime(start, QTime(0, 0)));
        QCOMPARE(r.end, QDateTime(end, QTime(0, 0)));
        // Both bounds belong to the period, the days around them do not.
        QVERIFY(r.contains(start));
        QVERIFY(r.contains(end));
        QVERIFY(!r.contains(start.addDays(-1)));
        QVERIFY(!r.contains(end.addDays(1)));
    }

    void periodTexts()
    {
        // The texts follow calcPeriod's index: entry 4 names the fourth quarter, entry 7 the third
        // month, and the 17 entries cover indices 0 to 16.
        const QStringList& t = periods::calcPeriodTexts();
        QCOMPARE(t.size(), 17);
        QCOMPARE(t.at(0), QStringLiteral("Alle Quartale"));
        QCOMPARE(t.at(4), QStringLiteral("4. Quartal"));
        QCOMPARE(t.at(7), QStringLiteral("März"));
        QCOMPARE(t.at(16), QStringLiteral("Dezember"));
        // Only the number of presets is checked here; evaluationPeriod below checks the preset
        // names it accepts.
        QCOMPARE(periods::evaluationPresets().size(), 10);
    }

    // The last day of a quarter lies in that quarter and in the whole year, but not in the next
    // quarter. A period of another year never contains it, even with the same index.
    void quarterEndBelongsToFirstQuarterOnly()
    {
        const QDate d(2011, 3, 31);
        QVERIFY(periods::calcPeriod(2011, 1).contains(d));
        QVERIFY(periods::calcPeriod(2011, 0).contains(d));
        QVERIFY(!periods::calcPeriod(2011, 2).contains(d));
        QVERIFY(!periods::calcPeriod(2012, 1).contains(d));
        QVERIFY(!periods::calcPeriod(2012, 0).contains(d));
    }

    void effectiveYear_data()
    {
        QTest::addColumn<QString>("yearText");
        QTest::addColumn<int>("year");
        // The date passed in fixes the current year at 2026, so the empty-text row does not depend
        // on the clock.
        QTest::newRow("empty text is the current year") << QString() << 2026;
        QTest::newRow("four digits") << QStringLiteral("2011") << 2011;
    }
    void effectiveYear()
    {
        QFETCH(QString, yearText);
        QFETCH(int, year);
        QCOMPARE(periods::effectiveYear(yearText, QDate(2026, 12, 13)), year);
    }

    void effectiveYearOfNonsenseIsAConversionError()
    {
        QVERIFY_THROWS_EXCEPTION(ConvertError, periods::effectiveYear(QStringLiteral("zwanzig"), QDate(2026, 1, 1)));
    }

    void evaluationPeriod_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // One fixed moment serves most rows, so the expected ranges do not depend on the clock;
        // day() builds midnight bounds like the ones calcPeriod returns.
        const QDateTime now(QDate(2011, 5, 17), QTime(14, 30));
        auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
        // The whole span starts on the first day of 1990 and ends exactly one day after now,
        // keeping now's time of day instead of midnight.
        QTest::newRow("whole span ends one day after now")
            << "Ganzer Zeitraum" << now << day(1990, 1, 1) << QDateTime(QDate(2011, 5, 18), QTime(14, 30));
        QTest::newRow("current year") << "Aktuelles Jahr" << now << day(2011, 1, 1) << day(2011, 12, 31);
        QTest::newRow("last year") << "Letztes Jahr" << now << day(2010, 1, 1) << day(2010, 12, 31);
        // 365 days before 31.12.2012 (a leap year) is 01.01.2012, yet last year is 2011.
        QTest::newRow("last year on the last day of a leap year")
            << "Letztes Jahr" << QDateTime(QDate(2012, 12, 31), QTime(9, 0)) << day(2011, 1, 1) << day(2011, 12, 31);
        // Midnight of New Year's Day already belongs to the new year, so last year is the whole
        // year that has just ended.
        QTest::newRow("last year on New Year's Day")
            << "Letztes Jahr" << QDateTime(QDate(2013, 1, 1), QTime(0, 0)) << day(2012, 1, 1) << day(2012, 12, 31);
        QTest::newRow("current month") << "Aktueller Monat" << now << day(2011, 5, 1) << day(2011, 5, 31);
        QTest::newRow("current month, leap February")
            << "Aktueller Monat" << QDateTime(QDate(2012, 2, 10), QTime(8, 0)) << day(2012, 2, 1) << day(2012, 2, 29);
        QTest::newRow("last month") << "Letzter Monat" << now << day(2011, 4, 1) << day(2011, 4, 30);
        // Going back a month from January crosses the year boundary to month 12 of the year
        // before.
        QTest::newRow("last month in January is last December")
            << "Letzter Monat" << QDateTime(QDate(2011, 1, 31), QTime(8, 0)) << day(2010, 12, 1) << day(2010, 12, 31);
        // From the 31st of March, last month is all of February, 29 days in 2012, even though
        // February has no 31st.
        QTest::newRow("last month in March of a leap year")
            << "Letzter Monat" << QDateTime(QDate(2012, 3, 31), QTime(8, 0)) << day(2012, 2, 1) << day(2012, 2, 29);
        // Quarter presets take the year of now, so the first quarter gives January to March of
        // that year even while now is in May.
        QTest::newRow("first quarter") << "1. Quartal" << now << day(2011, 1, 1) << day(2011, 3, 31);
        QTest::newRow("fourth quarter") << "4. Quartal" << now << day(2011, 10, 1) << day(2011, 12, 31);
    }
    void evaluationPeriod()
    {
        QFETCH(QString, preset);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const Range r = periods::evaluationPeriod(preset, now);
        QCOMPARE(r.start, start);
        QCOMPARE(r.end, end);
    }

    // Now is one second past midnight, so the end is one second into the next day. That day is
    // inside the range and the day after it is not; the first day of 1990 is inside and the day
    // before it is not.
    void wholeSpanIncludesTomorrow()
    {
        const QDateTime now(QDate(2011, 5, 17), QTime(0, 0, 1));
        const Range r = periods::evaluationPeriod(QStringLiteral("Ganzer Zeitraum"), now);
        QVERIFY(r.contains(QDate(2011, 5, 18)));
        QVERIFY(!r.contains(QDate(2011, 5, 19)));
        QVERIFY(r.contains(QDate(1990, 1, 1)));
        QVERIFY(!r.contains(QDate(1989, 12, 31)));
    }

    // A free range takes its bounds as day.month.year texts and both bound days are inside. A day
    // that does not exist, the 31st of February, throws ConvertError instead of rolling over.
    void freeRange()
    {
        const QDateTime now(QDate(2011, 5, 17), QTime(12, 0));
        const Range r = periods::evaluationPeriod(QStringLiteral("Zeitraum..."), now, QStringLiteral("15.02.2010"),
                                                  QStringLiteral("03.03.2010"));
        QVERIFY(r.contains(QDate(2010, 2, 15)));
        QVERIFY(r.contains(QDate(2010, 3, 3)));
        QVERIFY(!r.contains(QDate(2010, 3, 4)));
        QVERIFY_THROWS_EXCEPTION(ConvertError, periods::evaluationPeriod(QStringLiteral("Zeitraum..."), now,
                                                                         QStringLiteral("31.02.2010"),
                                                                         QStringLiteral("03.03.2010")));
    }
};

QTEST_GUILESS_MAIN(TestPeriods)
#include "tst_periods.moc"
