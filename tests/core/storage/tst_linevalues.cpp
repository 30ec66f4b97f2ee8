// SPDX-License-Identifier: GPL-3.0-or-later
// Reading several values of a line in one pass must find exactly what the single lookup finds.
#include "core/base/Errors.h"
#include "core/storage/TableFile.h"

#include <QTest>

class TestLineValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        line.replace("[1]", "\x01").replace("[8]", "\x08");
        TableFile t;
        t.newTable(QStringLiteral("A\x01" "B\x01" "C\x01" "D\x01" "E\x01" "F\x01" "G\x01" "H\x01" "I\x01" "J\x01" "K"));
        const QStringList names{"K", "A", "B", "C", "J", "Fehlt", "A"};
        std::vector<TableFile::FieldRef> refs;
        for (const QString& n : names)
            refs.push_back(t.fieldRef(n));
        std::vector<QByteArrayView> views(refs.size());
        t.lineValueViews(line, refs.data(), int(refs.size()), views.data());
        for (size_t i = 0; i < refs.size(); ++i)
            QCOMPARE(views[i].toByteArray(), t.lineValueView(refs[i], line).toByteArray());
    }

    // A line break would split the row in the file; a separator would shift its fields (an ID
    // could be made to read 999). Every way of writing a value refuses them and changes nothing.
    void valuesThatWouldBreakTheLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("line feed") << QStringLiteral("Rechnung 4711\nBüromaterial");
        QTest::newRow("carriage return") << QStringLiteral("a\rb");
        QTest::newRow("item separator") << QStringLiteral("x\x01" "10\x08" "999");
        QTest::newRow("value separator") << QStringLiteral("x\x08y");
    }
    void valuesThatWouldBreakTheLine()
    {
        QFETCH(QString, value);
        TableFile t;
        t.newTable(QStringLiteral("Buchungstext\x01ID"));
        t.appendRow(QStringLiteral("1\x08" "alt\x01" "2\x08" "7"));
        const QByteArray row = t.rows.at(0);
        const QString expected = TableFile::badValueText(QStringLiteral("Buchungstext"));
        auto refused = [&](auto&& write) {
            try {
                write();
            } catch (const ZwError& e) {
                return e.text() == expected;
            }
            return false;
        };
        QVERIFY(refused([&] { t.setValue(QStringLiteral("Buchungstext"), value, 0); }));
        QCOMPARE(t.rows.at(0), row);
        QString line = QStringLiteral("2\x08" "7");
        QVERIFY(refused([&] { t.setLineValue(line, QStringLiteral("Buchungstext"), value); }));
        QVERIFY(refused([&] { t.appendValue(line, QStringLiteral("Buchungstext"), value); }));
        QCOMPARE(line, QStringLiteral("2\x08" "7"));
        QVERIFY(refused([&] { t.setValueUtf8(t.fieldRef(QStringLiteral("Buchungstext")), value.toUtf8(), 0); }));
        QCOMPARE(t.rows.at(0), row);
        QCOMPARE(t.value(QStringLiteral("ID"), 0), QStringLiteral("7"));
        // A tab or other text is stored as it is.
        t.setValue(QStringLiteral("Buchungstext"), QStringLiteral("a\tb ü"), 0);
        QCOMPARE(t.value(QStringLiteral("Buchungstext"), 0), QStringLiteral("a\tb ü"));
    }
};

QTEST_GUILESS_MAIN(TestLineValues)
#include "tst_linevalues.moc"
