// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LedgerBuilder.h"
#include "support/TextLedger.h"
#include "core/accounting/BookingSearch.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

QList<qint64> idsOf(const search::Result& r)
{
    // The ids are kept in the order of the hits, so the comparisons in finds also check the order
    // of the results.
    QList<qint64> ids;
    for (const search::Hit& h : r.hits)
        ids << h.id;
    return ids;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finds_data();
    void finds();
    void badAmountStopsTheSearch();
    void hitsFollowTheirBookings();
    void matchingAgreesWithUpperCasedTexts();
};

void TestSearch::finds_data()
{
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QString>("sum");

    // ID 5 matches "büro" but has only an Ein amount, so it is left out in the Ausgaben mode and
    // is the only hit in the Einnahmen mode.
    const QStringList office = {
        "ID=1|Buchungstext=Büromaterial|Aus=10,00",
        "ID=2|Kategorie=BÜRO:Papier|Aus=5,00",
        "ID=3|Empfaenger=Ärger & Büro GmbH|Aus=2,50",
        "ID=4|Buchungstext=Miete|Aus=500,00",
        "ID=5|Buchungstext=Büro Zuschuss|Ein=100,00",
    };
    // The sum is formatted by formatGeneral without trailing zeros: 10,00 + 5,00 + 2,50 gives
    // "17,5".
    QTest::newRow("büro in text, category and payee, any letter case")
        << office << "büro" << "Ausgaben" << QList<qint64>{1, 2, 3} << "17,5";
    QTest::newRow("an umlaut typed in lower case") << office << "ärger" << "Ausgaben" << QList<qint64>{3} << "2,5";
    QTest::newRow("Einnahmen lists only bookings with an income amount")
        << office << "büro" << "Einnahmen" << QList<qint64>{5} << "100";
    QTest::newRow("an empty text finds nothing") << office << "" << "Ausgaben" << QList<qint64>{} << "0";
    QTest::newRow("no match") << office << "Porto" << "Ausgaben" << QList<qint64>{} << "0";

    // Field numbers 1 to 17 stand in every record line; only values count.
    const QStringList numbers = {
        "ID=5|Buchungstext=Miete|Aus=500,00",
        "ID=6|Beleg=12|Buchungstext=Porto|Aus=7,00",
        "ID=7|Buchungstext=Tinte|Aus=19,90",
    };
    // "1" matches ID 6 through its Beleg 12 and ID 7 through 19,90, but not ID 5: the record's
    // field numbers are no values.
    QTest::newRow("1 does not match field numbers") << numbers << "1" << "Ausgaben" << QList<qint64>{6, 7} << "26,9";
    QTest::newRow("12 matches the receipt number only") << numbers << "12" << "Ausgaben" << QList<qint64>{6} << "7";
    QTest::newRow("an amount as the grid shows it") << numbers << "19,90" << "Ausgaben" << QList<qint64>{7} << "19,9";

    // Amounts are stored without thousands points, and typed with them.
    const QStringList large = {
        "ID=11|Buchungstext=Laptop|Aus=1428,00",
        "ID=12|Buchungstext=Angebot 1.428,00 netto|Aus=1,00",
        "ID=13|Buchungstext=Tisch|Aus=428,00",
    };
    // The typed "1.428,00" matches ID 11's stored 1428,00 and the "1.428,00" in ID 12's text, but
    // not ID 13's 428,00. The sum is 1428 + 1 = 1429.
    QTest::newRow("an amount typed with a thousands point finds the stored amount and the text")
        << large << "1.428,00" << "Ausgaben" << QList<qint64>{11, 12} << "1429";
    QTest::newRow("the stored form finds the stored amount only")
        << large << "1428,00" << "Ausgaben" << QList<qint64>{11} << "1428";
    // A typed date is not read as an amount, so "1022011" in ID 15's text is not found.
    QTest::newRow("a date is no amount")
        << QStringList{"ID=14|Datum=01.02.2011|Aus=1,00", "ID=15|Buchungstext=1022011|Aus=2,00"} << "01.02.2011"
        << "Ausgaben" << QList<qint64>{14} << "1";

    const QString parts = partsOf({{"Toner schwarz", "Büro:Druck", "20,00", "16,81", "3,19", "19", "", ""},
                                   {"Toner farbig", "Büro:Druck", "10,00", "8,40", "1,60", "19", "", ""}});
    const QStringList split = {
        "ID=8|Kategorie=Splittbuchung|Buchungstext=Einkauf|Aus=30,00|Splittbuchung=" + parts,
        "ID=9|Buchungstext=Kaffee|Aus=3,00",
    };
    // The split booking is found once through both parts, and the sum takes its total of 30,00,
    // not the amounts of its parts.
    QTest::newRow("a split booking through a part's text, once with its total")
        << split << "toner" << "Ausgaben" << QList<qint64>{8} << "30";
    // "schwarzBüro" would join a part's text and its category, which are separate cells, so
    // nothing matches.
    QTest::newRow("a needle never spans two cells of a part")
        << split << "schwarzBüro" << "Ausgaben" << QList<qint64>{} << "0";

    // The attachment paths in Bildliste are separated by 0x03, and each path is searched on its
    // own.
    const QStringList files = {"ID=10|Buchungstext=Bahn|Aus=40,00|Bildliste=/belege/ticket.pdf\x03/belege/quittung.jpg"};
    QTest::newRow("attachment paths are values") << files << "quittung" << "Ausgaben" << QList<qint64>{10} << "40";
    QTest::newRow("a needle never spans two attachment paths")
        << files << "pdf/belege" << "Ausgaben" << QList<qint64>{} << "0";
}

