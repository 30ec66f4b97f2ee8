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
#include "commands/LedgerCommands.h"
#include "gui/dialogs/SearchWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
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
const QList<TestBooking> kThree = {{"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
                                   {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", ""},
                                   {"3", "01.03.2011", "Bahn", "Reise:Bahn", "100,00", ""}};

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

    explicit Window(const QList<TestBooking>& bookings = kOne)
    {
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), bookings);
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

// A key a help page names, and what the page says it does: the name in quotes or in bold right
// before it ("„Ausgabe buchen...“, <kbd>Strg+A</kbd>", "<b>Datum</b> mit <kbd>Alt+D</kbd>").
struct NamedKey
{
    QString page;
    QString name;
    QString key;
};

// The keys of the installed pages. Whatever names a key without that form (a key outside <kbd>,
// a <kbd> without a name before it) goes into `unnamed`: it could not be checked.
QList<NamedKey> keysOfThePages(const QString& folder, QStringList& unnamed)
{
    static const QRegularExpression named(
        QStringLiteral("(?:„([^“<]+)“|<b>([^<]+)</b>)[\\s,(]*(?:mit\\s+)?<kbd>([^<]+)</kbd>"));
    static const QRegularExpression kbd(QStringLiteral("<kbd>[^<]*</kbd>"));
    static const QRegularExpression loose(
        QStringLiteral("\\b(?:Strg|Alt|Umschalt|Ctrl|Shift)\\s*\\+\\s*\\w+|\\b(?:Esc|Entf)\\b|\\bF\\d{1,2}\\b"));
    QList<NamedKey> keys;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QString html = QString::fromUtf8(f.readAll());
        int found = 0;
        for (const QRegularExpressionMatch& m : named.globalMatch(html)) {
            keys.append({file.fileName(), m.captured(1) + m.captured(2), m.captured(3)});
            ++found;
        }
        if (found != html.count(kbd))
            unnamed << file.fileName() + QStringLiteral(": <kbd> without a name before it");
        html.remove(kbd);
        for (const QRegularExpressionMatch& m : loose.globalMatch(html))
            unnamed << file.fileName() + QStringLiteral(": ") + m.captured();
    }
    return keys;
}

// "Strg+A", "Entf", "Alt+Z" as the keys the user presses.
QKeyCombination keyOf(QString text)
{
    text.replace(QStringLiteral("Strg"), QStringLiteral("Ctrl"))
        .replace(QStringLiteral("Umschalt"), QStringLiteral("Shift"))
        .replace(QStringLiteral("Entf"), QStringLiteral("Del"));
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    return sequence.isEmpty() ? QKeyCombination() : sequence[0];
}

void pressOnFocus(QKeyCombination key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target && QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000))
        target = QApplication::focusWidget();
    if (target)
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

QString withoutMnemonic(const QString& text)
{
    QString plain = text;
    plain.remove(u'&');
    // "Rückgängig: Buchung löschen" is still "Rückgängig".
    plain = plain.section(QStringLiteral(": "), 0, 0).trimmed();
    if (plain.endsWith(u':'))
        plain.chop(1);
    return plain;
}

// The control of the main window with that caption: a button of a page, a menu entry or a menu.
QObject* commandNamed(MainWindow& w, const QString& name)
{
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (withoutMnemonic(b->text()) == name && b->window() == &w)
            return b;
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->isSeparator() && withoutMnemonic(a->text()) == name)
            return a;
    return nullptr;
}

void activate(MainWindow& w, QObject* command)
{
    if (auto* button = qobject_cast<QAbstractButton*>(command))
        button->click();
    else if (auto* action = qobject_cast<QAction*>(command); action && action->menu())
        w.menuBar()->setActiveAction(action);
    else if (action)
        action->trigger();
}

// What the main window did: the questions and dialogs it showed, its bookings, the search window
// and an open menu (closed again).
QString outcome(Window& f, const QStringList& dialogs)
{
    QStringList out;
    for (const ScriptedPrompts::Asked& a : std::as_const(f.prompts.asked))
        if (a.kind != QLatin1String("dialog"))
            out << a.kind + u'|' + a.title + u'|' + a.text;
    out << dialogs;
    out << QStringLiteral("Buchungen: %1").arg(f.w->book().table.rowCount());
    out << QStringLiteral("Suche: %1").arg(f.w->searchWindow() && f.w->searchWindow()->isVisible());
    (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 200);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    out << QStringLiteral("Menü: ") + (menu ? menu->title() : QString());
    if (menu)
        menu->close();
    return out.join(u'\n');
}

