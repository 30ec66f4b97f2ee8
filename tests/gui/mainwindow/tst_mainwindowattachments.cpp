// SPDX-License-Identifier: GPL-3.0-or-later
// The attachments window opened from the main window and from the booking dialog.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "gui/dialogs/AttachmentsDialog.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/base/Cp1252.h"

#include <QAction>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Fixed clock handed to every MainWindow below as a function, not as a value, so anything the
// window derives from the current time is the same on every run.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Row 0 starts with no links and row 1 with the single link "/belege/a.pdf" (the last field). The
// tests below rely on both starting states.
const QList<TestBooking> kBookings = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", "/belege/a.pdf"},
};

// Reads the "Bildliste" column of one table row. It holds a booking's links joined by the
// character 3, so two links read as "x\x03y".
QString bildliste(const TableFile& t, int row)
{
    return t.value(QStringLiteral("Bildliste"), row);
}

// Adds links through the file dialog, then presses the button.
ScriptedPrompts::DialogAnswer linkAndPress(ScriptedPrompts& prompts, const QStringList& add, bool ok)
{
    // The lambda keeps prompts by reference and add and ok by copy. It runs later, while the
    // attachments window is open, so prompts must still exist then, which each test's local
    // ScriptedPrompts does.
    return [&prompts, add, ok](QDialog& d) {
        // The scripted answer assumes the dialog now open is an AttachmentsDialog; the cast does
        // not check this.
        auto& dlg = static_cast<AttachmentsDialog&>(d);
        // Shown first so the simulated mouse clicks reach visible buttons.
        dlg.show();
        for (const QString& file : add) {
            // The Add button asks for a file name while the click is being handled, so each answer
            // must be queued before its click. Links are therefore added in the order of add.
            prompts.answerText(file);
            QTest::mouseClick(dlg.bnAdd, Qt::LeftButton);
        }
        QTest::mouseClick(ok ? dlg.bnToolOK : dlg.bnToolESC, Qt::LeftButton);
        // After OK or ESC the dialog's result is Accepted or Rejected. Returning it stands in for
        // what exec would have returned to the code that opened the window.
        return dlg.result();
    };
}

} // namespace

// QTest runs each private slot as a test in declaration order. A slot named X_data supplies the
// rows for slot X, which then runs once per row.
class TestMainAttachments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromTheMainWindow();
    void failedSaveKeepsTheLinks();
    void fromTheBookingDialog();
    void readOnlyWindowOnlyShowsTheLinks();
    void pathsTheLedgerCannotHoldAreRefused_data();
    void pathsTheLedgerCannotHoldAreRefused();
};

