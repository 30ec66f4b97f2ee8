// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/EuerFields.h"

#include <QTest>

// The tests check the field texts and line table of the expense form, lookups by text, and the
// renaming of older field names.
class TestEuerFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entries_data();
    void entries();
    void listSizesAndTotalRow();
    void numberAndDescription();
    void olderNames_data();
    void olderNames();
};

// Each row gives a zero-based index, the full field text with its two-digit number, and the
// line-table entry at that index.
void TestEuerFields::entries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QString>("line");
    const char* const rows[][2] = {
        {"01 BAG-P Berufsgruppen § 3 Nr. 26/a ESTG", "21,190"},
        {"02 Bebauungskosten-P Weinbau / BAG-P Forstwirte", "22,191"},
        {"03 Waren, Roh,- u. Hilfstoffe", "23,100"},
        {"04 Bezogene Fremdleistungen", "24,110"},
        {"05 Ausgaben für eigenes Personal", "25,120"},
        {"06 AfA unbewegl. Wirtschaftsgüter", "26,136"},
        {"07 AfA immater. Wirtschaftsgüter", "27,131"},
        {"08 AfA bewegl. Wirtschaftsgüter", "28,130"},
        {"09 Sonderabschreibung § 7 g EStG", "31,134"},
        {"10 Herabsetzungsbeträge § 7 g Abs 2 EStG", "32,138"},
        {"11 Aufwend. f. geringw. WG", "33,132"},
        {"12 Auflösung Sammelposten § 6 A 2a EStG", "34,137"},
        {"13 Restbuchwert ausgeschiedener Anlagegüter", "35,135"},
        {"14 Miete/Pacht Geschäftsräume u. betriebl. gen. Grundstücke", "36,150"},
        {"15 Miete/Aufwendung doppelte Haushaltsführung", "37,152"},
        {"16 Sonst. Aufw. betriebl. gen. Grundstücke", "38,151"},
        {"17 Aufwendungen für Telekommunikation", "39,280"},
        {"18 Fortbildung, Fachliteratur", "40,281"},
        {"19 Rechts, Steuerberat., Buchf.", "41,194"},
        {"20 Schuldzinsen Finanzierung Anlagevermögen", "42,232"},
        {"21 Übrige Schuldzinsen", "43,234"},
        {"22 Gezahlte Vorsteuerbeträge", "44,185"},
        {"23 An Finanzamt gezahlte / verrechn. Umsatzsteuer", "45,186"},
        {"24 Rücklagen, stille Reserven / Ausgleichsposten", "46"},
        {"25 Übrige unbeschränkt abziehbare Betriebsausgaben", "47,183"},
        {"26 Geschenke", "48"},
        {"27 Bewirtungsaufwendungen", "49"},
        {"28 Verpflegungsmehraufwendungen", "50,171"},
        {"29 Aufwendungen häusliches Arbeitszimmer", "51"},
        {"30 Sonstige beschränkt abziehbare Betriebsausgaben", "52"},
        {"31 Gewerbesteuer", "53"},
        {"32 Tatsächliche KfZ-Kosten und andere Fahrkosten", "54,140"},
        {"33 Kraftfahrkosten für Wege zwischen Wohnung und Betriebsstätte", "55,142"},
        {"34 Mindestens abziehbare Kraftfahrzeugskosten", "56,176"},
    };
    // Row names count from 1 ("entry 01"), while the index passed on counts from 0.
    int i = 0;
    for (const auto& r : rows) {
        QTest::addRow("entry %02d", i + 1) << i << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
        ++i;
    }
}

void TestEuerFields::entries()
{
    QFETCH(int, index);
    QFETCH(QString, fieldText);
    QFETCH(QString, line);
    // fieldTexts, lineTable and the '#'-joined fieldList must agree at the same index.
    QCOMPARE(euer::fieldTexts().value(index), fieldText);
    QCOMPARE(euer::lineTable().value(index), line);
    QCOMPARE(euer::fieldList().split(QLatin1Char('#')).value(index), fieldText);
}

void TestEuerFields::listSizesAndTotalRow()
{
    QCOMPARE(euer::fieldTexts().size(), 34);
    // The line table has one entry more than the field texts.
    QCOMPARE(euer::lineTable().size(), 35);
    // The extra entry is the last one, compared as text.
    QCOMPARE(euer::lineTable().last(), QStringLiteral("57,199"));
}

void TestEuerFields::numberAndDescription()
{
    const QStringList& texts = euer::fieldTexts();
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(euer::fieldNumber(texts[i]), i + 1);
    // description drops the leading number and the blank after it.
    QCOMPARE(euer::description(texts[0]), QStringLiteral("BAG-P Berufsgruppen § 3 Nr. 26/a ESTG"));
    QCOMPARE(euer::description(texts[2]), QStringLiteral("Waren, Roh,- u. Hilfstoffe"));
}

void TestEuerFields::olderNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readAs");
    // A stored older name is read as the current description without its number.
    QTest::newRow("pooled low-value assets")
        << "GWG-Sammelposten (150-1000)" << "Auflösung Sammelposten § 6 A 2a EStG";
    QTest::newRow("other expenses")
        << "Übrige Betriebsausgaben" << "Übrige unbeschränkt abziehbare Betriebsausgaben";
    QTest::newRow("postage and phone") << "Porto, Telefon, Büromaterial" << "Aufwendungen für Telekommunikation";
    // An older name found inside a longer text replaces the whole text, so the prefix "alt: " is
    // not kept.
    QTest::newRow("older name inside a longer text")
        << "alt: Porto, Telefon, Büromaterial" << "Aufwendungen für Telekommunikation";
    // A current description and an empty text pass through unchanged.
    QTest::newRow("current description unchanged") << "Geschenke" << "Geschenke";
    QTest::newRow("empty text unchanged") << "" << "";
}

void TestEuerFields::olderNames()
{
    QFETCH(QString, stored);
    QFETCH(QString, readAs);
    QCOMPARE(euer::applyOlderNames(stored), readAs);
}

// No GUI is needed, so a QCoreApplication runs the tests.
QTEST_GUILESS_MAIN(TestEuerFields)
#include "tst_euerfields.moc"
