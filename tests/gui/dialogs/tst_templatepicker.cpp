// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DialogFixture.h"
#include "gui/dialogs/TemplatePicker.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Each test builds its own DialogFixture and adds only the rows it searches, then drives the
// picker through its widgets and actions.
class TestVorlage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchAndTakeOver();
    void noResultTakesNothing();
};

void TestVorlage::searchAndTakeOver()
{
    DialogFixture f;
    // Of the three rows, two contain "porto" in different letter case and one does not, so the
    // search must ignore case and keep book order: row 0 is "Porto Mai" and row 1 is "PORTO Juni".
    f.add({{"Buchungstext", "Porto Mai"}, {"Kategorie", "Büro:Porto"}, {"Empfaenger", "Post"}, {"Aus", "5,50"},
           {"MWStProz", "0"}});
    f.add({{"Buchungstext", "Miete"}, {"Aus", "500,00"}});
    f.add({{"Buchungstext", "PORTO Juni"}, {"Aus", "3,00"}});
    TemplatePicker picker(f.book.table);
    picker.setSearchMode(QStringLiteral("Ausgaben"));
    QStringList pages;
    // The help action's page opener is replaced by a recorder, so triggering help opens nothing
    // and the page name can be compared.
    picker.openHelpPage = [&](const QString& page) { pages.append(page); };
    picker.show();
    QCOMPARE(picker.windowTitle(), QStringLiteral("Buchungsvorlage aus bisheriger Buchung..."));
    QStringList titles;
    for (int c = 0; c < picker.sgfind->columnCount(); ++c)
        titles.append(picker.sgfind->horizontalHeaderItem(c)->text());
    // The header reads "Empfänger" while the record field is "Empfaenger", and the Betrag column
    // shows the Aus value, as the "3,00" in row 1, column 3 checks below.
    QCOMPARE(titles, (QStringList{"Buchungstext", "Kategorie", "Empfänger", "Betrag"}));

    // Enter in the search text starts the search.
    QTest::keyClicks(picker.edFind, QStringLiteral("porto"));
    QTest::keyClick(picker.edFind, Qt::Key_Return);
    QCOMPARE(picker.sgfind->rowCount(), 2);
    QCOMPARE(picker.sgfind->item(0, 0)->text(), QStringLiteral("Porto Mai"));
    QCOMPARE(picker.sgfind->item(0, 2)->text(), QStringLiteral("Post"));
    QCOMPARE(picker.sgfind->item(1, 3)->text(), QStringLiteral("3,00"));
    // Return in the search field only runs the search; the dialog neither accepts nor closes.
    QVERIFY(picker.isVisible());

    picker.findChild<QAction*>(QStringLiteral("acHelp"))->trigger();
    QCOMPARE(pages, QStringList{QStringLiteral("Buchungsvorlage.htm")});

    picker.sgfind->selectRow(1);
    // The double-click signal is emitted directly instead of by mouse, so the test does not depend
    // on cell geometry; it must accept the dialog with row 1.
    Q_EMIT picker.sgfind->cellDoubleClicked(1, 0);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    // selectedLine joins the chosen record's fields with the character 0x01, and its first field
    // is that row's Buchungstext.
    QCOMPARE(picker.selectedLine().split(QChar(0x01)).value(0), QStringLiteral("PORTO Juni"));
}

void TestVorlage::noResultTakesNothing()
{
    // The only row is "Miete", so a search for "porto" finds nothing.
    DialogFixture f;
    f.add({{"Buchungstext", "Miete"}, {"Aus", "500,00"}});
    TemplatePicker picker(f.book.table);
    picker.setSearchMode(QStringLiteral("Ausgaben"));
    picker.show();
    picker.edFind->setText(QStringLiteral("porto"));
    picker.bnStart->click();
    QCOMPARE(picker.sgfind->rowCount(), 0);
    // Taking over with no rows listed must leave the dialog open and the selection empty.
    picker.findChild<QAction*>(QStringLiteral("acTake"))->trigger();
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.selectedLine(), QString());
    // A new search starts from an empty list.
    picker.edFind->setText(QStringLiteral("miete"));
    picker.bnStart->click();
    // The "miete" search fills one row. The following search with empty text lists none, and that
    // earlier hit must not survive in the table or in lines().
    picker.edFind->setText(QString());
    picker.bnStart->click();
    QCOMPARE(picker.sgfind->rowCount(), 0);
    QVERIFY(picker.lines().isEmpty());
}

QTEST_MAIN(TestVorlage)
#include "tst_templatepicker.moc"