void TestMainAttachments::fromTheMainWindow()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    // The ledger is written to the test home before the window opens, so the window loads both
    // bookings at start.
    writeLedger(file, kBookings);
    ScriptedPrompts prompts;
    // The window finds its ledger through home.paths and asks every question through prompts,
    // which answers in the order the answers were queued.
    MainWindow w(home.paths, prompts, fixedNow);
    BookingPage* page = w.bookingPage();
    // The grid may order bookings differently from the table, so sorted.gridRowOfRow converts
    // table row 0 to the grid row to select.
    page->selectGridRow(w.book().sorted.gridRowOfRow(0));

    // Confirmed: stored as 'a', the character 3, 'b', and saved at once.
    QStringList shown;
    // Records what the window was handed before any link is added, then lets linkAndPress add two
    // links and press OK.
    prompts.answerDialog([&](QDialog& d) {
        shown = static_cast<AttachmentsDialog&>(d).files();
        return linkAndPress(prompts, {"/belege/a.jpg", "/belege/b.pdf"}, true)(d);
    });
    QTest::mouseClick(page->sbAtt, Qt::LeftButton);
    // Row 0 had no links, so the window opens with an empty list.
    QCOMPARE(shown, QStringList());
    // Both links sit in the in-memory table in the order added, joined by the character 3.
    QCOMPARE(bildliste(w.book().table, 0), QStringLiteral("/belege/a.jpg\x03/belege/b.pdf"));
    // The same text is already on disk without any explicit save, so confirming the window writes
    // the ledger.
    QCOMPARE(bildliste(onDisk(file), 0), QStringLiteral("/belege/a.jpg\x03/belege/b.pdf"));
    const QModelIndex cell = page->model()->index(page->selectedGridRow(), 0);
    // The grid cell of the selected booking now reports that it has attachments through the
    // model's HasAttachmentRole.
    QVERIFY(cell.data(BookingModel::HasAttachmentRole).toBool());

    // Cancelled after adding a link: nothing changes.
    prompts.answerDialog(linkAndPress(prompts, {"/belege/c.png"}, false));
    // The pop-up entry opens the same window as the action panel's button. After ESC the table
    // keeps the two earlier links and not c.png.
    page->mnu_Att->trigger();
    QCOMPARE(bildliste(w.book().table, 0), QStringLiteral("/belege/a.jpg\x03/belege/b.pdf"));

    // Confirmed without a change: the file is written all the same.
    QFile::remove(file);
    // The file was deleted just before, so finding the list on disk again proves that OK wrote the
    // ledger even though no link was added.
    prompts.answerDialog(linkAndPress(prompts, {}, true));
    page->mnu_Att->trigger();
    QCOMPARE(bildliste(onDisk(file), 0), QStringLiteral("/belege/a.jpg\x03/belege/b.pdf"));

    // The window is handed the booking's list in its order.
    page->selectGridRow(w.book().sorted.gridRowOfRow(1));
    // Only captures the list handed over. Rejecting it changes nothing.
    prompts.answerDialog([&](QDialog& d) {
        shown = static_cast<AttachmentsDialog&>(d).files();
        return int(QDialog::Rejected);
    });
    page->mnu_Att->trigger();
    // Row 1's single link arrives as a one-element list.
    QCOMPARE(shown, QStringList{QStringLiteral("/belege/a.pdf")});
    // Every queued answer was used, so each expected window did open.
    QVERIFY(prompts.allAnswered());
    // Its position is stored as "Scann".
    QVERIFY(home.settings().contains("Scann="));
}

void TestMainAttachments::failedSaveKeepsTheLinks()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kBookings);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(1));
    // A folder that does not exist cannot take the file.
    w.book().fileName = home.data(QStringLiteral("fehlt/Zettelwald.zwk"));
    // Startup messages are dropped so the size check below counts only what this command shows.
    prompts.asked.clear();
    prompts.answerDialog(linkAndPress(prompts, {"/belege/neu.jpg"}, true));
    // The slot is called directly, without a button, and the dialog is answered by linkAndPress as
    // in the other tests.
    w.onAttachments();
    // The one message is the report that the save failed.
    QCOMPARE(prompts.shownTexts().size(), 1);
    // After the failed save the in-memory row still holds only its old link, not neo.jpg.
    QCOMPARE(bildliste(w.book().table, 1), QStringLiteral("/belege/a.pdf"));
}

void TestMainAttachments::fromTheBookingDialog()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kBookings);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(1));

    // The list goes into the dialog's copy; cancelling the booking stores nothing.
    QString copy;
    // Starts as true so the later check that it is false only passes if the nested handler
    // actually ran and read a disabled action.
    bool renameOffered = true;
    // Builds the answer for the booking dialog. The answer for the attachments window is queued
    // inside it, just before bnAtt is clicked, so the queued answers follow the order in which the
    // windows open.
    const auto editAndPress = [&](bool ok) {
        return [&, ok](QDialog& d) {
            auto& dlg = static_cast<BookingDialog&>(d);
            dlg.show();
            prompts.answerDialog([&](QDialog& s) {
                // Records whether the rename entry is enabled in the attachments window opened
                // from the booking dialog.
                renameOffered = static_cast<AttachmentsDialog&>(s).mnu_Rename->isEnabled();
                return linkAndPress(prompts, {"/belege/b.jpg"}, true)(s);
            });
            QTest::mouseClick(dlg.bnAtt, Qt::LeftButton);
            // The dialog's own copy of the list is read before OK or ESC decides whether it is
            // stored.
            copy = dlg.attachments();
            QTest::mouseClick(ok ? dlg.bnOK : dlg.bnESC, Qt::LeftButton);
            return dlg.result();
        };
    };
    prompts.answerDialog(editAndPress(false));
    w.onEditBooking();
    // The new link is appended after the existing one in the dialog's copy.
    QCOMPARE(copy, QStringLiteral("/belege/a.pdf\x03/belege/b.jpg"));
    QVERIFY(!renameOffered);
    // Cancelling the booking discards the copy: both table and file keep the single old link.
    QCOMPARE(bildliste(w.book().table, 1), QStringLiteral("/belege/a.pdf"));
    QCOMPARE(bildliste(onDisk(file), 1), QStringLiteral("/belege/a.pdf"));

    // Stored with the booking.
    prompts.answerDialog(editAndPress(true));
    // Editing starts again from the stored single link, so after OK the file holds two links, not
    // three.
    w.onEditBooking();
    QCOMPARE(bildliste(onDisk(file), 1), QStringLiteral("/belege/a.pdf\x03/belege/b.jpg"));
    QVERIFY(prompts.allAnswered());
}

