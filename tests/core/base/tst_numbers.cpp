// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QTest>

// Each slot checks the strict readers and their ConvertError messages, the fixed, grouped and
// general formats, the two rounding rules, and the date readers.
class TestNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void strictFloat_data();
    void strictFloat();
    void strictInt_data();
    void strictInt();
    void fixed_data();
    void fixed();
    void general_data();
    void general();
    void roundTo2_data();
    void roundTo2();
    void roundHalfEven();
    void typedAmounts_data();
    void typedAmounts();
    void dates_data();
    void dates();
    void typedDates_data();
    void typedDates();
    void monthYear();
};

void TestNumbers::strictFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal comma") << "119,00" << true << 119.0;
    QTest::newRow("whole number") << "42" << true << 42.0;
    QTest::newRow("minus sign") << "-0,5" << true << -0.5;
    QTest::newRow("plus sign") << "+3" << true << 3.0;
    QTest::newRow("blanks around") << "  7,25 " << true << 7.25;
    QTest::newRow("comma without leading digit") << ",5" << true << 0.5;
    // The strict reader takes only a comma as decimal mark, so any point fails, a thousands point
    // included; tryParseAmount further down accepts thousands points.
    QTest::newRow("a point is never valid") << "119.00" << false << 0.0;
    QTest::newRow("thousands point is invalid") << "1.234,50" << false << 0.0;
    QTest::newRow("empty text") << "" << false << 0.0;
    QTest::newRow("blank only") << "  " << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    QTest::newRow("inner blank") << "1 000" << false << 0.0;
}

void TestNumbers::strictFloat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    if (ok) {
        // The column holds a double, so the long double results are narrowed before the exact
        // comparison.
        QCOMPARE(double(num::strToFloat(text)), value);
        QCOMPARE(double(num::strToFloatDef(text)), value);
    } else {
        try {
            num::strToFloat(text);
            QFAIL("no error raised");
        } catch (const ConvertError& e) {
            // The message quotes the text exactly as given, empty or blank texts included.
            QCOMPARE(e.text(), QStringLiteral("\"%1\" is an invalid float").arg(text));
        }
        // With no default passed, strToFloatDef gives 0 for text that strToFloat refuses.
        QCOMPARE(double(num::strToFloatDef(text)), 0.0);
    }
}

void TestNumbers::strictInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("digits") << "58" << true << qint64(58);
    QTest::newRow("negative") << "-3" << true << qint64(-3);
    QTest::newRow("blanks") << " 19 " << true << qint64(19);
    // A decimal comma makes the integer reader fail rather than cut off the fraction.
    QTest::newRow("decimal comma") << "7,5" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("letters") << "A12" << false << qint64(0);
}

void TestNumbers::strictInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    if (ok) {
        QCOMPARE(num::strToInt(text), value);
    } else {
        try {
            num::strToInt(text);
            QFAIL("no error raised");
        } catch (const ConvertError& e) {
            QCOMPARE(e.text(), QStringLiteral("\"%1\" is an invalid integer").arg(text));
        }
    }
}

void TestNumbers::fixed_data()
{
    QTest::addColumn<QString>("input"); // read strictly, so the value is what a user typed
    QTest::addColumn<QString>("f2");
    QTest::addColumn<QString>("n2");
    QTest::newRow("plain") << "1234,5" << "1234,50" << "1.234,50";
    // Halves round away from zero in formatFixed: 2,675, 0,125, 1,005 and 21395247,845 all grow in
    // size, and -0,125 goes to -0,13.
    QTest::newRow("binary 2,675 rounds up") << "2,675" << "2,68" << "2,68";
    QTest::newRow("0,125 half away from zero") << "0,125" << "0,13" << "0,13";
    QTest::newRow("negative half") << "-0,125" << "-0,13" << "-0,13";
    QTest::newRow("1,005") << "1,005" << "1,01" << "1,01";
    QTest::newRow("large half") << "21395247,845" << "21395247,85" << "21.395.247,85";
    // A result that rounds to zero shows no sign: -0,001 and -0 both give 0,00.
    QTest::newRow("tiny negative is zero") << "-0,001" << "0,00" << "0,00";
    QTest::newRow("negative zero") << "-0" << "0,00" << "0,00";
    // Rounding can carry into a new digit, 999,995 becoming 1000,00, which also gives formatNumber
    // its first group point.
    QTest::newRow("carry into new digit") << "999,995" << "1000,00" << "1.000,00";
    QTest::newRow("million") << "-1234567" << "-1234567,00" << "-1.234.567,00";
    QTest::newRow("below one") << "0,5" << "0,50" << "0,50";
}

void TestNumbers::fixed()
{
    QFETCH(QString, input);
    QFETCH(QString, f2);
    QFETCH(QString, n2);
    const long double v = num::strToFloat(input);
    QCOMPARE(num::formatFixed(v), f2);
    // formatNumber puts a point before each group of three integer digits counted from the comma,
    // -1234567 becoming -1.234.567,00; f2 and n2 differ only in these points.
    QCOMPARE(num::formatNumber(v), n2);
}

