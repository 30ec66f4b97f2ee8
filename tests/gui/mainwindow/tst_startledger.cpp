// SPDX-License-Identifier: GPL-3.0-or-later
// The main window started with a ledger named on the command line: it opens that ledger as
// "Öffnen" does (lock, read-only message), not the last one, and the ledger becomes the last.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "core/storage/LedgerLock.h"
#include "gui/mainwindow/MainWindow.h"

#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

} // namespace

class TestStartLedger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensTheNamedLedger_data();
    void opensTheNamedLedger();
};

void TestStartLedger::opensTheNamedLedger_data()
{
    QTest::addColumn<QString>("file");     // in the folder "Buecher" beside the data folder
    QTest::addColumn<bool>("heldByOther"); // another window has it open
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("shown"); // the one message shown ("@": the file); empty: none

    QTest::newRow("a ledger") << "buch.zwk" << false << true << false << QString();
    QTest::newRow("a ledger another window has open")
        << "buch.zwk" << true << true << true << QStringLiteral("held"); // the lock's own message
    QTest::newRow("a missing file") << "fehlt.zwk" << false << false << false
                                    << QStringLiteral("Die Datei \"@\" wurde nicht gefunden.");
    QTest::newRow("a file that is no ledger") << "falsch.zwk" << false << false << false
                                              << QStringLiteral("Datei hat falsches Datenformat!\n\nDie Datei \"@\"");
}

void TestStartLedger::opensTheNamedLedger()
{
    QFETCH(QString, file);
    QFETCH(bool, heldByOther);
    QFETCH(bool, opened);
    QFETCH(bool, readOnly);
    QFETCH(QString, shown);

    TestHome home;
    const QString last = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(last, {{"1", "03.01.2011", "Alt", "Büro", "1,00", ""}});
    home.writeSettings("[Optionen]\nLastfile=" + last.toUtf8() + "\n");
    const QString folder = home.dir.filePath(QStringLiteral("Buecher"));
    QVERIFY(QDir().mkpath(folder));
    writeLedger(folder + QStringLiteral("/buch.zwk"), {{"7", "05.03.2011", "Porto", "Büro", "2,00", ""},
                                                       {"8", "06.03.2011", "Papier", "Büro", "3,00", ""}});
    {
        QFile wrong(folder + QStringLiteral("/falsch.zwk"));
        QVERIFY(wrong.open(QIODevice::WriteOnly));
        wrong.write("Beleg;Datum\n");
    }
    const QString path = folder + QLatin1Char('/') + file;
    LedgerLock other;
    if (heldByOther)
        QCOMPARE(other.tryLock(path), LedgerLock::Result::Locked);

    ScriptedPrompts prompts;
    auto w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow, path);

    shown = shown == u"held" ? LedgerLock::heldText(path) : shown.replace(QLatin1Char('@'), path);
    const QStringList texts = prompts.shownTexts();
    if (shown.isEmpty()) {
        QCOMPARE(texts, QStringList());
    } else {
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(shown), qPrintable(texts.first()));
    }
    // The last ledger was neither read nor locked: another window may have it open.
    QVERIFY(!QFileInfo::exists(LedgerLock::lockFileName(last)));
    if (opened) {
        QCOMPARE(w->book().fileName, path);
        QCOMPARE(w->book().table.rowCount(), 2);
        QCOMPARE(w->reopenList().value(0), path);
        QCOMPARE(w->isReadOnly(), readOnly);
        QCOMPARE(w->windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + path
                                       + (readOnly ? QStringLiteral(" [schreibgeschützt]") : QString()));
    } else {
        // Nothing open rather than a ledger the user did not name: nothing is saved anywhere.
        QCOMPARE(w->book().fileName, QString());
        QCOMPARE(w->book().table.rowCount(), 0);
        QVERIFY(!QFileInfo::exists(path) || file == u"falsch.zwk");
    }
    w.reset();
    // The ledger opened is the one the next start opens; after a failure it stays the old one.
    QVERIFY2(home.settings().contains("\nLastfile=" + (opened ? path : last).toUtf8() + '\n'),
             home.settings().constData());
}

QTEST_MAIN(TestStartLedger)
#include "tst_startledger.moc"
