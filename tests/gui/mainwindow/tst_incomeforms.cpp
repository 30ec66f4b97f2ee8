// SPDX-License-Identifier: GPL-3.0-or-later
// A ledger with income in the main window: the report page with the income block and the
// profit, its printout, and the window "Umsatzsteuer" opened from the menu "Formulare".
#include "support/LedgerBuilder.h"
#include "support/MainWindowFixture.h"
#include "support/PrintTestTools.h"
#include "support/ScriptedPrompts.h"
#include "gui/dialogs/VatReturnDialog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/pages/EvaluationPage.h"
#include "gui/pages/ReportPage.h"
#include "gui/printing/PrintPreviewWindow.h"
#include "gui/printing/PrinterChoice.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Every Window below passes this function to MainWindow as its clock, so text built from the
// current time compares against a fixed string, such as the "Ausdruck vom" stamp checked in
// vatWindowFromTheMenu.
QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 4, 20), QTime(9, 30));
}

// March 2026: income 1190,00 at 19 % and 107,00 at 7 %, an expense 119,00 at 19 %; and income
// without a rate or position, which a small business books on its own position.
void writeIncomeLedger(const QString& fileName)
{
    // The tests below rely on these totals. Net income at a rate is 1000 + 100 = 1100, and gross
    // income is 1190 + 107 + 200 = 1497. The one expense is 100 net and 119 gross. Only the
    // expense names an EÜR position. The May row has no Netto, MWSt or MWStProz and lies outside
    // March, so the March VAT return leaves it out while the whole year includes it.
    const TableFile table = ledgerWithEinOf({
        {{"Beleg", "1"}, {"ID", "1"}, {"Datum", "10.03.2026"}, {"Kategorie", "Honorar"}, {"Buchungstext", "Rechnung 1"},
         {"Ein", "1190,00"}, {"Netto", "1000,00"}, {"MWSt", "190,00"}, {"MWStProz", "19"}},
        {{"Beleg", "2"}, {"ID", "2"}, {"Datum", "11.03.2026"}, {"Kategorie", "Honorar"}, {"Buchungstext", "Rechnung 2"},
         {"Ein", "107,00"}, {"Netto", "100,00"}, {"MWSt", "7,00"}, {"MWStProz", "7"}},
        {{"Beleg", "3"}, {"ID", "3"}, {"Datum", "12.03.2026"}, {"Kategorie", "Büro"}, {"Buchungstext", "Beratung"},
         {"Aus", "119,00"}, {"Netto", "100,00"}, {"MWSt", "19,00"}, {"MWStProz", "19"},
         {"EUER", "Bezogene Fremdleistungen"}},
        {{"Beleg", "4"}, {"ID", "4"}, {"Datum", "20.05.2026"}, {"Kategorie", "Honorar"}, {"Buchungstext", "Vortrag"},
         {"Ein", "200,00"}},
    });
    // On failure QVERIFY returns only from this helper. The calling test records the failure and
    // keeps running, so a failed save also shows up as mismatches further down.
    QVERIFY(table.saveToFile(fileName));
}

// Reads the display text of each column of one row through model->index(row, c).data(). Empty
// cells give empty strings, which is why the profit row is compared with "" in its unused columns.
QStringList rowOf(const QAbstractItemModel* model, int row)
{
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c)
        cells << model->index(row, c).data().toString();
    return cells;
}

// Members are built in declaration order: home, then prompts, then the window, which needs both.
// Destruction runs in reverse, so the window is gone before the prompts and the home folder it
// used.
struct Window
{
    TestHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;

    // Settings are written before the window exists because the window reads them while it is
    // built. The ledger is saved as Zettelwald.zwk in the data folder, the file a window starts on
    // when no Lastfile is set. The installed printer list is set to empty here and is given
    // std::nullopt again in the destructor.
    explicit Window(const QByteArray& settings = QByteArray())
    {
        if (!settings.isEmpty())
            home.writeSettings(settings);
        writeIncomeLedger(home.data(QStringLiteral("Zettelwald.zwk")));
        printers::setInstalledForTests(QStringList{});
        w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow);
        w->resize(1280, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    ~Window() { printers::setInstalledForTests(std::nullopt); }
    // Reaches the report page by clicking its toolbar button, as a user would, instead of calling
    // into the page.
    void enterReport() const
    {
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("bnReport")), Qt::LeftButton);
    }
};

} // namespace

class TestIncomeForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reportPageShowsIncomeAndProfit_data();
    void reportPageShowsIncomeAndProfit();
    void reportPrintsTheWholeEuer();
    void vatWindowFromTheMenu();
    void vatWindowOfASmallBusiness();
    void evaluationOfIncomeAndExpenses();
};

// "firstPositions" holds column 2 of rows 0 to 2. With VAT, row 0 (the small-business position)
// stays 0,00, row 1 gets 1000 + 100 = 1100,00 net, and row 2 gets the 200,00 of May. As a small
// business, all three incomes land gross on row 0: 1190 + 107 + 200 = 1497,00. The profit is the
// same in both rows: 1497 - 119 = 1378,00.
void TestIncomeForms::reportPageShowsIncomeAndProfit_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("firstPositions"); // amounts of the first three positions
    QTest::addColumn<QStringList>("profit");

    // The booking of May without a rate is tax-free income: 1100 + 200 + 197 - 119.
    QTest::newRow("with VAT") << QByteArray() << QStringList{"0,00", "1100,00", "200,00"}
                              << QStringList{"", "Gewinn", "1378,00", "", ""};
    // Without a chosen position a small business books everything on its own position, gross.
    QTest::newRow("small business") << QByteArray("[Optionen]\nKleinunternehmer=1\n")
                                    << QStringList{"1497,00", "0,00", "0,00"}
                                    << QStringList{"", "Gewinn", "1378,00", "", ""};
}

// The row numbers are fixed places in the report layout. Row 8 is the income sum, row 10 heads the
// expense block, and row 14 receives the 119,00 expense in its Summe Brutto column. The income sum
// is 1497,00 in both data rows; with VAT it is 1100 + 200 + 197 of VAT taken in. The last two rows
// are found from rowCount, so they hold wherever the expense block ends.
void TestIncomeForms::reportPageShowsIncomeAndProfit()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, firstPositions);
    QFETCH(QStringList, profit);
    Window win(settings);
    win.enterReport();
    ReportPage* page = win.w->reportPage();
    QCOMPARE(page->lbReport->text(), QStringLiteral("Report EÜR für 2026"));
    const QAbstractItemModel* model = page->sgReport->model();
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Betriebseinnahmen"));
    QCOMPARE(rowOf(model, 0)[1], QStringLiteral("Betriebseinnahmen als umsatzsteuerlicher Kleinunternehmer"));
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{rowOf(model, 0)[2], rowOf(model, 1)[2], rowOf(model, 2)[2]}), firstPositions);
    QCOMPARE(rowOf(model, 8).mid(1, 2), (QStringList{"Summe Betriebseinnahmen", "1497,00"}));
    // The expense block follows with its own header row.
    QCOMPARE(rowOf(model, 10), (QStringList{"Zeile", "EÜR-Bezugsfeld", "Summe Netto", "AfA", "Summe Brutto"}));
    QCOMPARE(rowOf(model, 14)[4], QStringLiteral("119,00"));
    const int last = model->rowCount() - 1;
    QCOMPARE(rowOf(model, last - 1).mid(1, 2), (QStringList{"Summe Betriebsausgaben", "119,00"}));
    QCOMPARE(rowOf(model, last), profit);
}

