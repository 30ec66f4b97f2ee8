// SPDX-License-Identifier: GPL-3.0-or-later
// Reading several values of a line in one pass must find exactly what the single lookup finds.
#include "tablefile/qm_csv.h"

#include <QTest>

// Each case builds one line and checks that every view from the one-pass lineValueViews matches
// the single-field lineValueView for the same reference.
class TestLineValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows cover a longer field number before a shorter one, a field given twice, empty items
    // and values, an item with no value separator, and an empty line.
    void sameAsSingleLookup_data()
    {
        // [1] and [8] stand for the separators 0x01 and 0x08.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QByteArray("1[8]17[1]2[8]03.01.2011[1]3[8]119,00");
        QTest::newRow("number 11 before 1") << QByteArray("11[8]x[1]1[8]y");
        QTest::newRow("the first of two items wins") << QByteArray("2[8]a[1]2[8]b");
        QTest::newRow("empty values") << QByteArray("1[8][1]2[8]");
        QTest::newRow("value holding the value separator") << QByteArray("1[8]a[8]b[1]2[8]c");
        QTest::newRow("item without value separator") << QByteArray("12[1]2[8]z[1]1");
        QTest::newRow("empty items") << QByteArray("[1][1]3[8]q[1]");
        QTest::newRow("empty line") << QByteArray();
        QTest::newRow("number followed by text") << QByteArray("1x[8]a[1]10[8]b");
    }
    void sameAsSingleLookup()
    {
        QFETCH(QByteArray, line);
        // The chained replace changes line in place, so the separators are real bytes before the
        // lookups run.
        line.replace("[1]", "\x01").replace("[8]", "\x08");
        TcsvList t;
        t.NewTable(QStringLiteral("A\x01" "B\x01" "C\x01" "D\x01" "E\x01" "F\x01" "G\x01" "H\x01" "I\x01" "J\x01" "K"));
        // "Fehlt" is not a field of the table and "A" appears twice, so the references include an
        // unknown field and a duplicate.
        const QStringList names{"K", "A", "B", "C", "J", "Fehlt", "A"};
        std::vector<TcsvList::FieldRef> refs;
        for (const QString& n : names)
            refs.push_back(t.fieldRef(n));
        std::vector<QByteArrayView> views(refs.size());
        // The views are filled in the order of refs, which lets index i be compared with the
        // single lookup for refs[i].
        t.lineValueViews(line, refs.data(), int(refs.size()), views.data());
        for (size_t i = 0; i < refs.size(); ++i)
            QCOMPARE(views[i].toByteArray(), t.lineValueView(refs[i], line).toByteArray());
    }
};

QTEST_GUILESS_MAIN(TestLineValues)
#include "tst_linevalues.moc"