void TestSearch::finds()
{
    QFETCH(QStringList, bookings);
    QFETCH(QString, text);
    QFETCH(QString, mode);
    QFETCH(QList<qint64>, ids);
    QFETCH(QString, sum);
    // textLedger builds the table from the "Field=value" texts, and the mode string chooses
    // between expense and income bookings.
    const TableFile table = textLedger(bookings);
    search::Result result;
    search::findBookings(table, text, mode, result);
    QCOMPARE(idsOf(result), ids);
    QCOMPARE(num::formatGeneral(result.sum), sum);
}

void TestSearch::matchingAgreesWithUpperCasedTexts()
{
    // The rule: a text between separators holds the needle when QString::toUpper of the text
    // contains QString::toUpper of the needle. Random texts of letters whose upper case is
    // longer ("ß", "ﬁ", "ŉ"), changes script ("ı", "ſ") or needs two UTF-16 units, separators,
    // field numbers and broken UTF-8.
    const QStringList letters{"a", "B", "s", "S", "i", "I", "f", "n", "j", "1", "2", ",", " ", "ß", "ẞ", "ﬁ", "ı",
                              "İ", "ſ", "ŉ", "ǰ", "ü", "Ü", "é", "σ", "ς", "Σ", "ǅ", "€", "😀", "\u0345"};
    const QList<QByteArray> extras{"\x03", "\x05", "\x06", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xEF\xBB\xBF",
                                   "\xC0\x81", "\xF4\x90\x80\x80"};
    // A fixed seed makes the random texts, and so any failure, the same on each run.
    QRandomGenerator rng(2026);
    // A text gets between 0 and maxLength pieces. With extras, about one piece in six is a
    // separator or a broken UTF-8 sequence instead of a letter.
    const auto randomText = [&](int maxLength, bool withExtras) {
        QByteArray text;
        const int length = rng.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i) {
            if (withExtras && rng.bounded(6) == 0)
                text += extras.at(rng.bounded(int(extras.size())));
            else
                text += letters.at(rng.bounded(int(letters.size()))).toUtf8();
        }
        return text;
    };
    int matches = 0;
    for (int round = 0; round < 30000; ++round) {
        // The needle has up to three letters and no extras. An empty needle is skipped because it
        // matches nothing by design.
        QString needleText = QString::fromUtf8(randomText(3, false));
        if (needleText.isEmpty())
            continue;
        if (round % 500 == 0)
            needleText += QChar(0xD800); // a lone surrogate, as a pasted text may hold
        const search::Needle needle(needleText);
        const QString upperNeedle = needleText.toUpper();
        const QByteArray value = randomText(12, true);
        bool expected = false;
        // The expected result splits the value at 0x03, 0x05 and 0x06 and upper-cases each piece,
        // so a match may never span a separator.
        for (const QByteArray& part : value.split('\x03'))
            for (const QByteArray& cell : part.split('\x05'))
                for (const QByteArray& piece : cell.split('\x06'))
                    expected = expected || QString::fromUtf8(piece).toUpper().contains(upperNeedle);
        QVERIFY2(needle.matchesValue(value) == expected, value.toHex(' ') + " / " + needleText.toUtf8());
        // In a record line the field numbers are no values.
        const QByteArray line = "11\x08" + value + "\x01" "2\x08" "1ß,";
        const bool inLine = expected || QStringLiteral("1SS,").contains(upperNeedle);
        QVERIFY2(needle.matchesLine(line, '\x01', '\x08') == inLine, line.toHex(' ') + " / " + needleText.toUtf8());
        matches += expected ? 1 : 0;
    }
    // Requiring more than 1000 matches in 30000 rounds shows that the comparisons were not all
    // negative.
    QVERIFY(matches > 1000); // the texts do match now and then
}