// Answers are queued in the order the prompts open: first the print preview, then the file name
// that its PDF button asks for. The preview returns Rejected after its PDF button has written the
// file, and allAnswered confirms that both answers were used.
void TestIncomeForms::reportPrintsTheWholeEuer()
{
    Window win;
    win.enterReport();
    const QString target = win.home.data(QStringLiteral("euer.pdf"));
    win.prompts.answerDialog([&](QDialog& d) {
        auto& preview = static_cast<PrintPreviewWindow&>(d);
        QTest::mouseClick(preview.bnPdf, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    win.prompts.answerText(target);
    QTest::mouseClick(win.w->findChild<QPushButton*>(QStringLiteral("sbPrint1")), Qt::LeftButton);
    QVERIFY(win.prompts.allAnswered());
    const QString text = pdfText(fileBytes(target));
    QVERIFY2(text.contains(QStringLiteral("Report EÜR für")), qPrintable(text.left(300)));
    QVERIFY(!text.contains(QStringLiteral("Betriebsausgaben für")));
    QVERIFY(text.indexOf(QStringLiteral("Summe Betriebseinnahmen")) < text.indexOf(QStringLiteral("Summe über alles")));
    QVERIFY(text.contains(QStringLiteral("Gewinn")));
    QVERIFY(text.contains(QStringLiteral("1378,00")));
    // The whole EÜR runs onto a second page rather than past the frame of the first, whose
    // footer comes after its last row.
    const QString first = pdfText(fileBytes(target), 1, 1);
    const QString second = pdfText(fileBytes(target), 2, 2);
    QVERIFY(!second.isEmpty());
    // On page one, the footer "Seite 1" must come after the last "Tatsächliche KfZ-Kosten", so the
    // rows end before the footer and do not run over it.
    QVERIFY(first.indexOf(QStringLiteral("Seite 1")) > first.lastIndexOf(QStringLiteral("Tatsächliche KfZ-Kosten")));
    QVERIFY(second.contains(QStringLiteral("Summe über alles")));
    QVERIFY(second.contains(QStringLiteral("Gewinn")));
}

// Three prompts are queued and open nested: the VAT dialog, then the print preview from its
// "Drucken" button, then the file name asked for by the preview's PDF button. The dialog's handler
// reads the table before and after the period changes, closes through "Schließen" and returns the
// result that button left.
void TestIncomeForms::vatWindowFromTheMenu()
{
    Window win;
    QAction* action = win.w->findChild<QAction*>(QStringLiteral("mnu_Umsatzsteuer"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Umsatzsteuer-Voranmeldung..."));
    const QString target = win.home.data(QStringLiteral("ust.pdf"));
    QStringList whole, march;
    QString caption, printed;
    win.prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<VatReturnDialog&>(d);
        caption = dlg.windowTitle();
        dlg.show();
        // As it opens: the calculation period, the whole year 2026.
        for (int r = 0; r < dlg.sgUst->rowCount(); ++r)
            whole << dlg.sgUst->item(r, 0)->text() + QLatin1Char('=') + dlg.sgUst->item(r, 2)->text();
        // From "Alle Quartale" seven entries down to "März".
        dlg.cbZeitraum->setFocus();
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(dlg.cbZeitraum, Qt::Key_Down);
        for (int r = 0; r < dlg.sgUst->rowCount(); ++r)
            march << dlg.sgUst->item(r, 0)->text() + QLatin1Char('=') + dlg.sgUst->item(r, 2)->text();
        QTest::mouseClick(dlg.bnDrucken, Qt::LeftButton);
        QTest::mouseClick(dlg.bnSchliessen, Qt::LeftButton);
        return dlg.result();
    });
    win.prompts.answerDialog([&](QDialog& d) {
        auto& preview = static_cast<PrintPreviewWindow&>(d);
        printed = preview.pnStatus->text();
        QTest::mouseClick(preview.bnPdf, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    win.prompts.answerText(target);
    action->trigger();
    QVERIFY(win.prompts.allAnswered());
    QCOMPARE(caption, QStringLiteral("Umsatzsteuer"));
    // The year adds the tax-free income of May.
    QCOMPARE(whole, (QStringList{"Kz 81=1000", "Steuer zu Kz 81=190,00", "Kz 86=100", "Steuer zu Kz 86=7,00",
                                 "Kz 48=200", "Kz 66=19,00", "Kz 83=178,00"}));
    // Kz 83 is 190 + 7 - 19 = 178,00: the tax on Kz 81 and Kz 86 less the input tax in Kz 66. Kz
    // 48 = 200 appears only for the whole year, because the May booking lies outside March. Bases
    // show as whole numbers ("1000"), while taxes keep two decimals.
    QCOMPARE(march, (QStringList{"Kz 81=1000", "Steuer zu Kz 81=190,00", "Kz 86=100", "Steuer zu Kz 86=7,00",
                                 "Kz 66=19,00", "Kz 83=178,00"}));
    QCOMPARE(printed, QStringLiteral("Seite 1 von 1"));
    // The file-name prompt records the proposed path and the filter joined by "|". The proposed
    // name carries the chosen period, March, and the year.
    QCOMPARE(win.prompts.asked.last().text,
             win.home.data(QStringLiteral("Umsatzsteuer-Voranmeldung März 2026.pdf")) + QStringLiteral("|PDF-Dateien (*.pdf)"));
    const QString text = pdfText(fileBytes(target));
    QVERIFY2(text.contains(QStringLiteral("Umsatzsteuer-Voranmeldung März 2026, Ausdruck vom 20.04.2026, 09:30")),
             qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("Kz 83")));
    QVERIFY(text.contains(QStringLiteral("178,00")));
}

// For a small business the table has exactly one row, read from column 1 rather than the Kz
// column. The handler rejects at once, so nothing further is scripted.
void TestIncomeForms::vatWindowOfASmallBusiness()
{
    Window win("[Optionen]\nKleinunternehmer=1\n");
    QStringList rows;
    win.prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<VatReturnDialog&>(d);
        for (int r = 0; r < dlg.sgUst->rowCount(); ++r)
            rows << dlg.sgUst->item(r, 1)->text();
        return int(QDialog::Rejected);
    });
    win.w->findChild<QAction*>(QStringLiteral("mnu_Umsatzsteuer"))->trigger();
    QCOMPARE(rows, QStringList{"Keine Umsatzsteuer (§ 19 UStG)"});
}

// The left panel chooses what is summed; "Beides" draws income and expenses in two colours and
// the sum line gives the difference. Net amounts: the income of May has none and stays out.
void TestIncomeForms::evaluationOfIncomeAndExpenses()
{
    Window win;
    QTest::mouseClick(win.w->findChild<QToolButton*>(QStringLiteral("bnAusw")), Qt::LeftButton);
    EvaluationPage* page = win.w->findChild<EvaluationPage*>();
    QVERIFY(page);
    // Each Down key moves the combo box one entry: Ausgaben, then Einnahmen, then Beides. The net
    // sums are 100,00 for expenses, 1000 + 100 = 1100,00 for income, and 1100 - 100 = 1000,00 for
    // both.
    QCOMPARE(page->cbArt->currentText(), QStringLiteral("Ausgaben"));
    QCOMPARE(page->lbAuswertungSumme->text(), QStringLiteral("Summe: 100,00 €"));
    page->cbArt->setFocus();
    QTest::keyClick(page->cbArt, Qt::Key_Down);
    QCOMPARE(page->cbArt->currentText(), QStringLiteral("Einnahmen"));
    QCOMPARE(page->lbAuswertungSumme->text(), QStringLiteral("Summe: 1100,00 €"));
    QTest::keyClick(page->cbArt, Qt::Key_Down);
    QCOMPARE(page->cbArt->currentText(), QStringLiteral("Beides"));
    QCOMPARE(page->lbAuswertungSumme->text(), QStringLiteral("Einnahmen 1100,00 € - Ausgaben 100,00 € = 1000,00 €"));
    QStringList bars;
    // Each bar's label names its category and its side. Expenses come out maroon and income green,
    // listed in the order the view holds them.
    for (const evaluation::Bar& b : page->view().bars)
        bars << b.label + QLatin1Char(' ') + b.colourName;
    QCOMPARE(bars, (QStringList{"Büro (Aus) maroon", "Honorar (Ein) green"}));
}

QTEST_MAIN(TestIncomeForms)
#include "tst_incomeforms.moc"
