// SPDX-License-Identifier: GPL-3.0-or-later
// One writer per ledger and no lost update: the main window with a second window on the same
// ledger and with a ledger another program changed.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"

#include "gui/dialogs/AttachmentsDialog.h"
#include "core/storage/LedgerLock.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/base/Errors.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cerrno>
#include <new>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

const QList<TestBooking> kTwo = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", ""},
};

// Answers so that any change would go through: Yes to every question, a name to every query,
// the ledger to every ledger file dialog (a scratch file to the others), and every dialog
// confirmed, the attachments window after a link was added.
class ConfirmingPrompts : public Prompts
{
public:
    QString ledger;
    QString scratch;
    QStringList shown;

    void message(QWidget*, const QString& text, const QString& = QString()) override { shown << text; }
    void warning(QWidget*, const QString& text, const QString& = QString()) override { shown << text; }
    void error(QWidget*, const QString& text) override { shown << text; }
    bool ask(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<QString> inputQuery(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QStringLiteral("Neu");
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&, const QString& filter) override
    {
        return filter.contains(QStringLiteral("*.zwk")) ? ledger : scratch;
    }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, const QString& filter) override
    {
        return filter.contains(QStringLiteral("*.zwk")) ? ledger : scratch;
    }
    std::optional<QString> folderName(QWidget*, const QString&, const QString&) override
    {
        return QFileInfo(scratch).absolutePath();
    }
    int execDialog(QDialog& dialog) override
    {
        // A dialog opened from a dialog opened from a dialog: enough.
        if (m_depth >= 3)
            return QDialog::Rejected;
        ++m_depth;
        dialog.show();
        if (auto* attachments = qobject_cast<AttachmentsDialog*>(&dialog))
            attachments->bnAdd->click();
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
            const QString text = b->text().remove(u'&');
            if (b->isEnabled() && dialog.isVisible()
                && (text == u"OK" || text == u"Ok" || text == u"Übernehmen" || text == u"Speichern"))
                b->click();
        }
        if (dialog.isVisible())
            dialog.accept();
        --m_depth;
        return dialog.result();
    }

private:
    int m_depth = 0;
};

// A writing window and a second one on the same ledger, which only reads it; its ledger, its
// category and payee lists and its reopen list have entries to act on.
struct TwoWindows
{
    TestHome home;
    QString file;
    ScriptedPrompts firstPrompts;
    ConfirmingPrompts secondPrompts;
    std::unique_ptr<MainWindow> first;
    std::unique_ptr<MainWindow> second;

    TwoWindows()
    {
        file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, {{"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", "/belege/a.pdf"},
                           {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", ""}});
        QFile kat(home.data(QStringLiteral("StdKat.dat")));
        if (kat.open(QIODevice::WriteOnly))
            kat.write("B\xFCro\nB\xFCro:Porto\n");
        kat.close();
        QFile payees(home.data(QStringLiteral("Empfaenger.dat")));
        if (payees.open(QIODevice::WriteOnly))
            payees.write("Post\n");
        payees.close();
        home.writeSettings("[Files]\nName1=" + file.toUtf8() + "\n");
        secondPrompts.ledger = file;
        secondPrompts.scratch = home.dir.filePath(QStringLiteral("anderswo.txt"));
        first = std::make_unique<MainWindow>(home.paths, firstPrompts, fixedNow);
        second = std::make_unique<MainWindow>(home.paths, secondPrompts, fixedNow);
    }

    // Something selected on every page, as a user would have it.
    void selectSomethingEverywhere()
    {
        MainWindow& w = *second;
        w.showPage(QStringLiteral("Kategorien"));
        if (auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("TVKat")); tree && tree->topLevelItemCount() > 0)
            tree->setCurrentItem(tree->topLevelItem(0));
        w.showPage(QStringLiteral("Empfaenger"));
        if (auto* list = w.findChild<QListWidget*>(QStringLiteral("lbEmpfaenger")); list && list->count() > 0)
            list->setCurrentRow(0);
        w.showPage(QStringLiteral("Buchungen"));
        w.bookingPage()->selectGridRow(0);
    }
};

// Class, name and text of an action, button or shortcut; the test's home folder as "~".
QString describe(const QObject* o, const TestHome& home)
{
    QString text;
    if (const auto* a = qobject_cast<const QAction*>(o))
        text = a->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(o))
        text = b->text();
    else if (const auto* s = qobject_cast<const QShortcut*>(o))
        text = s->key().toString();
    return QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName() + u' '
           + text.remove(u'&').replace(home.dir.path(), QStringLiteral("~"));
}