void TestNumbers::general_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative half") << "-42,5" << "-42,5";
    QTest::newRow("whole") << "100" << "100";
    QTest::newRow("fraction") << "1234,5" << "1234,5";
    QTest::newRow("sum of parts") << "15,15" << "15,15";
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("small") << "0,01" << "0,01";
    // formatGeneral drops trailing decimal zeros and then the comma: 119,00 becomes 119, while
    // 0,01 keeps its digits.
    QTest::newRow("trailing zeros dropped") << "119,00" << "119";
}

void TestNumbers::general()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QCOMPARE(num::formatGeneral(num::strToFloat(input)), text);
    // The sum 10,10 + 5,05 carries a binary tail; 15 significant digits hide it.
    QCOMPARE(num::formatGeneral(num::strToFloat(QStringLiteral("10,10")) + num::strToFloat(QStringLiteral("5,05"))),
             QStringLiteral("15,15"));
}

void TestNumbers::roundTo2_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("rounded");
    // roundTo2 rounds exact halves to an even last cent, unlike formatFixed: 0,125 gives 0,12 here
    // but 0,13 in fixed_data, while 0,135 and 0,015 go up to the even 0,14 and 0,02.
    QTest::newRow("half to even down") << "0,125" << "0,12";
    QTest::newRow("half to even up") << "0,135" << "0,14";
    QTest::newRow("0,015 is a clean half") << "0,015" << "0,02";
    QTest::newRow("2,675") << "2,675" << "2,68";
    QTest::newRow("above half") << "0,1251" << "0,13";
    // -0,125 goes toward zero to -0,12 because 2 is even, so the rule is the same on both sides of
    // zero.
    QTest::newRow("negative half") << "-0,125" << "-0,12";
}

void TestNumbers::roundTo2()
{
    QFETCH(QString, input);
    QFETCH(QString, rounded);
    // The rounded value is printed with formatFixed, whose own rounding must leave the two
    // decimals as roundTo2 chose them.
    QCOMPARE(num::formatFixed(num::roundTo2(num::strToFloat(input))), rounded);
    // VAT of 100 at 19 %: 15,966... rounds to 15,97
    const long double g = 100;
    // q is 100 / 119 * 19, about 15,966; g - (g - q) equals q only in exact arithmetic, and
    // whatever low bits the two subtractions change must still round to 15,97.
    const long double q = g / (100 + 19) * 19;
    QCOMPARE(num::formatFixed(num::roundTo2(g - (g - q))), QStringLiteral("15,97"));
}

void TestNumbers::roundHalfEven()
{
    // roundHalfEven returns a whole number: the ties 12,5 and -2,5 go to the even 12 and -2, 13,5
    // goes up to 14, and 13,49, no tie, goes down to 13.
    QCOMPARE(num::roundHalfEven(num::strToFloat(QStringLiteral("12,5"))), qint64(12));
    QCOMPARE(num::roundHalfEven(num::strToFloat(QStringLiteral("13,5"))), qint64(14));
    QCOMPARE(num::roundHalfEven(num::strToFloat(QStringLiteral("13,49"))), qint64(13));
    QCOMPARE(num::roundHalfEven(num::strToFloat(QStringLiteral("-2,5"))), qint64(-2));
}

void TestNumbers::typedAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::newRow("decimal comma") << "119,00" << true << 119.0 << "119,00";
    QTest::newRow("whole number") << "119" << true << 119.0 << "119";
    // tryParseAmount accepts thousands points between groups of three digits, and plainAmountText
    // removes them: 1.428,00 becomes 1428,00.
    QTest::newRow("thousands point") << "1.428,00" << true << 1428.0 << "1428,00";
    QTest::newRow("two thousands points") << "-1.234.567,5" << true << -1234567.5 << "-1234567,5";
    QTest::newRow("thousands point without decimals") << "12.000" << true << 12000.0 << "12000";
    // A lone point with two digits after it could be a decimal point, so it is refused, while
    // 12.000 has a full group of three and reads as 12000.
    QTest::newRow("a point as decimal point is ambiguous") << "12.50" << false << 0.0 << "12.50";
    QTest::newRow("one decimal") << "12,5" << true << 12.5 << "12,5";
    // At most two decimals are accepted, even when the third is a zero as in 12,340.
    QTest::newRow("a third decimal is refused") << "12,345" << false << 0.0 << "12,345";
    QTest::newRow("a third decimal after thousands points") << "1.234,567" << false << 0.0 << "1.234,567";
    QTest::newRow("a third decimal that is zero") << "12,340" << false << 0.0 << "12,340";
    QTest::newRow("a point among the decimals") << "1,428.00" << false << 0.0 << "1,428.00";
    // Groups after a point must be exactly three digits, the first group may not be four digits or
    // a lone 0, and a point may not start, end or repeat.
    QTest::newRow("group of four") << "1.4280,00" << false << 0.0 << "1.4280,00";
    QTest::newRow("leading group of four") << "1428.000" << false << 0.0 << "1428.000";
    QTest::newRow("leading zero group") << "0.500" << false << 0.0 << "0.500";
    QTest::newRow("point at the start") << ".500" << false << 0.0 << ".500";
    QTest::newRow("point at the end") << "1." << false << 0.0 << "1.";
    QTest::newRow("two points in a row") << "1..428" << false << 0.0 << "1..428";
    QTest::newRow("letters") << "a" << false << 0.0 << "a";
    QTest::newRow("empty") << "" << false << 0.0 << "";
}

