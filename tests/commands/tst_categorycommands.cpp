// SPDX-License-Identifier: GPL-3.0-or-later
// The category page's commands on the category list, and renaming a category in the bookings.
#include "commands/CategoryCommands.h"
#include "core/model/LedgerFile.h"

#include <QTest>

namespace {

// Wraps setEntries so each data row can give a category list as plain strings; listCommands later
// compares entries() with the expected list, so the order of the strings counts.
CategoryList listOf(const QStringList& entries)
{
    CategoryList l;
    l.setEntries(entries);
    return l;
}

// Bookings with these categories; a text with "|" is a split booking whose parts have the
// categories between the bars.
TableFile ledgerOf(const QStringList& categories)
{
    // Each booking is built as an empty line that appendValue extends field by field; appendRow
    // then stores it as the next row of the table.
    TableFile t;
    ledger::newLedger(t);
    // Numbering from 1 gives row r the text "B<r+1>" and the ID r+1, which renameInBookings uses
    // to check that no row moved or lost a field.
    int id = 1;
    for (const QString& c : categories) {
        QString line;
        t.appendValue(line, QStringLiteral("Buchungstext"), QStringLiteral("B%1").arg(id));
        // Any text containing a bar becomes a split booking. The Kategorie field holds
        // ledger::kSplitCategory, and the parts' categories go into the Splittbuchung field.
        if (c.contains(u'|')) {
            QStringList parts;
            // SkipEmptyParts drops the empty pieces from the leading and trailing bars, so
            // "|Kfz|Reise:Bahn|" gives two parts. Each part has eight cells joined by 0x05 with
            // the category second, at index 1, where categoriesOf reads it back. The parts are
            // then joined by 0x06.
            for (const QString& pc : c.split(u'|', Qt::SkipEmptyParts))
                parts << QStringList{QStringLiteral("Teil"), pc, QStringLiteral("1,00"), QStringLiteral("1,00"),
                                     QStringLiteral("0,00"), QStringLiteral("0"), QString(), QString()}
                             .join(QChar(0x05));
            t.appendValue(line, QStringLiteral("Kategorie"), ledger::kSplitCategory);
            t.appendValue(line, QStringLiteral("Splittbuchung"), parts.join(QChar(0x06)));
        } else {
            t.appendValue(line, QStringLiteral("Kategorie"), c);
        }
        t.appendValue(line, QStringLiteral("ID"), QString::number(id++));
        t.appendRow(line);
    }
    return t;
}

// The categories of each booking as ledgerOf takes them.
QStringList categoriesOf(const TableFile& t)
{
    // Reverses ledgerOf. A row with an empty Splittbuchung gives its Kategorie. A split row gives
    // a bar before each part's category and none after the last, so "|Büro|Reise|" comes back as
    // "|Büro|Reise". This is why the expected lists in renameInBookings_data have no trailing bar.
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        const QString parts = t.value(QStringLiteral("Splittbuchung"), r);
        if (parts.isEmpty()) {
            out << t.value(QStringLiteral("Kategorie"), r);
            continue;
        }
        QString joined;
        for (const QString& part : parts.split(QChar(0x06)))
            joined += u'|' + part.split(QChar(0x05)).value(1);
        out << joined;
    }
    return out;
}

} // namespace

class TestCategoryCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedNames_data()
    {
        // The NameCheck result is held as an int column so QFETCH needs no metatype for the enum.
        // typedNames casts the result of checkName the same way before comparing.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("check");
        QTest::newRow("a plain name") << "Büro" << int(categories::NameCheck::Ok);
        QTest::newRow("an empty name") << "" << int(categories::NameCheck::Empty);
        // A colon anywhere in the name is rejected, including at the end. An empty name gets its
        // own result, Empty.
        QTest::newRow("a colon anywhere") << "Büro:Porto" << int(categories::NameCheck::Colon);
        QTest::newRow("a trailing colon") << "Reise:" << int(categories::NameCheck::Colon);
    }
    void typedNames()
    {
        QFETCH(QString, name);
        QFETCH(int, check);
        QCOMPARE(int(categories::checkName(name)), check);
    }

    void listCommands_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("selected");

        // "AltBüro:Porto" sorts before "Büro" and contains "Büro" inside its main name. The rename
        // rows use it to show that only entries whose whole main name matches are moved.
        const QStringList office{"AltBüro:Porto", "Büro", "Büro:Papier", "Büro:Porto", "Reise"};
        // The name matches an existing entry apart from letter case, so the list stays as it was
        // and the selection is an empty string.
        QTest::newRow("a main category already there in other letter case changes nothing")
            << QStringList{"büro"} << "addMain" << QStringList{"Büro"} << QStringList{"büro"} << "";
        QTest::newRow("a new main category is sorted in")
            << QStringList{"Büro", "Reise"} << "addMain" << QStringList{"Kfz"}
            << QStringList{"Büro", "Kfz", "Reise"} << "Kfz";
        QTest::newRow("a subcategory goes below its main category")
            << QStringList{"Büro", "Büro:Porto"} << "addSub" << QStringList{"Büro", "Papier"}
            << QStringList{"Büro", "Büro:Papier", "Büro:Porto"} << "Büro:Papier";
        QTest::newRow("renaming a main category moves its subcategories, not those of AltBüro")
            << office << "renameMain" << QStringList{"Büro", "Office"}
            << QStringList{"AltBüro:Porto", "Office", "Office:Papier", "Office:Porto", "Reise"} << "Office";
        QTest::newRow("renaming a subcategory")
            << office << "renameSub" << QStringList{"Büro", "Porto", "Briefe"}
            << QStringList{"AltBüro:Porto", "Büro", "Büro:Briefe", "Büro:Papier", "Reise"} << "Büro:Briefe";
        // Renaming a subcategory to a name that differs only in letter case is accepted and
        // replaces the entry rather than being refused as a duplicate.
        QTest::newRow("a subcategory may change only its letter case")
            << QStringList{"Büro", "Büro:porto"} << "renameSub" << QStringList{"Büro", "porto", "Porto"}
            << QStringList{"Büro", "Büro:Porto"} << "Büro:Porto";
        // Only "Reise" and the entries starting with "Reise:" are removed. "Dienstreise" and
        // "Dienstreise:Bahn" stay although their names contain "reise".
        QTest::newRow("deleting Reise keeps Dienstreise:Bahn")
            << QStringList{"Dienstreise", "Dienstreise:Bahn", "Reise", "Reise:Bahn", "Reise:Hotel"} << "remove"
            << QStringList{"Reise"} << QStringList{"Dienstreise", "Dienstreise:Bahn"} << "";
        QTest::newRow("deleting a subcategory keeps its main category")
            << QStringList{"Reise", "Reise:Bahn", "Reise:Hotel"} << "remove" << QStringList{"Reise:Bahn"}
            << QStringList{"Reise", "Reise:Hotel"} << "";
    }
    void listCommands()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, command);
        QFETCH(QStringList, args);
        QFETCH(QStringList, after);
        QFETCH(QString, selected);
        CategoryList list = listOf(before);
        QString result;
        // Dispatches on the command name. removeCategory is not assigned to result, so result
        // stays empty for the remove rows, which is why their selected column is "".
        if (command == u"addMain")
            result = categories::addMain(list, args[0]);
        else if (command == u"addSub")
            result = categories::addSub(list, args[0], args[1]);
        else if (command == u"renameMain")
            result = categories::renameMain(list, args[0], args[1]);
        else if (command == u"renameSub")
            result = categories::renameSub(list, args[0], args[1], args[2]);
        else
            categories::removeCategory(list, args[0]);
        QCOMPARE(list.entries(), after);
        QCOMPARE(result, selected);
    }

    void renameInBookings_data()
    {
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QStringList>("after");

        // changed is both the count that countBookingsUsing reports before the rename and the
        // return value of renameInBookings. Here only "Büro" and "Büro:Porto" count, giving 2.
        // "AltBüro:Porto", lower-case "büro" and "Bürobedarf" keep their names.
        QTest::newRow("a main category and its subcategories, not AltBüro or büro")
            << QStringList{"Büro", "Büro:Porto", "AltBüro:Porto", "büro", "Bürobedarf"} << "Büro" << "Office" << 2
            << QStringList{"Office", "Office:Porto", "AltBüro:Porto", "büro", "Bürobedarf"};
        QTest::newRow("a subcategory exactly, letter case counts")
            << QStringList{"Büro:Porto", "Büro:porto", "Büro:Porto2", "Büro"} << "Büro:Porto" << "Büro:Briefe" << 1
            << QStringList{"Büro:Briefe", "Büro:porto", "Büro:Porto2", "Büro"};
        // The first booking has two matching parts, "Büro:Porto" and "Büro", yet adds only 1 to
        // the count. The second booking has no matching part and stays as it is.
        QTest::newRow("split parts are renamed, other parts stay")
            << QStringList{"|Büro:Porto|Reise:Bahn|Büro|", "|Reise:Bahn|"} << "Büro" << "Office" << 1
            << QStringList{"|Office:Porto|Reise:Bahn|Office", "|Reise:Bahn"};
        QTest::newRow("a split booking counts once however many parts match")
            << QStringList{"|Reise|Reise:Bahn|Reise:Hotel|"} << "Reise" << "Dienstreise" << 1
            << QStringList{"|Dienstreise|Dienstreise:Bahn|Dienstreise:Hotel"};
        QTest::newRow("the last part of a split booking")
            << QStringList{"|Kfz|Reise:Bahn|"} << "Reise:Bahn" << "Reise:Zug" << 1
            << QStringList{"|Kfz|Reise:Zug"};
        QTest::newRow("unused: nothing changes")
            << QStringList{"Kfz", "|Kfz:Benzin|"} << "Reise" << "Fahrt" << 0 << QStringList{"Kfz", "|Kfz:Benzin"};
    }
    void renameInBookings()
    {
        QFETCH(QStringList, bookings);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, changed);
        QFETCH(QStringList, after);
        TableFile t = ledgerOf(bookings);
        // The count is taken before the rename and must equal the rename's return value, so both
        // functions must agree on which bookings match.
        QCOMPARE(categories::countBookingsUsing(t, from), changed);
        // The texts are collected by an immediately invoked lambda before the rename, so the loop
        // below can compare each row's text with its earlier value.
        const QStringList texts = [&] {
            QStringList out;
            for (int r = 0; r < t.rowCount(); ++r)
                out << t.value(QStringLiteral("Buchungstext"), r);
            return out;
        }();
        QCOMPARE(categories::renameInBookings(t, from, to), changed);
        QCOMPARE(categoriesOf(t), after);
        // Nothing else in the lines moved.
        for (int r = 0; r < t.rowCount(); ++r) {
            // The text and the ID staying at r+1 show that the rename only rewrote categories and
            // did not reorder rows or drop the other fields.
            QCOMPARE(t.value(QStringLiteral("Buchungstext"), r), texts.at(r));
            QCOMPARE(t.value(QStringLiteral("ID"), r), QString::number(r + 1));
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCategoryCommands)
#include "tst_categorycommands.moc"