// What the read-only window offers, in the order the window holds them.
QList<QAction*> actionsOf(MainWindow& w)
{
    return w.findChildren<QAction*>();
}
QList<QAbstractButton*> buttonsOf(MainWindow& w)
{
    return w.findChildren<QAbstractButton*>();
}
QList<QShortcut*> shortcutsOf(MainWindow& w)
{
    return w.findChildren<QShortcut*>();
}

bool changeEnabled(MainWindow& w)
{
    return w.bookingPage()->sbOut->isEnabled() || w.bookingPage()->sbDelete->isEnabled()
           || w.findChild<QAction*>(QStringLiteral("Ausgabe1"))->isEnabled()
           || w.findChild<QAction*>(QStringLiteral("Speichern1"))->isEnabled();
}

} // namespace

class TestFileSafety : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondWindowOnlyReads();
    void readOnlyWindowWritesNothing_data();
    void readOnlyWindowWritesNothing();
    void withoutALockTheWindowOnlyReads_data();
    void withoutALockTheWindowOnlyReads();
    void lockLeftEmptyIsTakenOverWithoutAWord();
    void newLedgerIsLockedBeforeItIsWritten_data();
    void newLedgerIsLockedBeforeItIsWritten();
    void twoWindowsAddingCategoriesAndPayeesLoseNone();
    void outOfMemoryWhileOpeningAtStart();
    void startKilledWhileOpeningAsksFirst_data();
    void startKilledWhileOpeningAsksFirst();
    void changedOutsideAsksBeforeAnythingIsWritten_data();
    void changedOutsideAsksBeforeAnythingIsWritten();
    void badIdsMakeOneMessage();
    void startMessagesKeepTheirOrder();
};

void TestFileSafety::secondWindowOnlyReads()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    const QByteArray before = fileBytes(file);

    ScriptedPrompts firstPrompts, secondPrompts;
    auto first = std::make_unique<MainWindow>(home.paths, firstPrompts, fixedNow);
    MainWindow second(home.paths, secondPrompts, fixedNow);
    QVERIFY(firstPrompts.shownTexts().isEmpty());
    QCOMPARE(secondPrompts.shownTexts(), QStringList{LedgerLock::heldText(file)});
    QVERIFY(!first->isReadOnly());
    QVERIFY(second.isReadOnly());
    QCOMPARE(second.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + file + QStringLiteral(" [schreibgeschützt]"));
    QVERIFY(!changeEnabled(second));
    QVERIFY(changeEnabled(*first));
    // Reading stays: the bookings are shown.
    QCOMPARE(second.book().table.rowCount(), 2);

    // A click on the disabled delete button and the delete shortcut's handler change nothing.
    second.bookingPage()->selectGridRow(0);
    QTest::mouseClick(second.bookingPage()->sbDelete, Qt::LeftButton);
    second.onDeleteBooking();
    QCOMPARE(second.book().table.rowCount(), 2);
    QCOMPARE(fileBytes(file), before);
    QVERIFY(secondPrompts.allAnswered());

    // When the first window ends, opening the ledger again makes the second one the writer.
    first->close();
    first.reset();
    secondPrompts.answerText(file);
    second.onOpenLedger();
    QVERIFY(!second.isReadOnly());
    QVERIFY(changeEnabled(second));
    QVERIFY(!second.windowTitle().endsWith(QStringLiteral("[schreibgeschützt]")));
    second.close();
    QVERIFY(!QFileInfo::exists(LedgerLock::lockFileName(file)));
}