// A window, shown and active, in which the first booking was just deleted (so that undo has
// something to do), answering every question as a user who declines.
struct KeyWindow : Window
{
    QStringList dialogs;

    KeyWindow()
        : Window(kThree)
    {
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
        w->session().run(std::make_unique<commands::DeleteBooking>(0));
        prompts.refuseUnscripted = true;
        prompts.unscriptedDialog = [this](QDialog& d) {
            const auto* booking = qobject_cast<BookingDialog*>(&d);
            dialogs << d.windowTitle() + (booking ? QStringLiteral(" / ") + booking->lbType->text() : QString());
            return int(QDialog::Rejected);
        };
    }
};

// What a key does in the booking dialog as it opens for a new expense: a label's key takes the
// focus to its field; another key does what clicking the named button does.
QString keyInBookingDialog(const QString& name, QKeyCombination key, bool clickInstead)
{
    Window f;
    QString did = QStringLiteral("nichts namens ") + name;
    f.prompts.answerDialog([&](QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        if (!QTest::qWaitForWindowActive(&d))
            return int(QDialog::Rejected);
        for (QLabel* label : d.findChildren<QLabel*>()) {
            if (label->buddy() && withoutMnemonic(label->text()) == name) {
                pressOnFocus(key);
                QWidget* focus = QApplication::focusWidget();
                const bool there = focus == label->buddy() || label->buddy()->isAncestorOf(focus);
                did = there ? QStringLiteral("Feld ") + name : QStringLiteral("Fokus woanders");
            }
        }
        for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
            if (withoutMnemonic(button->text()) == name) {
                if (clickInstead)
                    button->click();
                else
                    pressOnFocus(key);
                did = QStringLiteral("offen %1, Ergebnis %2").arg(d.isVisible()).arg(d.result());
            }
        }
        if (d.isVisible())
            d.reject();
        return d.result();
    });
    f.trigger("Ausgabe1");
    return did;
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
    void everyKeyAPageNamesDoesWhatItSays();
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

// Every key a help page names does what the page says, pressed as the user presses it: in the
// main window, what the named button or menu entry does; in the booking dialog, a label's key
// goes to its field and another key does what the named button does.
void TestHelpPages::everyKeyAPageNamesDoesWhatItSays()
{
    Window installed;
    QVERIFY(installed.install());
    QStringList unnamed;
    const QList<NamedKey> keys = keysOfThePages(installed.home.paths.resourcesDir + QStringLiteral("/html"), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    QVERIFY(keys.size() > 5);
    for (const NamedKey& k : keys) {
        const QString what = k.page + QStringLiteral(": ") + k.name + QStringLiteral(" ") + k.key;
        const QKeyCombination key = keyOf(k.key);
        QVERIFY2(key.key() != Qt::Key_unknown && key.toCombined() != 0, qPrintable(what));
        bool inMainWindow = false;
        {
            KeyWindow byKey;
            inMainWindow = commandNamed(*byKey.w, k.name) != nullptr;
            if (inMainWindow) {
                const QString nothing = outcome(byKey, byKey.dialogs);
                byKey.prompts.asked.clear();
                pressOnFocus(key);
                const QString pressed = outcome(byKey, byKey.dialogs);
                KeyWindow byName;
                activate(*byName.w, commandNamed(*byName.w, k.name));
                QCOMPARE_NE(pressed, nothing);
                QVERIFY2(pressed == outcome(byName, byName.dialogs), qPrintable(what + QStringLiteral("\n") + pressed));
            }
        }
        if (inMainWindow)
            continue;
        // Everything else the pages name belongs to the booking dialog.
        QCOMPARE(k.page, QStringLiteral("Buchungsdialog.htm"));
        const QString pressed = keyInBookingDialog(k.name, key, false);
        QVERIFY2(!pressed.startsWith(QStringLiteral("nichts")), qPrintable(what));
        const QString expected = pressed.startsWith(QStringLiteral("Feld")) || pressed.startsWith(QStringLiteral("Fokus"))
                                     ? QStringLiteral("Feld ") + k.name
                                     : keyInBookingDialog(k.name, key, true);
        QVERIFY2(pressed == expected, qPrintable(what + QStringLiteral(": ") + pressed));
    }
}

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
