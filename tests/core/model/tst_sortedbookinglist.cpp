// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextLedger.h"
#include "core/model/SortedBookingList.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// Reads position i with rowAt, so the tests can compare the list's order as a plain list of row
// numbers.
QList<int> rowsOf(const SortedBookingList& list)
{
    QList<int> rows;
    for (int i = 0; i < list.count(); ++i)
        rows << list.rowAt(i);
    return rows;
}

// The order the rules ask for, straight from the collator: ascending upper-cased key, the
// later row first among equal keys.
QList<int> referenceOrder(const TableFile& t, const QString& field)
{
    // The German collator sets the order of umlauts and ß that the list must match. Keys are
    // upper-cased before comparing, so letter case never decides the order.
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    QList<int> rows;
    for (int r = 0; r < t.rowCount(); ++r)
        rows << r;
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int cmp = c.compare(SortedBookingList::keyFor(t, field, a).toUpper(),
                                  SortedBookingList::keyFor(t, field, b).toUpper());
        // Among equal keys the higher row index comes first, so std::sort, which is not stable,
        // still gives one defined order: rows 4 and 2 with equal keys come out as 4, 2.
        return cmp != 0 ? cmp < 0 : a > b;
    });
    return rows;
}

QString randomText(QRandomGenerator& rng, const QString& alphabet, int maxLength)
{
    QString s;
    // bounded(maxLength + 1) draws a length from 0 to maxLength inclusive, so empty texts, and
    // with them empty keys, occur too.
    const int len = rng.bounded(maxLength + 1);
    for (int i = 0; i < len; ++i)
        s += alphabet.at(rng.bounded(int(alphabet.size())));
    return s;
}

} // namespace