// Every action of the menus, the toolbar, the action panels and the pop-up menus, every
// shortcut, a double click and the Del key in the grid: with answers that would confirm any
// change, the read-only window writes nothing into the ledger, and the writing window's next
// save is not taken for a change from outside.
void TestFileSafety::readOnlyWindowWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("what");
    TwoWindows w;
    const QList<QAction*> actions = actionsOf(*w.second);
    for (int i = 0; i < actions.size(); ++i) {
        const QString what = describe(actions.at(i), w.home);
        QTest::addRow("action %d: %s", i, qPrintable(what)) << "action" << i << what;
    }
    const QList<QAbstractButton*> buttons = buttonsOf(*w.second);
    for (int i = 0; i < buttons.size(); ++i) {
        const QString what = describe(buttons.at(i), w.home);
        QTest::addRow("button %d: %s", i, qPrintable(what)) << "button" << i << what;
    }
    const QList<QShortcut*> shortcuts = shortcutsOf(*w.second);
    for (int i = 0; i < shortcuts.size(); ++i) {
        const QString what = describe(shortcuts.at(i), w.home);
        QTest::addRow("shortcut %d: %s", i, qPrintable(what)) << "shortcut" << i << what;
    }
    QTest::newRow("double click on a booking") << "double click" << 0 << QString();
    QTest::newRow("Del key in the booking grid") << "del" << 0 << QString();
}

void TestFileSafety::readOnlyWindowWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, index);
    QFETCH(QString, what);
    // No help page or receipt is handed to a real desktop opener.
    const QByteArray path = qgetenv("PATH");
    struct RestorePath
    {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restorePath{path};
    qputenv("PATH", "/nichts");
    TwoWindows w;
    QVERIFY(w.second->isReadOnly());
    const QByteArray before = fileBytes(w.file);
    MainWindow& second = *w.second;
    // Found before pages are shown, which changes the order of the pages' children.
    QAction* action = kind == u"action" ? actionsOf(second).value(index) : nullptr;
    QAbstractButton* button = kind == u"button" ? buttonsOf(second).value(index) : nullptr;
    QShortcut* shortcut = kind == u"shortcut" ? shortcutsOf(second).value(index) : nullptr;
    const QObject* found = action ? static_cast<QObject*>(action) : button ? static_cast<QObject*>(button) : shortcut;
    if (!what.isEmpty()) {
        QVERIFY(found);
        QCOMPARE(describe(found, w.home), what);
    }
    w.selectSomethingEverywhere();
    if (action) {
        action->trigger();
    } else if (button) {
        button->click();
    } else if (shortcut) {
        Q_EMIT shortcut->activated();
    } else {
        QTableView* grid = second.bookingPage()->grid();
        second.show();
        const QRect cell = grid->visualRect(grid->model()->index(0, 3));
        if (kind == u"del")
            QTest::keyClick(grid, Qt::Key_Delete);
        else
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QTest::qWait(20); // commands that finish on the next turn of the event loop
    QCOMPARE(fileBytes(w.file), before);
    QVERIFY(!QFileInfo::exists(QFileInfo(w.file).absolutePath() + QStringLiteral("/Sicherungen")));

    // The writing window still writes, and takes nothing for a change from outside.
    w.first->findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QCOMPARE(w.firstPrompts.shownTexts(), QStringList());
    TableFile saved;
    QVERIFY(ledger::loadLedger(saved, w.file));
    QCOMPARE(saved.rows, w.first->book().table.rows);
    const QByteArray written = fileBytes(w.file);
    w.second.reset();
    QCOMPARE(fileBytes(w.file), written);
}

void TestFileSafety::withoutALockTheWindowOnlyReads_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only folder") << EROFS << QStringLiteral("Der Datenträger ist schreibgeschützt");
    QTest::newRow("full disk") << ENOSPC << QStringLiteral("Nicht genug Speicherplatz auf dem Datenträger");
    QTest::newRow("input/output error") << EIO
                                        << QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger");
}