// A second window on a ledger another one holds: "Anlage zeigen" shows the links, offers no way
// to change them, and stores nothing however the window is closed.
void TestMainAttachments::readOnlyWindowOnlyShowsTheLinks()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kBookings);
    ScriptedPrompts firstPrompts, prompts;
    // The first window holds the ledger for the whole test. The second window, opened on the same
    // ledger while the first exists, is read-only.
    MainWindow first(home.paths, firstPrompts, fixedNow);
    MainWindow w(home.paths, prompts, fixedNow);
    QVERIFY(w.isReadOnly());
    // Byte snapshot used at the end to prove nothing was written.
    const QByteArray before = fileBytes(file);
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(1));
    prompts.asked.clear();
    QString title;
    QStringList shown, after;
    // Start values chosen so the assertions fail unless the handler overwrote them.
    bool offersChanges = true, offersOpening = false;
    prompts.answerDialog([&](QDialog& d) -> int {
        auto& dlg = static_cast<AttachmentsDialog&>(d);
        dlg.show();
        title = dlg.windowTitle();
        shown = dlg.files();
        // Reset inside the handler and then OR-ed, so any one visible or enabled control makes it
        // true.
        offersChanges = false;
        // OK and Add must be both hidden and disabled.
        for (QToolButton* b : {dlg.bnToolOK, dlg.bnAdd})
            offersChanges = offersChanges || b->isVisible() || b->isEnabled();
        // The entries for a new link, removal and renaming must likewise be neither visible nor
        // enabled.
        for (QAction* a : {dlg.pop_NewLink, dlg.Verknpfunglsen1, dlg.mnu_Rename})
            offersChanges = offersChanges || a->isVisible() || a->isEnabled();
        // Opening a linked file is the one entry that stays usable.
        offersOpening = dlg.mnu_openFile->isEnabled();
        // Pressed all the same, the buttons change nothing.
        dlg.onOk();
        // The slots are called directly, bypassing the hidden controls. The list read afterwards
        // must equal the one shown.
        dlg.onNewLink();
        // Selecting the first link before removal makes sure nothing but the read-only rule can
        // keep the link.
        dlg.Files->setCurrentRow(0);
        dlg.onRemoveLink();
        after = dlg.files();
        // Returned as Accepted on purpose: even an accepted read-only window must store nothing.
        return QDialog::Accepted;
    });
    w.bookingPage()->mnu_Att->trigger();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(title, QStringLiteral("Anlagen [schreibgeschützt]"));
    QCOMPARE(shown, QStringList{QStringLiteral("/belege/a.pdf")});
    QCOMPARE(after, shown);
    QVERIFY(!offersChanges);
    QVERIFY(offersOpening);
    // Nothing was reported, not even a refusal.
    QCOMPARE(prompts.shownTexts(), QStringList());
    // The file is byte for byte what it was before the window opened.
    QCOMPARE(fileBytes(file), before);

    // "Anlagen..." of the action panel opens the same window, as the pop-up entry beside it.
    QVERIFY(w.bookingPage()->sbAtt->isEnabled());
    // Cleared so the title checked below comes from the second opening.
    title.clear();
    prompts.answerDialog([&](QDialog& d) {
        title = d.windowTitle();
        return int(QDialog::Accepted);
    });
    // The action panel's button opens the same read-only window, and accepting it again leaves the
    // file unchanged.
    QTest::mouseClick(w.bookingPage()->sbAtt, Qt::LeftButton);
    QVERIFY(prompts.allAnswered());
    QCOMPARE(title, QStringLiteral("Anlagen [schreibgeschützt]"));
    QCOMPARE(fileBytes(file), before);
}

