// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages: every page and anchor the program opens, from the main menu and the booking
// dialogs, is in the installed tree; a missing page or opener is reported, not ignored.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"

#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/SplitBookingDialog.h"
#include "gui/dialogs/TemplatePicker.h"
#include "core/model/EuerFields.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/pages/BookingPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

const QList<TestBooking> kOne = {{"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""}};

// A desktop whose opener is installed and records what it is asked to open.
struct RecordingDesktop
{
    QStringList started;
    bool installed = true;
    bool starts = true;

    desktop::DesktopEnv env()
    {
        desktop::DesktopEnv e;
        e.variable = [](const QString&) { return QString(); };
        e.installed = [this](const QString&) { return installed; };
        e.starter = [this](const QString& program, const QStringList& arguments) {
            started << program + u' ' + arguments.join(u' ');
            return starts;
        };
        return e;
    }
};

struct Window
{
    TestHome home;
    ScriptedPrompts prompts;
    RecordingDesktop desktop;
    std::unique_ptr<MainWindow> w;

    Window()
    {
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kOne);
        w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow);
        w->setDesktopEnv(desktop.env());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void trigger(const char* name) { w->findChild<QAction*>(QLatin1String(name))->trigger(); }
    // Installs the help pages as `cmake --install` does, with the home folder as prefix: they
    // land in the resources folder the window looks in.
    bool install() const
    {
        QProcess p;
        p.start(QStringLiteral(ZW_CMAKE), {QStringLiteral("--install"), QStringLiteral(ZW_BUILD_DIR),
                                           QStringLiteral("--prefix"), home.dir.path(),
                                           QStringLiteral("--component"), QStringLiteral("help")});
        return p.waitForFinished(60000) && p.exitCode() == 0 && p.exitStatus() == QProcess::NormalExit;
    }
};

// Clicks everything in the dialogs that opens a help page: the booking dialog's "Hilfe" and its
// " ? " with every EÜR field, the template picker's "Hilfe", and the split dialog's "Hilfe".
void openEveryHelpPageOfTheDialogs(Window& f)
{
    f.prompts.answerDialog([&](QDialog& d) {
        auto& dlg = dynamic_cast<BookingDialog&>(d);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return int(QDialog::Rejected);
        QTest::mouseClick(dlg.bnHelp, Qt::LeftButton);
        dlg.cbEUR->setFocus();
        for (int i = 0; i < dlg.cbEUR->count(); ++i) {
            QTest::keyClick(dlg.cbEUR, Qt::Key_Down);
            QTest::mouseClick(dlg.lbHelpEUR, Qt::LeftButton);
        }
        f.prompts.answerDialog([](QDialog& picker) {
            QAction* help = picker.findChild<QAction*>(QStringLiteral("acHelp"));
            if (help)
                help->trigger();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(dlg.bnVorlage, Qt::LeftButton);
        QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
        return dlg.result();
    });
    f.trigger("Ausgabe1");
    f.prompts.answerDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<SplitBookingDialog&>(d);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return int(QDialog::Rejected);
        QTest::mouseClick(dlg.bnHelp, Qt::LeftButton);
        QTest::mouseClick(dlg.bnEsc, Qt::LeftButton);
        return dlg.result();
    });
    f.trigger("Ausgabegesplittet1");
}

// Makes the dialog the active window, as its modal run does.
bool activate(QWidget* window)
{
    window->activateWindow();
    // The window shows it is active before the application takes it for the active one.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// F1 as the user presses it: in the active dialog, on the field that has the focus.
void pressF1(QWidget* focus)
{
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F1);
}

// The pages (with anchor) the desktop was asked to open, in order.
QStringList openedPages(const Window& f)
{
    const QString prefix = QStringLiteral("xdg-open file://") + f.home.paths.resourcesDir + QStringLiteral("/html/");
    QStringList pages;
    for (const QString& command : f.desktop.started)
        pages << (command.startsWith(prefix) ? command.mid(prefix.size()) : command);
    return pages;
}

} // namespace

class TestHelpPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyPageTheProgramOpensIsInstalled();
    void missingPageOrOpenerIsReported_data();
    void missingPageOrOpenerIsReported();
    void missingPageFromADialogIsReportedOverIt();
    void f1InTheDialogsOpensTheirPage();
    void euerHelpOfATextOutsideTheList_data();
    void euerHelpOfATextOutsideTheList();
};

void TestHelpPages::everyPageTheProgramOpensIsInstalled()
{
    Window f;
    QVERIFY(f.install());
    QTest::keyClick(f.w.get(), Qt::Key_F1);
    openEveryHelpPageOfTheDialogs(f);
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(f.prompts.shownTexts(), QStringList());

    const QString prefix = QStringLiteral("xdg-open file://") + f.home.paths.resourcesDir + QStringLiteral("/html/");
    QSet<QString> pages;
    QSet<QString> anchors;
    for (const QString& command : std::as_const(f.desktop.started)) {
        QVERIFY2(command.startsWith(prefix), qPrintable(command));
        const QString page = command.mid(prefix.size()).section(u'#', 0, 0);
        const QString anchor = command.section(u'#', 1);
        pages << page;
        QFile file(f.home.paths.resourcesDir + QStringLiteral("/html/") + page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY2(html.contains(QStringLiteral("<html lang=\"de\">")), qPrintable(page));
        if (!anchor.isEmpty()) {
            anchors << anchor;
            // The anchor leads to the heading of its own field.
            const QRegularExpression heading(QStringLiteral("id=\"%1\">%1 ([^<]+)<").arg(anchor));
            const QRegularExpressionMatch m = heading.match(html);
            QVERIFY2(m.hasMatch(), qPrintable(command));
            QVERIFY2(euer::fieldTexts().contains(anchor + u' ' + m.captured(1)), qPrintable(m.captured(1)));
        }
    }
    QCOMPARE(pages, (QSet<QString>{"index.htm", "Buchungsdialog.htm", "EURTexte.htm", "Splittbuchungen.htm",
                                   "Buchungsvorlage.htm"}));
    QSet<QString> everyField;
    for (const QString& text : euer::fieldTexts())
        everyField << text.left(2);
    QCOMPARE(anchors, everyField);
}

void TestHelpPages::missingPageOrOpenerIsReported_data()
{
    QTest::addColumn<bool>("installPages");
    QTest::addColumn<bool>("openerInstalled");
    QTest::addColumn<bool>("openerStarts");
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("started");
    QTest::newRow("pages not installed") << false << true << true << "ist nicht installiert" << 0;
    QTest::newRow("no opener") << true << false << true << "kein Programm gefunden (xdg-open fehlt" << 0;
    QTest::newRow("the opener does not start") << true << true << false << "xdg-open ließ sich nicht starten" << 1;
    QTest::newRow("all there: no message") << true << true << true << "" << 1;
}

void TestHelpPages::missingPageOrOpenerIsReported()
{
    QFETCH(bool, installPages);
    QFETCH(QString, says);
    Window f;
    if (installPages)
        QVERIFY(f.install());
    QFETCH(bool, openerInstalled);
    QFETCH(bool, openerStarts);
    f.desktop.installed = openerInstalled;
    f.desktop.starts = openerStarts;
    f.trigger("Inhalt1");
    QTEST(int(f.desktop.started.size()), "started");
    const QStringList shown = f.prompts.shownTexts();
    if (says.isEmpty()) {
        QCOMPARE(shown, QStringList());
        return;
    }
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(says), qPrintable(shown[0]));
    // The message names the page's place, so that it can be opened by hand.
    QVERIFY2(shown[0].contains(f.home.paths.resourcesDir + QStringLiteral("/html/index.htm")), qPrintable(shown[0]));
    QCOMPARE(f.prompts.asked[0].title, QStringLiteral("Hilfe"));
}

void TestHelpPages::missingPageFromADialogIsReportedOverIt()
{
    Window f;
    bool stillOpen = false;
    f.prompts.answerDialog([&](QDialog& d) {
        auto& dlg = dynamic_cast<BookingDialog&>(d);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return int(QDialog::Rejected);
        QTest::mouseClick(dlg.bnHelp, Qt::LeftButton);
        stillOpen = dlg.isVisible();
        QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
        return dlg.result();
    });
    f.trigger("Ausgabe1");
    QVERIFY(f.prompts.allAnswered());
    QVERIFY(stillOpen);
    QVERIFY(f.desktop.started.isEmpty());
    const QStringList shown = f.prompts.shownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("Die Hilfeseite \"Buchungsdialog.htm\" ist nicht installiert")),
             qPrintable(shown[0]));
}