class TestSortedList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A date key is year, month and day followed by the receipt number padded with zeros to 8
    // characters, so the 3rd of January 2011 with receipt 17 gives 20110103 then 00000017. Amounts
    // are padded to 12 characters after any sign, receipt numbers alone to 8, and longer values
    // are kept whole.
    void keys_data()
    {
        QTest::addColumn<QString>("booking");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::newRow("date rearranged, receipt number filled to 8")
            << "Datum=03.01.2011|Beleg=17" << "Datum" << "2011010300000017";
        QTest::newRow("date without receipt number") << "Datum=03.01.2011" << "Datum" << "2011010300000000";
        QTest::newRow("long receipt number is not shortened")
            << "Datum=03.01.2011|Beleg=1234567890" << "Datum" << "201101031234567890";
        QTest::newRow("amount filled to 12") << "Aus=119,00" << "Aus" << "000000119,00";
        // The minus stays in front and the zeros go after it, so -5,50 becomes a minus followed by
        // 000000005,50.
        QTest::newRow("negative amount keeps its sign in front") << "Bestand=-5,50" << "Bestand" << "-000000005,50";
        QTest::newRow("long amount is not shortened") << "Netto=1234567890,00" << "Netto" << "1234567890,00";
        // A field missing from the booking counts as an empty amount and is padded to twelve
        // zeros.
        QTest::newRow("empty amount") << "Beleg=1" << "Ein" << "000000000000";
        QTest::newRow("receipt number") << "Beleg=9" << "Beleg" << "00000009";
        QTest::newRow("other fields unchanged") << "Buchungstext=Porto Mai" << "Buchungstext" << "Porto Mai";
    }
    void keys()
    {
        QFETCH(QString, booking);
        QFETCH(QString, field);
        QFETCH(QString, key);
        // textLedger builds a one-row table from the booking text, so the key is always asked for
        // row 0.
        QCOMPARE(SortedBookingList::keyFor(textLedger({booking}), field, 0), key);
    }

    void order_data()
    {
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<int>>("rows");
        // The expected order is given as row indices. The date key starts with the year, so
        // 31.12.2010 sorts before both dates of 2011.
        QTest::newRow("dates in date order across years")
            << QStringList{"Datum=05.01.2011", "Datum=31.12.2010", "Datum=04.02.2011"} << "Datum"
            << QList<int>{1, 0, 2};
        QTest::newRow("same date and receipt number: later row first")
            << QStringList{"Datum=05.01.2011|Beleg=3", "Datum=05.01.2011|Beleg=3", "Datum=01.01.2011"} << "Datum"
            << QList<int>{2, 1, 0};
        // Padding makes 00000009 sort before 00000010, whereas plain text order would put 10
        // before 9.
        QTest::newRow("receipt 9 before receipt 10 on the same date")
            << QStringList{"Datum=05.01.2011|Beleg=10", "Datum=05.01.2011|Beleg=9"} << "Datum" << QList<int>{1, 0};
        // Receipt numbers with letters are padded too and compared upper-cased, so A7 comes before
        // b2, and the earlier date comes before both.
        QTest::newRow("letters in a receipt number")
            << QStringList{"Datum=05.01.2011|Beleg=b2", "Datum=05.01.2011|Beleg=A7", "Datum=04.01.2011|Beleg=Z"}
            << "Datum" << QList<int>{2, 1, 0};
        QTest::newRow("amounts in numeric order")
            << QStringList{"Aus=20,00", "Aus=5,00", "Aus=100,00"} << "Aus" << QList<int>{1, 0, 2};
        // Filling makes only non-negative amounts numeric: negative ones come first, by digits.
        QTest::newRow("negative balances before the others")
            << QStringList{"Bestand=0,00", "Bestand=-10,00", "Bestand=-5,00"} << "Bestand" << QList<int>{2, 1, 0};
        // APFEL and apfel share one upper-cased key, so the later row 4 comes before row 2. Äpfel
        // follows them in German order, then Birne, then zebra.
        QTest::newRow("texts ignore letter case, German order")
            << QStringList{"Buchungstext=zebra", "Buchungstext=Äpfel", "Buchungstext=apfel", "Buchungstext=Birne",
                           "Buchungstext=APFEL"}
            << "Buchungstext" << QList<int>{4, 2, 1, 3, 0};
        // Row 1 has no text field, so its empty key sorts before any text.
        QTest::newRow("empty texts first") << QStringList{"Buchungstext=b", "Beleg=1", "Buchungstext=a"}
                                           << "Buchungstext" << QList<int>{1, 2, 0};
    }
    void order()
    {
        QFETCH(QStringList, bookings);
        QFETCH(QString, field);
        QFETCH(QList<int>, rows);
        const TableFile t = textLedger(bookings);
        SortedBookingList list;
        list.sortBy(t, field);
        // sortBy records the field it sorted by in sortField.
        QCOMPARE(list.sortField, field);
        QCOMPARE(rowsOf(list), rows);
        // Besides the hand-written order, the result must also equal the collator-based reference.
        QCOMPARE(rowsOf(list), referenceOrder(t, field));
    }

    // Keys of digits, commas and minus signs are sorted without the collator; the order must
    // be the collator's all the same. Other keys go through collation keys.
    void agreesWithTheCollator_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("digits, comma and minus") << QStringLiteral("0123456789,-") << 20;
        QTest::newRow("digits, comma and minus, at most 16") << QStringLiteral("0123456789,-") << 16;
        QTest::newRow("few characters, many ties, at most 16") << QStringLiteral("0-,") << 16;
        QTest::newRow("few characters, many ties") << QStringLiteral("0-,") << 20;
        QTest::newRow("letters, umlauts, blanks and signs") << QStringLiteral("aAbBäÄöüßzZ 0,-.:/") << 20;
        // At most three characters drawn from five gives many keys that are equal, or equal except
        // for case, so the row-index tie-break decides often.
        QTest::newRow("short texts, repeated and equal but for case") << QStringLiteral("aAäÄ ") << 3;
    }
    void agreesWithTheCollator()
    {
        QFETCH(QString, alphabet);
        QFETCH(int, maxLength);
        // The fixed seed makes the 3000 random keys the same on every run, so a failure can be
        // reproduced.
        QRandomGenerator rng(4711);
        QStringList bookings;
        for (int i = 0; i < 3000; ++i)
            bookings << QStringLiteral("Kategorie=") + randomText(rng, alphabet, maxLength);
        const TableFile t = textLedger(bookings);
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Kategorie"));
        QCOMPARE(rowsOf(list), referenceOrder(t, QStringLiteral("Kategorie")));
    }

    void insertedRowGoesBeforeEqualKeys_data()
    {
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("added");
        // Rows 0 and 2 already share the added booking's key; the new row is the last row, so it
        // must come before both of them.
        QTest::newRow("equal date and receipt number")
            << QStringList{"Datum=05.01.2011|Beleg=3", "Datum=06.01.2011", "Datum=05.01.2011|Beleg=3"} << "Datum"
            << "Datum=05.01.2011|Beleg=3";
        QTest::newRow("earliest date") << QStringList{"Datum=05.01.2011", "Datum=06.01.2011"} << "Datum"
                                       << "Datum=01.01.2010";
        QTest::newRow("latest date") << QStringList{"Datum=05.01.2011", "Datum=06.01.2011"} << "Datum"
                                     << "Datum=01.01.2012";
        QTest::newRow("text equal but for letter case")
            << QStringList{"Buchungstext=Porto", "Buchungstext=Miete"} << "Buchungstext" << "Buchungstext=PORTO";
        // Inserting into a list sorted from an empty table must give a list with one entry.
        QTest::newRow("into an empty list") << QStringList{} << "Aus" << "Aus=1,00";
    }
    void insertedRowGoesBeforeEqualKeys()
    {
        QFETCH(QStringList, bookings);
        QFETCH(QString, field);
        QFETCH(QString, added);
        TableFile t = textLedger(bookings);
        SortedBookingList list;
        list.sortBy(t, field);
        // The added booking also goes through textLedger, so its row has the same format as the
        // others.
        t.rows.append(textLedger({added}).rows.first());
        list.insertRow(t, t.rowCount() - 1);
        // A new row is the last one, so inserting it must give the order of a rebuild.
        SortedBookingList rebuilt;
        rebuilt.sortBy(t, field);
        QCOMPARE(rowsOf(list), rowsOf(rebuilt));
    }

    // The list kept up to date row by row must always be the list a rebuild gives: rows added
    // at the end or changed in place, many equal keys, each kind of key.
    void keptListAgreesWithRebuild_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("date and receipt number") << "Datum";
        QTest::newRow("text, collated") << "Buchungstext";
        QTest::newRow("amount") << "Aus";
    }
    void keptListAgreesWithRebuild()
    {
        QFETCH(QString, field);
        QRandomGenerator rng(4711);
        // Days 1 to 3, receipts 0 to 2, texts of at most two characters and amounts 0 to 3 keep
        // the choices small, so equal keys are frequent for each sort field.
        const auto booking = [&] {
            return QStringLiteral("Datum=0%1.01.2011|Beleg=%2|Buchungstext=%3|Aus=%4,00")
                .arg(1 + rng.bounded(3))
                .arg(rng.bounded(3))
                .arg(randomText(rng, QStringLiteral("aAäÄb "), 2))
                .arg(rng.bounded(4));
        };
        QStringList start;
        for (int i = 0; i < 12; ++i)
            start << booking();
        TableFile t = textLedger(start);
        SortedBookingList list;
        list.sortBy(t, field);
        for (int step = 0; step < 150; ++step) {
            const QByteArray line = textLedger({booking()}).rows.first();
            // About half of the steps append a row; the rest overwrite a random existing row in
            // place.
            if (rng.bounded(2) == 0) {
                t.rows.append(line);
                list.insertRow(t, t.rowCount() - 1);
            } else {
                const int row = rng.bounded(t.rowCount());
                t.rows[row] = line;
                // takeRow gets only a row number, not the table, so it finds the entry even though
                // the row's content, and with it its key, has already changed. A non-negative
                // result means the row was found.
                QVERIFY(list.takeRow(row) >= 0);
                // The overwritten row goes back in under its new key, like a fresh insertion.
                list.insertRow(t, row);
            }
            SortedBookingList rebuilt;
            rebuilt.sortBy(t, field);
            QCOMPARE(rowsOf(list), rowsOf(rebuilt));
        }
        // t.rowCount() is one past the last row, so no entry exists for it and takeRow returns -1.
        QCOMPARE(list.takeRow(t.rowCount()), -1);
    }

    void gridRows_data()
    {
        // With downSort true the grid shows the sorted order top-down; with false it shows that
        // order reversed.
        QTest::addColumn<bool>("downSort");
        QTest::addColumn<QList<int>>("gridRows");
        // rows 0 and 1 share date and receipt number; row 2 is earlier.
        QTest::newRow("ascending: the later of two equal bookings on top") << true << QList<int>{2, 1, 0};
        QTest::newRow("descending: bottom-up") << false << QList<int>{0, 1, 2};
    }
    void gridRows()
    {
        QFETCH(bool, downSort);
        QFETCH(QList<int>, gridRows);
        const TableFile t = textLedger({"Datum=05.01.2011|Beleg=3", "Datum=05.01.2011|Beleg=3", "Datum=01.01.2011"});
        SortedBookingList list;
        list.downSort = downSort;
        list.sortBy(t, QStringLiteral("Datum"));
        QList<int> shown;
        for (int g = 0; g < list.count(); ++g) {
            shown << list.rowOfGridRow(g);
            // gridRowOfRow must undo rowOfGridRow for every grid row.
            QCOMPARE(list.gridRowOfRow(list.rowOfGridRow(g)), g);
        }
        QCOMPARE(shown, gridRows);
        // Row 7 is not in the three-row table, so it has no grid row and the result is -1.
        QCOMPARE(list.gridRowOfRow(7), -1);
    }
};

QTEST_GUILESS_MAIN(TestSortedList)
#include "tst_sortedbookinglist.moc"
