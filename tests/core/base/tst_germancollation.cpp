// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextLedger.h"
#include "core/base/GermanCollation.h"
#include "core/model/Categories.h"
#include "core/model/SortedBookingList.h"

#include <QTest>

// Qt Test runs each private slot as a test, and a slot with a _data partner runs once per row that
// partner adds, fetching the row's columns by name.
class TestGermanCollation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void order_data();
    void order();
    void sameEntry_data();
    void sameEntry();
    void everyListSortsAlike_data();
    void everyListSortsAlike();
};

void TestGermanCollation::order_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("umlauts sort with their base letter")
        << QStringList{"Zoll", "Öl", "Arzt", "Ofen", "Ärger", "Apfel"}
        << QStringList{"Apfel", "Ärger", "Arzt", "Ofen", "Öl", "Zoll"};
    QTest::newRow("German order, not the code points of the process locale")
        << QStringList{"Zebra", "äpfel", "apfel", "Übel", "unten"}
        << QStringList{"apfel", "äpfel", "Übel", "unten", "Zebra"};
    // Case-only differences compare equal, so the sort must be stable: Bank precedes bank only
    // because it came first, and büro, BÜRO, Büro keep their input order.
    QTest::newRow("letter case never decides: equal texts keep their order")
        << QStringList{"büro", "Bank", "BÜRO", "Büro", "bank"}
        << QStringList{"Bank", "bank", "büro", "BÜRO", "Büro"};
    // Straße and Strasse compare equal and keep their input order, while Strassburg goes first
    // because after the common strass its b sorts before the e of strasse.
    QTest::newRow("ß sorts as ss")
        << QStringList{"Straße", "Strauch", "Strand", "Strasse", "Strassburg"}
        << QStringList{"Strand", "Strassburg", "Straße", "Strasse", "Strauch"};
    // M1 comes first because case is ignored and 1 sorts before 2; m² falls between m2 and m3, and
    // every digit precedes the a of ma.
    QTest::newRow("a superscript after its digit, digits before letters")
        << QStringList{"m3", "m²", "ma", "m2", "M1"}
        << QStringList{"M1", "m2", "m²", "m3", "ma"};
}

void TestGermanCollation::order()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, sorted);
    QStringList texts = input;
    collation::sort(texts);
    // Besides the sort, sortKey compared bytewise must agree with compare on every ordered pair,
    // each text paired with itself included, where neither may say less.
    QCOMPARE(texts, sorted);
    // The sort keys of the booking list give every pair the same answer.
    for (const QString& a : input)
        for (const QString& b : input)
            QCOMPARE(collation::sortKey(a).compare(collation::sortKey(b)) < 0, collation::compare(a, b) < 0);
}

void TestGermanCollation::sameEntry_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("letter case with umlauts") << "Büro:Möbel" << "BÜRO:MÖBEL" << true;
    // Equal for sorting is not the same entry: these two sort together, yet sameIgnoringCase and
    // caseKey must tell them apart.
    QTest::newRow("ß and ss sort together but are two entries") << "Maße" << "Masse" << false;
    QTest::newRow("an umlaut is not its base letter") << "Bar" << "Bär" << false;
}

void TestGermanCollation::sameEntry()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(collation::sameIgnoringCase(a, b), same);
    QCOMPARE(collation::caseKey(a) == collation::caseKey(b), same);
    // Only one direction is checked: the same entry compares equal, but an equal comparison does
    // not make two texts the same entry.
    if (same)
        QCOMPARE(collation::compare(a, b), 0);
}

// The booking list and the category list put the same names in the same order as the choices.
void TestGermanCollation::everyListSortsAlike_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("umlauts, case and ß")
        << QStringList{"Zoll", "straße", "Öl", "arzt", "Strand", "Ärger", "Ofen", "m²", "m2", "Übel", "unten"};
}

void TestGermanCollation::everyListSortsAlike()
{
    QFETCH(QStringList, names);
    QStringList expected = names;
    collation::sort(expected);

    QStringList bookings;
    for (const QString& n : names)
        bookings << QStringLiteral("Datum=01.01.2011|Buchungstext=") + n;
    // Row i of the table holds names[i], so rowAt, which gives the table row at a sorted position,
    // maps back to its name below.
    const TableFile table = textLedger(bookings);
    SortedBookingList list;
    list.sortBy(table, QStringLiteral("Buchungstext"));
    QStringList byBookingList;
    for (int pos = 0; pos < list.count(); ++pos)
        byBookingList << names.at(list.rowAt(pos));
    QCOMPARE(byBookingList, expected);

    CategoryList categories;
    categories.setEntries(names);
    QCOMPARE(categories.entries(), expected);

    // A booking added later goes where a new sort would put it.
    SortedBookingList grown;
    // The grown list starts from a one-row table; each later row is appended to the table before
    // insertRow is given its index.
    TableFile part = textLedger(bookings.mid(0, 1));
    grown.sortBy(part, QStringLiteral("Buchungstext"));
    for (int row = 1; row < bookings.size(); ++row) {
        part.appendRow(table.rowText(row));
        grown.insertRow(part, row);
    }
    QStringList byInsertion;
    for (int pos = 0; pos < grown.count(); ++pos)
        byInsertion << names.at(grown.rowAt(pos));
    QCOMPARE(byInsertion, expected);
}

QTEST_APPLESS_MAIN(TestGermanCollation)
#include "tst_germancollation.moc"