// Where no lock file can be made, two windows could both write the ledger: each opens it only
// for reading and says why.
void TestFileSafety::withoutALockTheWindowOnlyReads()
{
    QFETCH(int, error);
    QFETCH(QString, cause);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    const QByteArray before = fileBytes(file);
    LedgerLock::setFaultHook([error] { return error; });
    struct Restore
    {
        ~Restore() { LedgerLock::setFaultHook({}); }
    } restore;
    ScriptedPrompts firstPrompts, secondPrompts;
    MainWindow first(home.paths, firstPrompts, fixedNow);
    MainWindow second(home.paths, secondPrompts, fixedNow);
    for (auto [w, prompts] : {std::pair{&first, &firstPrompts}, std::pair{&second, &secondPrompts}}) {
        QVERIFY(w->isReadOnly());
        QCOMPARE(prompts->shownTexts(), QStringList{LedgerLock::notPossibleText(file, cause)});
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(" [schreibgeschützt]")));
        QVERIFY(!changeEnabled(*w));
        // A save that gets through all the same is refused, and says why.
        prompts->asked.clear();
        bool refused = false;
        try {
            ledger::saveLedger(w->book().table, w->book().fileName, home.paths.dataDir, w->saveCallbacks());
        } catch (const FileError& e) {
            refused = e.text() == ledger::noLockText(file, cause);
        }
        QVERIFY(refused);
    }
    QCOMPARE(fileBytes(file), before);
}

// A lock file left empty by a killed window, long ago: the next window takes it over and
// writes, without a message.
void TestFileSafety::lockLeftEmptyIsTakenOverWithoutAWord()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    QFile lock(LedgerLock::lockFileName(file));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    lock.close();
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    QVERIFY(!w.isReadOnly());
    QCOMPARE(prompts.shownTexts(), QStringList());
    QVERIFY(changeEnabled(w));
}

void TestFileSafety::newLedgerIsLockedBeforeItIsWritten_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("kind"); // of the one box shown; empty when the ledger is made
    QTest::newRow("none: made and locked") << "" << "";
    QTest::newRow("another window has the name open") << "held" << "message";
    QTest::newRow("no lock file can be made") << "no lock" << "error";
}