void TestMainAttachments::pathsTheLedgerCannotHoldAreRefused_data()
{
    // The path to link, every character in it that the ledger encoding lacks (as the message must
    // name them), and whether the path arrives by drag and drop or through the file dialog.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<bool>("dropped"); // else chosen in the file dialog
    // The arrow is not in Windows-1252, so it is named.
    QTest::newRow("an arrow in the name") << "/belege/Beleg→1.pdf" << QStringList{"→"} << false;
    // Both Chinese characters are named, in the order they appear.
    QTest::newRow("a Chinese name") << "/belege/收据.pdf" << QStringList{"收", "据"} << false;
    // The emoji takes two UTF-16 units in a QString but is expected as one entry.
    QTest::newRow("an emoji in the name") << "/belege/Quittung 😀.png" << QStringList{"😀"} << false;
    // The bad character is in a folder name, not in the file name, and is still refused.
    QTest::newRow("the folder has one") << "/belege/Reise→Wien/Hotel.pdf" << QStringList{"→"} << false;
    // Same path as the first row, but both files arrive in one drop.
    QTest::newRow("dropped beside a good one") << "/belege/Beleg→1.pdf" << QStringList{"→"} << true;
}

// The links are stored in Windows-1252: a path with a character it lacks would be stored with
// "?" and lead nowhere. It is refused with the message that names the character; the good
// link beside it is stored.
void TestMainAttachments::pathsTheLedgerCannotHoldAreRefused()
{
    QFETCH(QString, path);
    QFETCH(QStringList, characters);
    QFETCH(bool, dropped);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kBookings);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    BookingPage* page = w.bookingPage();
    // Row 0 has no links, so the stored list ends up holding only the good link.
    page->selectGridRow(w.book().sorted.gridRowOfRow(0));
    // Startup messages are dropped so the comparison with the one refusal message is exact.
    prompts.asked.clear();
    // A path whose characters all exist in Windows-1252.
    const QString good = QStringLiteral("/belege/Beleg-2.pdf");
    QStringList listed;
    prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<AttachmentsDialog&>(d);
        dlg.show();
        if (dropped) {
            QMimeData mime;
            // Both files travel in one drag, the bad one first, so the refusal must not stop the
            // good one.
            mime.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(good)});
            // As the desktop delivers a drag: it enters the window, then it is dropped.
            QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            // sendEvent delivers the event at once, so the dialog has handled the drop before
            // files() is read.
            QCoreApplication::sendEvent(&dlg, &enter);
            QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&dlg, &drop);
        } else {
            // The bad path is offered first, then the good one, each answered before its Add
            // click.
            for (const QString& chosen : {path, good}) {
                prompts.answerText(chosen);
                QTest::mouseClick(dlg.bnAdd, Qt::LeftButton);
            }
        }
        // Only the good link reached the window's list.
        listed = dlg.files();
        QTest::mouseClick(dlg.bnToolOK, Qt::LeftButton);
        return dlg.result();
    });
    page->mnu_Att->trigger();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(listed, QStringList{good});
    // The expected message is the encoding helper's text naming the characters, followed by a
    // sentence with the refused path.
    QCOMPARE(prompts.shownTexts(),
             QStringList{cp1252::unencodableMessage(characters)
                         + QStringLiteral("\n\nDie Datei \"%1\" wurde nicht verknüpft. Bitte benennen Sie die Datei "
                                          "oder ihren Ordner um.")
                               .arg(path)});
    // Both the table and the file hold the good link alone.
    QCOMPARE(bildliste(w.book().table, 0), good);
    QCOMPARE(bildliste(onDisk(file), 0), good);
    // A lossy encoding would have put a '?' into the bytes, so its absence shows nothing was
    // stored in place of the refused path.
    QVERIFY(!fileBytes(file).contains('?'));
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainAttachments)
#include "tst_mainwindowattachments.moc"
