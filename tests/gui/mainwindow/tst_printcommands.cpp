// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands of the main window: the print period dialog, the stored printer, the
// preview on the booking list and what stops a printout.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/PrintTestTools.h"
#include "gui/kit/DateEdit.h"
#include "gui/pages/BookingPage.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/printing/PrintPreviewWindow.h"
#include "gui/printing/PrinterChoice.h"
#include "gui/printing/PrintPeriodDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// One booking lies in 2010, before the proposed period. Only booking 2 falls on 03.01.2011 and
// only booking 3 falls on or after 01.02.2011, so each of those periods is expected to give a
// one-page preview.
const QList<TestBooking> kBookings = {
    {"1", "31.12.2010", "Altjahr", "Büro", "5,00", ""},
    {"2", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"3", "10.02.2011", "Papier", "Büro:Papier", "5,00", ""},
};

// Replaces a date field's whole text as a user would: Ctrl+A and Delete empty the line edit, then
// the text is typed key by key so the field handles each character.
void typeDate(DateEdit* field, const QString& text)
{
    QLineEdit* edit = field->lineEdit();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Filled in by a preview callback. When no preview opens, the defaults stay, so comparing opened
// with false and pages with 0 checks that none appeared.
struct PreviewSeen
{
    bool opened = false;
    int pages = 0;
    QString status;
    QString directHint;
};

} // namespace

class TestPrintCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void periodDialog_data();
    void periodDialog();
    void ctrlPOpensThePreviewOnTheStoredPrinter();
    void badDateStopsBeforeThePreview();
    void nothingToPrint();
    void reportPagePrintsTheEurList();
};

// Runs after each test function and clears the installed-printer list set for tests, so one test's
// printers do not carry over into the next.
void TestPrintCommands::cleanup()
{
    printers::setInstalledForTests(std::nullopt);
}

void TestPrintCommands::periodDialog_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("pages"); // 0: no preview
    // From and to are the same day and both count, so booking 2 alone fills one page.
    QTest::newRow("one day, both ends inclusive") << "03.01.2011" << "03.01.2011" << QString() << 1;
    // A refused period keeps the dialog open and shows the message, and no preview follows.
    QTest::newRow("start after the end is refused")
        << "10.02.2011" << "03.01.2011" << QStringLiteral("Das Enddatum muss hinter dem Anfangsdatum liegen!") << 0;
    QTest::newRow("an incomplete date is refused")
        << "10.02." << "03.01.2011" << QStringLiteral("Bitte geben Sie ein gültiges Datum ein.") << 0;
}

void TestPrintCommands::periodDialog()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(int, pages);
    TestHome home;
    writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kBookings);
    ScriptedPrompts prompts;
    // No printers are installed for this test.
    printers::setInstalledForTests(QStringList{});
    MainWindow w(home.paths, prompts, fixedNow);

    QString caption;
    QString shownFrom;
    QString shownTo;
    bool stayedOpen = false;
    // Reads the proposed dates before typing over them. If OK refuses the period, the dialog is
    // still visible; the cancel button then closes it, so the result is Rejected and no preview is
    // asked for.
    prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<PrintPeriodDialog&>(d);
        caption = dlg.windowTitle();
        shownFrom = dlg.dtVon->lineEdit()->text();
        shownTo = dlg.dtBis->lineEdit()->text();
        dlg.show();
        typeDate(dlg.dtVon, from);
        typeDate(dlg.dtBis, to);
        QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
        stayedOpen = dlg.isVisible();
        if (stayedOpen)
            QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
        return dlg.result();
    });
    PreviewSeen seen;
    // The preview answer is scripted only for rows that expect pages, so allAnswered only holds if
    // the calls came in that order.
    if (pages > 0) {
        prompts.answerDialog([&](QDialog& d) {
            auto& preview = static_cast<PrintPreviewWindow&>(d);
            seen.opened = true;
            seen.pages = preview.pageCount();
            return int(QDialog::Rejected);
        });
    }
    QTest::mouseClick(w.bookingPage()->sbPrint, Qt::LeftButton);
    QVERIFY(prompts.allAnswered());
    QCOMPARE(caption, QStringLiteral("Buchungsliste drucken..."));
    // The proposed period is the whole year of fixedNow.
    QCOMPARE(shownFrom, QStringLiteral("01.01.2011"));
    QCOMPARE(shownTo, QStringLiteral("31.12.2011"));
    QCOMPARE(prompts.shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(stayedOpen, !message.isEmpty());
    QCOMPARE(seen.opened, pages > 0);
    QCOMPARE(seen.pages, pages);
}