// "Neu" takes the new file's lock before it writes the file, so that no other window or
// zettelwerk-cli gets between. Without the lock nothing is written and the window stays on its
// ledger, writable, with a message.
void TestFileSafety::newLedgerIsLockedBeforeItIsWritten()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, kind);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    const QString made = home.data(QStringLiteral("Neu.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    QVERIFY(!w.isReadOnly());
    // A window started on "Neu.zwk" before it exists holds its lock.
    std::unique_ptr<MainWindow> holder;
    ScriptedPrompts holderPrompts;
    if (obstacle == QLatin1String("held")) {
        home.writeSettings("[Optionen]\nLastfile=" + made.toUtf8() + "\n");
        holder = std::make_unique<MainWindow>(home.paths, holderPrompts, fixedNow);
        QVERIFY(!holder->isReadOnly());
        QVERIFY(!QFileInfo::exists(made));
    }
    LedgerLock::setFaultHook([&obstacle] { return obstacle == QLatin1String("no lock") ? EROFS : 0; });
    struct Restore
    {
        ~Restore() { LedgerLock::setFaultHook({}); }
    } restore;
    prompts.asked.clear();
    prompts.answerText(QStringLiteral("Neu"));
    w.findChild<QAction*>(QStringLiteral("Neu1"))->trigger();
    QVERIFY(prompts.allAnswered());

    if (kind.isEmpty()) {
        QCOMPARE(prompts.shownTexts(), QStringList());
        QCOMPARE(w.book().fileName, made);
        QVERIFY(QFileInfo::exists(made));
        QVERIFY(!w.isReadOnly());
        QVERIFY(changeEnabled(w));
        // The new file's lock is this window's; the old one was given up.
        QVERIFY(QFileInfo::exists(LedgerLock::lockFileName(made)));
        QVERIFY(!QFileInfo::exists(LedgerLock::lockFileName(file)));
        ScriptedPrompts secondPrompts;
        home.writeSettings("[Optionen]\nLastfile=" + made.toUtf8() + "\n");
        MainWindow second(home.paths, secondPrompts, fixedNow);
        QVERIFY(second.isReadOnly());
        return;
    }
    const QString expected =
        obstacle == QLatin1String("held")
            ? QStringLiteral("Die Datei %1 ist in einem anderen Zettelwerk-Fenster geöffnet und kann nicht neu "
                             "angelegt werden. Bitte wählen Sie einen anderen Namen.")
                  .arg(made)
            : QStringLiteral("Die Sperrdatei %1 kann nicht angelegt werden: Der Datenträger ist schreibgeschützt. Die "
                             "Datei %2 wird nicht angelegt.")
                  .arg(LedgerLock::lockFileName(made), made);
    QCOMPARE(prompts.asked.size(), 2); // the name, then the box
    QCOMPARE(prompts.asked.last().kind, kind);
    QCOMPARE(prompts.asked.last().text, expected);
    QVERIFY(!QFileInfo::exists(made));
    // The window is where it was: its ledger, its lock, writable.
    QCOMPARE(w.book().fileName, file);
    QCOMPARE(w.book().table.rowCount(), 2);
    QVERIFY(!w.isReadOnly());
    QVERIFY(changeEnabled(w));
    QVERIFY(!w.windowTitle().endsWith(QStringLiteral(" [schreibgeschützt]")));
    QVERIFY(QFileInfo::exists(LedgerLock::lockFileName(file)));
    LedgerLock::setFaultHook({});
    prompts.asked.clear();
    w.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QCOMPARE(prompts.shownTexts(), QStringList());
    if (holder)
        QVERIFY(!holder->isReadOnly());
}

// Two windows on one data folder add categories and payees in turn through their pages, and
// one removes one: when both have ended, the files hold every addition and not the removal.
void TestFileSafety::twoWindowsAddingCategoriesAndPayeesLoseNone()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    QFile kat(home.data(QStringLiteral("StdKat.dat")));
    QVERIFY(kat.open(QIODevice::WriteOnly));
    kat.write("B\xFCro\nReise\n");
    kat.close();
    ScriptedPrompts firstPrompts, secondPrompts;
    auto first = std::make_unique<MainWindow>(home.paths, firstPrompts, fixedNow);
    auto second = std::make_unique<MainWindow>(home.paths, secondPrompts, fixedNow);
    const auto click = [](MainWindow& w, const char* page, const char* button) {
        w.showPage(QString::fromLatin1(page));
        w.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    };
    firstPrompts.answerText(QStringLiteral("Werbung"));
    click(*first, "Kategorien", "bnAddMainkat");
    secondPrompts.answerText(QStringLiteral("Kfz"));
    click(*second, "Kategorien", "bnAddMainkat");
    firstPrompts.answerText(QStringLiteral("Miete"));
    click(*first, "Kategorien", "bnAddMainkat");
    // The second window deletes "Reise", which no booking uses.
    second->showPage(QStringLiteral("Kategorien"));
    auto* tree = second->findChild<QTreeWidget*>(QStringLiteral("TVKat"));
    const QList<QTreeWidgetItem*> reise = tree->findItems(QStringLiteral("Reise"), Qt::MatchExactly);
    QCOMPARE(reise.size(), 1);
    tree->setCurrentItem(reise.first());
    secondPrompts.answerAsk(true);
    click(*second, "Kategorien", "bnKatDelete");
    // The second window shows what the first one added.
    QCOMPARE(tree->findItems(QStringLiteral("Miete"), Qt::MatchExactly).size(), 1);

    firstPrompts.answerText(QStringLiteral("Aral"));
    click(*first, "Empfaenger", "SpeedButton2");
    secondPrompts.answerText(QStringLiteral("Müller"));
    click(*second, "Empfaenger", "SpeedButton2");
    firstPrompts.answerText(QStringLiteral("Post"));
    click(*first, "Empfaenger", "SpeedButton2");
    first.reset();
    second.reset();
    QVERIFY(firstPrompts.allAnswered());
    QVERIFY(secondPrompts.allAnswered());
    QCOMPARE(fileBytes(home.data(QStringLiteral("StdKat.dat"))),
             QByteArray("B\xFCro\nB\xFCro:Papier\nB\xFCro:Porto\nKfz\nMiete\nWerbung\n"));
    QCOMPARE(fileBytes(home.data(QStringLiteral("Empfaenger.dat"))), QByteArray("Aral\nPost\nM\xFCller\n"));
}