void TestSearch::badAmountStopsTheSearch()
{
    const TableFile table = textLedger({"ID=1|Buchungstext=Porto|Aus=2,00", "ID=2|Buchungstext=Porto|Aus=12.50",
                                       "ID=3|Buchungstext=Porto|Aus=3,00"});
    search::Result result;
    try {
        search::findBookings(table, QStringLiteral("porto"), search::kExpenseMode, result);
        QFAIL("no conversion error");
    } catch (const ConvertError& e) {
        QCOMPARE(e.text(), QStringLiteral("\"12.50\" is an invalid float"));
    }
    // The search stops at the bad amount in ID 2 but keeps the hit it found before, ID 1. ID 3
    // after it is never reached.
    QCOMPARE(idsOf(result), QList<qint64>{1});
}

void TestSearch::hitsFollowTheirBookings()
{
    TableFile table = textLedger({"ID=1|Buchungstext=Porto A|Aus=1,00", "ID=2|Buchungstext=Porto B|Aus=2,00",
                                 "ID=3|Buchungstext=Porto C|Aus=3,00", "Buchungstext=Porto ohne ID|Aus=4,00"});
    search::Result result;
    search::findBookings(table, QStringLiteral("porto"), search::kExpenseMode, result);
    // A booking without an ID gets Hit::kNoId.
    QCOMPARE(idsOf(result), (QList<qint64>{1, 2, 3, search::Hit::kNoId}));
    search::Locator locator;
    auto& hits = result.hits;

    // Deleting the first booking moves the others up; a new one at the end changes nothing.
    table.rows.removeAt(0);
    addBooking(table, {{"ID", "4"}, {"Buchungstext", "Neu"}});
    // After the first booking is removed, ID 1 is gone and gives -1, and IDs 2 and 3 move up one
    // row. The new booking ID 4 at the end shifts nothing.
    QCOMPARE(locator.rowOf(table, hits[0]), -1);
    QCOMPARE(locator.rowOf(table, hits[1]), 0);
    QCOMPARE(locator.rowOf(table, hits[2]), 1);
    // Edited in place, a booking keeps its ID and is found in its row.
    table.setValue(QStringLiteral("Buchungstext"), QStringLiteral("Briefmarken"), 1);
    QCOMPARE(locator.rowOf(table, hits[2]), 1);
    // Deleting a booking before it once more; the deleted one stays deleted.
    table.rows.removeAt(0);
    QCOMPARE(locator.rowOf(table, hits[2]), 0);
    // ID 1 stays deleted, and ID 2, removed by the second deletion, now gives -1 too.
    QCOMPARE(locator.rowOf(table, hits[0]), -1);
    QCOMPARE(locator.rowOf(table, hits[1]), -1);
}

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_bookingsearch.moc"