void TestPrintCommands::ctrlPOpensThePreviewOnTheStoredPrinter()
{
    TestHome home;
    // The printer stored in the settings is the second of the two installed below, so picking the
    // first one would fail the tool tip check.
    home.writeSettings("[Drucken]\nActivePrinter=Zweiter\n");
    writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kBookings);
    ScriptedPrompts prompts;
    printers::setInstalledForTests(QStringList{"Erster", "Zweiter"});
    MainWindow w(home.paths, prompts, fixedNow);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // OK keeps the proposed period; the next print proposes what was chosen.
    prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<PrintPeriodDialog&>(d);
        dlg.show();
        typeDate(dlg.dtVon, QStringLiteral("01.02.2011"));
        QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
        return dlg.result();
    });
    PreviewSeen seen;
    prompts.answerDialog([&](QDialog& d) {
        auto& preview = static_cast<PrintPreviewWindow&>(d);
        seen.opened = true;
        seen.pages = preview.pageCount();
        seen.status = preview.pnStatus->text();
        seen.directHint = preview.bnPrintDirect->toolTip();
        return int(QDialog::Rejected);
    });
    // Ctrl+P is sent to the window itself and leads through the period dialog to the preview.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(prompts.allAnswered());
    QVERIFY(seen.opened);
    // With the period starting 01.02.2011 only booking 3 is printed, so the preview has one page.
    QCOMPARE(seen.status, QStringLiteral("Seite 1 von 1"));
    QCOMPARE(seen.directHint, QStringLiteral("Sofort drucken an: Zweiter"));
    QCOMPARE(printers::current(), QStringLiteral("Zweiter"));

    QString proposed;
    // This time the dialog is rejected: only the proposed start date matters, and no preview is
    // scripted.
    prompts.answerDialog([&](QDialog& d) {
        proposed = static_cast<PrintPeriodDialog&>(d).dtVon->lineEdit()->text();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(proposed, QStringLiteral("01.02.2011"));

    // After Close there is nothing to print: both entries are disabled.
    w.onCloseLedger();
    QVERIFY(!w.findChild<QAction*>(QStringLiteral("Drucken1"))->isEnabled());
    QVERIFY(!w.bookingPage()->sbPrint->isEnabled());
}

void TestPrintCommands::badDateStopsBeforeThePreview()
{
    TestHome home;
    QList<TestBooking> bad = kBookings;
    // 30.02.2011 is not a real date, so this booking cannot be read as a date when printing.
    bad[2].datum = QStringLiteral("30.02.2011");
    writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), bad);
    ScriptedPrompts prompts;
    printers::setInstalledForTests(QStringList{});
    MainWindow w(home.paths, prompts, fixedNow);
    // Clears whatever the constructor asked, so that last() below is the message from printing.
    prompts.asked.clear();
    prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<PrintPeriodDialog&>(d);
        // OK keeps the proposed period, which includes the bad booking's year.
        QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
        return dlg.result();
    });
    QTest::mouseClick(w.bookingPage()->sbPrint, Qt::LeftButton);
    // Only the dialog was scripted, so allAnswered also shows that the error stopped the print
    // before any preview.
    QVERIFY(prompts.allAnswered()); // no preview was opened
    QCOMPARE(prompts.asked.last().kind, QStringLiteral("error"));
    QVERIFY(prompts.asked.last().text.contains(QStringLiteral("30.02.2011")));
}

void TestPrintCommands::nothingToPrint()
{
    // No ledger is written, so the window starts with nothing to print.
    TestHome home;
    ScriptedPrompts prompts;
    printers::setInstalledForTests(QStringList{});
    MainWindow w(home.paths, prompts, fixedNow);
    prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<PrintPeriodDialog&>(d);
        QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
        return dlg.result();
    });
    QTest::mouseClick(w.bookingPage()->sbPrint, Qt::LeftButton);
    QVERIFY(prompts.allAnswered());
    // OK on an empty ledger shows no message and opens no preview.
    QVERIFY(prompts.shownTexts().isEmpty());
}

void TestPrintCommands::reportPagePrintsTheEurList()
{
    TestHome home;
    writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kBookings);
    ScriptedPrompts prompts;
    printers::setInstalledForTests(QStringList{});
    MainWindow w(home.paths, prompts, fixedNow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The report page is reached through its tool button, and the page's own print button below
    // prints the EÜR list instead of the booking list.
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("bnReport")), Qt::LeftButton);
    QCOMPARE(w.activePage(), QStringLiteral("Report"));

    const QString target = home.data(QStringLiteral("euer.pdf"));
    PreviewSeen seen;
    bool portrait = false;
    // Clicking PDF in the preview asks for a target file through the prompts; answerText below
    // supplies that path.
    prompts.answerDialog([&](QDialog& d) {
        auto& preview = static_cast<PrintPreviewWindow&>(d);
        seen.opened = true;
        seen.status = preview.pnStatus->text();
        // The EÜR list is expected on an upright A4 sheet.
        portrait = preview.sheet() == PageGeometry::a4(QPageLayout::Portrait);
        QTest::mouseClick(preview.bnPdf, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    prompts.answerText(target);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("sbPrint1")), Qt::LeftButton);
    QVERIFY(prompts.allAnswered());
    QVERIFY(seen.opened);
    QCOMPARE(seen.status, QStringLiteral("Seite 1 von 1"));
    QVERIFY(portrait);
    // The file prompt records the proposed file name in the data folder, named after the year of
    // fixedNow, then a "|" and the file filter.
    QCOMPARE(prompts.asked.last().text,
             home.data(QStringLiteral("EÜR 2011.pdf")) + QStringLiteral("|PDF-Dateien (*.pdf)"));
    // No calculation year was chosen yet: the title's year part is empty.
    const QString text = pdfText(fileBytes(target));
    QVERIFY2(text.contains(QStringLiteral("Report EÜR-Betriebsausgaben für , Ausdruck vom 15.06.2011, 12:00")),
             qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral("Summe über alles:")));
}

// Creates the application and runs each private slot in turn, with its data rows where it has
// them.
QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