// F1 opens the page of the dialog it is pressed in; on the EÜR field with a field chosen, the
// page of that field.
void TestHelpPages::f1InTheDialogsOpensTheirPage()
{
    Window f;
    QVERIFY(f.install());
    QString chosenField;
    f.prompts.answerDialog([&](QDialog& d) {
        auto& dlg = dynamic_cast<BookingDialog&>(d);
        dlg.show();
        if (!activate(&dlg))
            return int(QDialog::Rejected);
        // Where the dialog puts the focus as it opens.
        pressF1(dlg.focusWidget());
        // On the EÜR field with none chosen: the dialog's page; with one chosen: the field's.
        pressF1(dlg.cbEUR);
        QTest::keyClick(dlg.cbEUR, Qt::Key_Down);
        chosenField = dlg.euerText();
        pressF1(dlg.cbEUR);
        f.prompts.answerDialog([](QDialog& picker) {
            picker.show();
            if (activate(&picker))
                pressF1(picker.findChild<QWidget*>(QStringLiteral("edFind")));
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(dlg.bnVorlage, Qt::LeftButton);
        QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
        return dlg.result();
    });
    f.trigger("Ausgabe1");
    f.prompts.answerDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<SplitBookingDialog&>(d);
        dlg.show();
        if (activate(&dlg))
            pressF1(dlg.focusWidget());
        QTest::mouseClick(dlg.bnEsc, Qt::LeftButton);
        return dlg.result();
    });
    f.trigger("Ausgabegesplittet1");
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(f.prompts.shownTexts(), QStringList());
    QString anchor;
    for (const QString& text : euer::fieldTexts())
        if (text.mid(3) == chosenField)
            anchor = text.left(2);
    QVERIFY(!anchor.isEmpty());
    QCOMPARE(openedPages(f), (QStringList{"Buchungsdialog.htm", "Buchungsdialog.htm", "EURTexte.htm#" + anchor,
                                          "Buchungsvorlage.htm", "Splittbuchungen.htm"}));
}

void TestHelpPages::euerHelpOfATextOutsideTheList_data()
{
    QTest::addColumn<QString>("euer");
    QTest::addColumn<QString>("page");
    QTest::newRow("a field of the list") << "Geschenke" << "EURTexte.htm#26";
    QTest::newRow("an older name: the field it is counted on") << "Porto, Telefon, Büromaterial"
                                                               << "EURTexte.htm#17";
    QTest::newRow("a text of its own: no anchor") << "Selbst benannt" << "EURTexte.htm";
    QTest::newRow("a number of its own: no anchor") << "00 Sonstiges" << "EURTexte.htm";
}

// A booking whose EÜR text is not in the list keeps it as an extra entry; " ? " and F1 on it
// open the field page without an anchor that would lead to a field it is not (or to none).
void TestHelpPages::euerHelpOfATextOutsideTheList()
{
    QFETCH(QString, euer);
    QFETCH(QString, page);
    Window f;
    QVERIFY(f.install());
    f.w->book().table.setValue(QStringLiteral("EUER"), euer, 0);
    f.w->bookingPage()->selectGridRow(0);
    QString shown;
    f.prompts.answerDialog([&](QDialog& d) {
        auto& dlg = dynamic_cast<BookingDialog&>(d);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return int(QDialog::Rejected);
        shown = dlg.cbEUR->currentText();
        QTest::mouseClick(dlg.lbHelpEUR, Qt::LeftButton);
        if (activate(&dlg))
            pressF1(dlg.cbEUR);
        QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
        return dlg.result();
    });
    f.trigger("Bearbeiten2");
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(shown, euer);
    QCOMPARE(f.prompts.shownTexts(), QStringList());
    QCOMPARE(openedPages(f), (QStringList{page, page}));
}

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