// Too little memory for the ledger of the start: the message for the file, the window as after
// Close, nothing written; the start got to its end, so the next one opens the ledger again.
void TestFileSafety::outOfMemoryWhileOpeningAtStart()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    home.writeSettings("[Optionen]\nLastfile=" + file.toUtf8() + "\n");
    const QByteArray before = fileBytes(file);
    TableFile::setLoadAllocationHook([](qint64) { throw std::bad_alloc(); });
    struct Restore
    {
        ~Restore() { TableFile::setLoadAllocationHook({}); }
    } restore;
    {
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        QCOMPARE(prompts.shownTexts(), QStringList{TableFile::outOfMemoryText(file)});
        QVERIFY(w.book().fileName.isEmpty());
        QCOMPARE(w.book().table.rowCount(), 0);
        QVERIFY(!changeEnabled(w));
    }
    QCOMPARE(fileBytes(file), before);
    QVERIFY(home.settings().contains("Lastfile=" + file.toUtf8()));
    TableFile::setLoadAllocationHook({});
    ScriptedPrompts prompts;
    MainWindow next(home.paths, prompts, fixedNow);
    QCOMPARE(prompts.shownTexts(), QStringList());
    QCOMPARE(next.book().table.rowCount(), 2);
}

void TestFileSafety::startKilledWhileOpeningAsksFirst_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("Ja: the ledger is opened") << true;
    QTest::newRow("Nein: as after Close, the ledger untouched") << false;
}

// A start killed while it opened its ledger (the system ends a process that takes too much
// memory) left its marker: the next start asks before it opens that ledger again.
void TestFileSafety::startKilledWhileOpeningAsksFirst()
{
    QFETCH(bool, open);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    home.writeSettings("[Optionen]\nLastfile=" + file.toUtf8() + "\n");
    const QByteArray before = fileBytes(file);
    const QString marker = MainWindow::startMarker(home.paths.configDir, file);
    const pid_t child = ::fork();
    if (child == 0) {
        LedgerLock held;
        held.tryLock(marker);
        ::_exit(0); // killed: nothing is cleaned up
    }
    QCOMPARE(::waitpid(child, nullptr, 0), child);
    QVERIFY(QFileInfo::exists(LedgerLock::lockFileName(marker)));

    ScriptedPrompts prompts;
    prompts.answerAsk(open);
    {
        MainWindow w(home.paths, prompts, fixedNow);
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked.first().text,
                 QStringLiteral("Beim letzten Start wurde das Öffnen der Datei %1 nicht beendet: Das Programm wurde "
                                "vorher beendet, zum Beispiel weil der Arbeitsspeicher nicht reichte.\n\nSoll die "
                                "Datei jetzt geöffnet werden?")
                     .arg(file));
        QCOMPARE(w.book().table.rowCount(), open ? 2 : 0);
        QCOMPARE(w.book().fileName, open ? file : QString());
        QCOMPARE(changeEnabled(w), open);
        QVERIFY(!QFileInfo::exists(LedgerLock::lockFileName(marker)));
    }
    QCOMPARE(fileBytes(file), before);
    // This start got to its end: the next one does not ask.
    ScriptedPrompts next;
    MainWindow again(home.paths, next, fixedNow);
    QVERIFY(next.asked.isEmpty());
    QCOMPARE(again.book().table.rowCount(), 2);
}

void TestFileSafety::changedOutsideAsksBeforeAnythingIsWritten_data()
{
    QTest::addColumn<bool>("reload");
    QTest::newRow("Ja: the other program's version is loaded") << true;
    QTest::newRow("Nein: the window keeps what it has") << false;
}

