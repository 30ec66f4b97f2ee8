// SPDX-License-Identifier: GPL-3.0-or-later
// One writer per ledger and no lost update: the main window with a second window on the same
// ledger and with a ledger another program changed.
#include "MainWindowFixture.h"
#include "ScriptedPrompts.h"

#include "ledger/LedgerLock.h"
#include "mainwindow/BookingModel.h"
#include "mainwindow/BookingPage.h"
#include "mainwindow/fMain.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

// Every window gets this function as its clock, so results do not depend on the day the tests run.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Two bookings written to the ledger before a window opens; the row counts below are checked
// against these two entries.
const QList<TestBooking> kTwo = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", ""},
};

// True if any of four controls that save or change bookings is enabled. A read-only window must
// have all four disabled, while a writer has at least one enabled.
bool changeEnabled(Tfrm_Main& w)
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
    void changedOutsideAsksBeforeAnythingIsWritten_data();
    void changedOutsideAsksBeforeAnythingIsWritten();
    void badIdsMakeOneMessage();
    void startMessagesKeepTheirOrder();
};

// Two windows on one ledger: the one built first takes the lock, and the second shows the
// held-lock message and opens read-only.
void TestFileSafety::secondWindowOnlyReads()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    // Snapshot of the ledger's bytes, compared later to prove that the read-only window wrote
    // nothing.
    const QByteArray before = fileBytes(file);

    ScriptedPrompts firstPrompts, secondPrompts;
    // The first window is held by a unique_ptr so that it can be destroyed partway through, before
    // the second window opens the ledger again.
    auto first = std::make_unique<Tfrm_Main>(home.paths, firstPrompts, fixedNow);
    Tfrm_Main second(home.paths, secondPrompts, fixedNow);
    QVERIFY(firstPrompts.shownTexts().isEmpty());
    // Only the second window is told that the ledger is held; the first gets no message at all.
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
    // Qt ignores a click on a disabled button, so the handler is also called directly to check
    // that it refuses by itself in a read-only window.
    QTest::mouseClick(second.bookingPage()->sbDelete, Qt::LeftButton);
    second.sbDeleteClick();
    QCOMPARE(second.book().table.rowCount(), 2);
    QCOMPARE(fileBytes(file), before);
    QVERIFY(secondPrompts.allAnswered());

    // When the first window ends, opening the ledger again makes the second one the writer.
    first->close();
    // close() leaves the object alive; reset() destroys it, so the first window no longer holds
    // the ledger when the second one opens it.
    first.reset();
    // The open prompt is scripted to return the same ledger, which the second window now opens as
    // the writer.
    secondPrompts.answerText(file);
    second.mnu_OpenClick();
    QVERIFY(!second.isReadOnly());
    QVERIFY(changeEnabled(second));
    QVERIFY(!second.windowTitle().endsWith(QStringLiteral("[schreibgeschützt]")));
    second.close();
    // Closing the only writer removes the lock file.
    QVERIFY(!QFileInfo::exists(LedgerLock::lockFileName(file)));
}

void TestFileSafety::changedOutsideAsksBeforeAnythingIsWritten_data()
{
    QTest::addColumn<bool>("reload");
    QTest::newRow("Ja: the other program's version is loaded") << true;
    QTest::newRow("Nein: the window keeps what it has") << false;
}

// The data row decides whether the reload question is answered with yes or no.
void TestFileSafety::changedOutsideAsksBeforeAnythingIsWritten()
{
    QFETCH(bool, reload);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    Tfrm_Main w(home.paths, prompts, fixedNow);
    QCOMPARE(w.book().table.rowCount(), 2);

    // Another program (an older window, a script) writes three bookings.
    writeLedger(file, kTwo + QList<TestBooking>{{"3", "01.03.2011", "Bahn", "Reise:Bahn", "100,00", ""}});
    // Snapshot of the other program's version; after the save attempt the file must still hold
    // exactly these bytes.
    const QByteArray theirs = fileBytes(file);

    // The answer is queued before Save is triggered, because the save has to ask before it writes.
    prompts.answerAsk(reload);
    w.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QCOMPARE(prompts.asked.first().text, QStringLiteral("Die Datei wurde außerhalb von Zettelwerk geändert. Neu laden?"));
    QCOMPARE(fileBytes(file), theirs);
    QVERIFY(prompts.allAnswered());
    if (reload) {
        // The reload may not be finished when trigger() returns, so QTRY_COMPARE polls until the
        // table holds the three rows.
        QTRY_COMPARE(w.book().table.rowCount(), 3);
        QCOMPARE(w.bookingPage()->model()->rowCount(), 3);
    } else {
        // For "no", a short wait gives any queued reload time to run, so two rows means it really
        // kept its own data.
        QTest::qWait(50);
        QCOMPARE(w.book().table.rowCount(), 2);
    }
    QCOMPARE(fileBytes(file), theirs);
}