void TestNumbers::typedAmounts()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    long double parsed = -1;
    QCOMPARE(num::tryParseAmount(text, parsed), ok);
    if (ok)
        QCOMPARE(double(parsed), value);
    // plainAmountText is checked for every row: refused texts come back unchanged, as the plain
    // column of each false row shows.
    QTEST(num::plainAmountText(text), "plain");
}

void TestNumbers::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("normal") << "03.01.2011" << QDate(2011, 1, 3);
    QTest::newRow("single digits") << "3.1.2011" << QDate(2011, 1, 3);
    QTest::newRow("leap day") << "29.02.2012" << QDate(2012, 2, 29);
    QTest::newRow("no leap day") << "29.02.2011" << QDate();
    QTest::newRow("31 February") << "31.02.2011" << QDate();
    QTest::newRow("empty") << "" << QDate();
    // With no year passed, a missing year is refused; the end of dates() reads the same text with
    // a year passed in.
    QTest::newRow("no year") << "01.01." << QDate();
    QTest::newRow("slashes") << "01/01/2011" << QDate();
    QTest::newRow("month 13") << "01.13.2011" << QDate();
}

void TestNumbers::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(dates::isValidDate(text), date.isValid());
    if (date.isValid()) {
        QCOMPARE(dates::parse(text), date);
    } else {
        try {
            dates::parse(text);
            QFAIL("no error raised");
        } catch (const ConvertError& e) {
            // Unlike the number messages this one says not a valid date, again quoting the text
            // unchanged.
            QCOMPARE(e.text(), QStringLiteral("\"%1\" is not a valid date").arg(text));
        }
    }
    // format pads day and month to two digits: 3 January 2011 becomes 03.01.2011.
    QCOMPARE(dates::format(QDate(2011, 1, 3)), QStringLiteral("03.01.2011"));
    // An empty calculation year means the year the caller passes in.
    QCOMPARE(dates::parse(QStringLiteral("01.01."), 2026), QDate(2026, 1, 1));
}

void TestNumbers::typedDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full date") << "03.02.2026" << QDate(2026, 2, 3);
    QTest::newRow("single digit day and month") << "3.2.2026" << QDate(2026, 2, 3);
    // tryParseTyped reads a two-digit year as 20yy, 26 as 2026 and 00 as 2000, and a four-digit
    // year as written; one, three or five digits are refused.
    QTest::newRow("two-digit year is 20yy") << "03.02.26" << QDate(2026, 2, 3);
    QTest::newRow("two-digit year 00") << "1.1.00" << QDate(2000, 1, 1);
    QTest::newRow("four-digit year as written") << "01.01.1999" << QDate(1999, 1, 1);
    QTest::newRow("blanks around") << " 3.2.26 " << QDate(2026, 2, 3);
    QTest::newRow("impossible day is no date") << "31.02.2026" << QDate();
    QTest::newRow("missing year is no date") << "3.2." << QDate();
    QTest::newRow("day and month only") << "3.2" << QDate();
    QTest::newRow("one-digit year is incomplete") << "3.2.2" << QDate();
    QTest::newRow("three-digit year is incomplete") << "3.2.202" << QDate();
    QTest::newRow("five-digit year") << "3.2.20260" << QDate();
    // A day of three digits is refused even though its value, 3, is a valid day.
    QTest::newRow("three-digit day") << "003.2.2026" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letters") << "3.Feb.2026" << QDate();
}

void TestNumbers::typedDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // parsed starts at a date no row expects, so a refusal that writes to it shows up in the
    // comparison below.
    QDate parsed(1990, 1, 1);
    QCOMPARE(dates::tryParseTyped(text, parsed), date.isValid());
    // A refused text leaves the caller's date alone.
    QCOMPARE(parsed, date.isValid() ? date : QDate(1990, 1, 1));
}

void TestNumbers::monthYear()
{
    // formatMonthYear writes a three-letter German month abbreviation, a blank and the four-digit
    // year: März gives Mär, while Mai stays whole.
    QCOMPARE(dates::formatMonthYear(QDate(2011, 3, 5)), QStringLiteral("Mär 2011"));
    QCOMPARE(dates::formatMonthYear(QDate(2011, 10, 5)), QStringLiteral("Okt 2011"));
    QCOMPARE(dates::formatMonthYear(QDate(2011, 12, 5)), QStringLiteral("Dez 2011"));
    QCOMPARE(dates::formatMonthYear(QDate(2011, 5, 5)), QStringLiteral("Mai 2011"));
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