void TestFileSafety::changedOutsideAsksBeforeAnythingIsWritten()
{
    QFETCH(bool, reload);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    QCOMPARE(w.book().table.rowCount(), 2);

    // Another program (an older window, a script) writes three bookings.
    writeLedger(file, kTwo + QList<TestBooking>{{"3", "01.03.2011", "Bahn", "Reise:Bahn", "100,00", ""}});
    const QByteArray theirs = fileBytes(file);

    prompts.answerAsk(reload);
    w.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QCOMPARE(prompts.asked.first().text, QStringLiteral("Die Datei wurde außerhalb von Zettelwerk geändert. Neu laden?"));
    QCOMPARE(fileBytes(file), theirs);
    QVERIFY(prompts.allAnswered());
    if (reload) {
        QTRY_COMPARE(w.book().table.rowCount(), 3);
        QCOMPARE(w.bookingPage()->model()->rowCount(), 3);
    } else {
        QTest::qWait(50);
        QCOMPARE(w.book().table.rowCount(), 2);
    }
    QCOMPARE(fileBytes(file), theirs);
}

void TestFileSafety::badIdsMakeOneMessage()
{
    TestHome home;
    // Twelve bookings whose ID is no number, one that has one.
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    TableFile table;
    ledger::newLedger(table);
    for (int i = 1; i <= 13; ++i) {
        QString line;
        table.appendValue(line, QStringLiteral("Datum"), QStringLiteral("03.01.2011"));
        table.appendValue(line, QStringLiteral("Buchungstext"), QStringLiteral("Text %1").arg(i));
        table.appendValue(line, QStringLiteral("ID"), i == 13 ? QStringLiteral("40") : QStringLiteral("A%1").arg(i));
        table.appendRow(line);
    }
    QVERIFY(table.saveToFile(file));
    QStringList texts;
    for (int i = 1; i <= 10; ++i)
        texts << QStringLiteral("Text %1").arg(i);
    const QString expected = QStringLiteral("12 Buchungen haben keine gültige ID:\n") + texts.join(u'\n')
                             + QStringLiteral("\n… und 2 weitere");

    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    QCOMPARE(prompts.shownTexts(), QStringList{expected});
    QCOMPARE(w.book().lastId, qint64(40));

    // Opening it again: once more one message, not one per booking.
    prompts.asked.clear();
    prompts.answerText(file);
    w.onOpenLedger();
    QCOMPARE(prompts.shownTexts(), QStringList{expected});
    QVERIFY(prompts.allAnswered());
}

// The start scans the IDs while it sorts: the messages still come in the order of the steps,
// and the list is sorted by date with the bookings' categories known.
void TestFileSafety::startMessagesKeepTheirOrder()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    TableFile table;
    ledger::newLedger(table);
    const char* const bookings[][4] = {{"05.03.2011", "März", "Reise:Bahn", "7"},
                                       {"01.01.2011", "Januar", "Büro:Porto", "B"},
                                       {"10.02.2011", "Februar", "Werbung", "3"}};
    for (const auto& b : bookings) {
        QString line;
        table.appendValue(line, QStringLiteral("Datum"), QString::fromUtf8(b[0]));
        table.appendValue(line, QStringLiteral("Buchungstext"), QString::fromUtf8(b[1]));
        table.appendValue(line, QStringLiteral("Kategorie"), QString::fromUtf8(b[2]));
        table.appendValue(line, QStringLiteral("Aus"), QStringLiteral("1,00"));
        table.appendValue(line, QStringLiteral("ID"), QString::fromUtf8(b[3]));
        table.appendRow(line);
    }
    QVERIFY(table.saveToFile(file));

    ScriptedPrompts firstPrompts, secondPrompts;
    MainWindow first(home.paths, firstPrompts, fixedNow);
    MainWindow second(home.paths, secondPrompts, fixedNow);
    const QString badId = QStringLiteral("Eine Buchung hat keine gültige ID:\nJanuar");
    QCOMPARE(firstPrompts.shownTexts(), QStringList{badId});
    QCOMPARE(secondPrompts.shownTexts(), (QStringList{LedgerLock::heldText(file), badId}));
    for (MainWindow* w : {&first, &second}) {
        QCOMPARE(w->book().lastId, qint64(7));
        BookingModel* model = w->bookingPage()->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, 3).data().toString();
        QCOMPARE(texts, (QStringList{"Januar", "Februar", "März"}));
        for (const char* category : {"Reise:Bahn", "Büro:Porto", "Werbung"})
            QVERIFY(w->book().categories.contains(QString::fromUtf8(category)));
    }
}

QTEST_MAIN(TestFileSafety)
#include "tst_filesafety.moc"