// Twelve bookings without a numeric ID produce one summary message, not twelve: the first ten
// texts are listed and the rest are counted.
void TestFileSafety::badIdsMakeOneMessage()
{
    TestHome home;
    // Twelve bookings whose ID is no number, one that has one.
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    TcsvList table;
    ledger::newLedger(table);
    for (int i = 1; i <= 13; ++i) {
        QString line;
        table.AppendValue(line, QStringLiteral("Datum"), QStringLiteral("03.01.2011"));
        table.AppendValue(line, QStringLiteral("Buchungstext"), QStringLiteral("Text %1").arg(i));
        // Rows 1 to 12 get IDs "A1" to "A12". Row 13 gets 40, the only numeric ID, which therefore
        // becomes lastId.
        table.AppendValue(line, QStringLiteral("ID"), i == 13 ? QStringLiteral("40") : QStringLiteral("A%1").arg(i));
        table.appendRow(line);
    }
    QVERIFY(table.SaveToFile(file));
    QStringList texts;
    // The message lists Text 1 to Text 10 and then "… und 2 weitere", since 12 bad IDs minus 10
    // shown leaves 2.
    for (int i = 1; i <= 10; ++i)
        texts << QStringLiteral("Text %1").arg(i);
    const QString expected = QStringLiteral("12 Buchungen haben keine gültige ID:\n") + texts.join(u'\n')
                             + QStringLiteral("\n… und 2 weitere");

    ScriptedPrompts prompts;
    Tfrm_Main w(home.paths, prompts, fixedNow);
    QCOMPARE(prompts.shownTexts(), QStringList{expected});
    QCOMPARE(w.book().lastId, qint64(40));

    // Opening it again: once more one message, not one per booking.
    prompts.asked.clear();
    prompts.answerText(file);
    w.mnu_OpenClick();
    QCOMPARE(prompts.shownTexts(), QStringList{expected});
    QVERIFY(prompts.allAnswered());
}

// The start scans the IDs while it sorts: the messages still come in the order of the steps,
// and the list is sorted by date with the bookings' categories known.
void TestFileSafety::startMessagesKeepTheirOrder()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    TcsvList table;
    ledger::newLedger(table);
    // Three bookings are stored out of date order. January's ID "B" is not a number, so lastId
    // becomes 7, the larger of 7 and 3.
    const char* const bookings[][4] = {{"05.03.2011", "März", "Reise:Bahn", "7"},
                                       {"01.01.2011", "Januar", "Büro:Porto", "B"},
                                       {"10.02.2011", "Februar", "Werbung", "3"}};
    for (const auto& b : bookings) {
        QString line;
        table.AppendValue(line, QStringLiteral("Datum"), QString::fromUtf8(b[0]));
        table.AppendValue(line, QStringLiteral("Buchungstext"), QString::fromUtf8(b[1]));
        table.AppendValue(line, QStringLiteral("Kategorie"), QString::fromUtf8(b[2]));
        table.AppendValue(line, QStringLiteral("Aus"), QStringLiteral("1,00"));
        table.AppendValue(line, QStringLiteral("ID"), QString::fromUtf8(b[3]));
        table.appendRow(line);
    }
    QVERIFY(table.SaveToFile(file));

    ScriptedPrompts firstPrompts, secondPrompts;
    Tfrm_Main first(home.paths, firstPrompts, fixedNow);
    Tfrm_Main second(home.paths, secondPrompts, fixedNow);
    const QString badId = QStringLiteral("Eine Buchung hat keine gültige ID:\nJanuar");
    QCOMPARE(firstPrompts.shownTexts(), QStringList{badId});
    // The second window first shows the held-lock message and then the same bad-ID message as the
    // first window.
    QCOMPARE(secondPrompts.shownTexts(), (QStringList{LedgerLock::heldText(file), badId}));
    for (Tfrm_Main* w : {&first, &second}) {
        QCOMPARE(w->book().lastId, qint64(7));
        BookingModel* model = w->bookingPage()->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, 3).data().toString();
        QCOMPARE(texts, (QStringList{"Januar", "Februar", "März"}));
        // The categories of all three bookings are known, including that of the booking with the
        // bad ID.
        for (const char* category : {"Reise:Bahn", "Büro:Porto", "Werbung"})
            QVERIFY(w->book().categories.contains(QString::fromUtf8(category)));
    }
}

QTEST_MAIN(TestFileSafety)
#include "tst_filesafety.moc"
