// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving a ledger under faults: a second writer, a file changed by another
// program, hostile files, the daily backups.
#include "core/model/LedgerFile.h"
#include "core/storage/LedgerLock.h"
#include "core/base/Errors.h"
#include "core/storage/SafeFileWriter.h"
#include "core/storage/TableFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Unlike the helper in the other test, a file that cannot be opened reads as "<fehlt>", so a
// missing file never equals an expected empty content.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Checks that every byte was written; a failure returns from this helper only.
void writeRaw(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Sets access and modification time to the exact seconds and nanoseconds; it ages lock files and
// puts back a file's time after an outside write.
void setMtime(const QString& file, qint64 seconds, long nanos)
{
    timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}

// A ledger with one booking, saved to fileName and loaded back into table.
void makeLedger(TableFile& table, const QString& fileName, const QString& text = QStringLiteral("Papier"))
{
    ledger::newLedger(table);
    QString line;
    // appendValue adds a name/value pair to the line by field name; appendRow then adds the
    // finished line as a record.
    table.appendValue(line, QStringLiteral("Buchungstext"), text);
    table.appendValue(line, QStringLiteral("ID"), QStringLiteral("2"));
    table.appendRow(line);
    table.saveToFile(fileName);
    QVERIFY(ledger::loadLedger(table, fileName));
}

} // namespace

// Each test builds its own temporary folder, so no state is shared between test functions.
class TestLedgerFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneWriterPerLedger();
    void lockOfDeadProcessIsTakenOver();
    void lockWithoutOwnerIsTakenOverOnceOld_data();
    void lockWithoutOwnerIsTakenOverOnceOld();
    void lockOfALiveOwnerIsNeverTakenOver();
    void whereNoLockCanBeMadeTheCauseIsKnown_data();
    void whereNoLockCanBeMadeTheCauseIsKnown();
    void changedOutsideIsNotOverwritten_data();
    void changedOutsideIsNotOverwritten();
    void ownSavesAreNotTakenForOutsideChanges();
    void readOnlyLedgerIsNeverWritten();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void magicLineIsReadBounded();
    void oneMessageForAllBadIds();
    void dailyBackup();
    void backupsOfLedgersOfOneName();
    void failedBackupIsReportedOnceAndSaveGoesOn();
};

void TestLedgerFile::oneWriterPerLedger()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    // Two lock objects in one process: the lock belongs to the object, so the second is refused
    // while the first holds it.
    LedgerLock first, second;
    QCOMPARE(first.tryLock(file), LedgerLock::Result::Locked);
    QCOMPARE(second.tryLock(file), LedgerLock::Result::HeldByOther);
    // Another name of the same file shares the lock.
    writeRaw(file, "x");
    QCOMPARE(second.tryLock(dir.path() + QStringLiteral("/./Buch.zwk")), LedgerLock::Result::HeldByOther);
    // Unlocking the first object frees the ledger for the second.
    first.unlock();
    QCOMPARE(second.tryLock(file), LedgerLock::Result::Locked);
    QVERIFY(second.isLocked());
    // The message names the ledger and the lock file, which is the ledger path with ".lock"
    // appended.
    QCOMPARE(LedgerLock::heldText(QStringLiteral("/a/b.zwk")),
             QStringLiteral("Die Datei /a/b.zwk ist bereits in einem anderen Zettelwerk-Fenster geöffnet. "
                            "Sie wird nur zum Lesen geöffnet.\n\n"
                            "Ist sie in keinem anderen Fenster und keinem zettelwerk-cli-Aufruf geöffnet, so ist die "
                            "Sperrdatei /a/b.zwk.lock übrig geblieben: Schließen Sie alle Zettelwerk-Fenster, löschen "
                            "Sie diese Datei und öffnen Sie die Datei danach wieder."));
}

// A killed process leaves its lock file behind; the lock is refused while its owner lives and
// taken over once it is gone.
void TestLedgerFile::lockOfDeadProcessIsTakenOver()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    // The pipe makes the parent wait until the child has tried the lock.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        LedgerLock lock;
        // The child reports its result as one byte, '1' for locked.
        const char ok = lock.tryLock(file) == LedgerLock::Result::Locked ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause(); // killed: the lock file stays behind
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has written its byte.
    QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
    QCOMPARE(ok, '1');
    LedgerLock mine;
    // The child is still alive here, so its lock holds.
    QCOMPARE(mine.tryLock(file), LedgerLock::Result::HeldByOther);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL ran no clean-up, so the lock file is still there.
    QVERIFY(QFileInfo::exists(LedgerLock::lockFileName(file)));
    // The file is reused because its owner no longer exists.
    QCOMPARE(mine.tryLock(file), LedgerLock::Result::Locked);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A writer killed between creating the lock file and writing its content leaves it empty or
// cut off; a killed taking-over leaves "<lock>.rmlock". Neither may block the ledger for good.
void TestLedgerFile::lockWithoutOwnerIsTakenOverOnceOld_data()
{
    // "-" as content means no lock file is written.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("ageSeconds");
    // "-" means no removal lock; any other value, even empty, is written as its content.
    QTest::addColumn<QByteArray>("removalLock"); // "<lock>.rmlock", "-": none
    QTest::addColumn<int>("removalAgeSeconds");
    QTest::newRow("empty, an hour old") << QByteArray() << 3600 << QByteArray("-") << 0;
    QTest::newRow("garbled") << QByteArray("\x01\x02xyz") << 60 << QByteArray("-") << 0;
    QTest::newRow("cut off after the process number") << QByteArray("4711") << 60 << QByteArray("-") << 0;
    // Age 0 still expects Locked from a single tryLock call, so that call itself has to get past a
    // lock file that was just made.
    QTest::newRow("empty and just made: taken once old enough") << QByteArray() << 0 << QByteArray("-") << 0;
    QTest::newRow("empty, with an empty removal lock left beside it") << QByteArray() << 60 << QByteArray() << 10;
    // No lock file at all, only a removal lock 10 seconds old.
    QTest::newRow("no lock, only a removal lock left") << QByteArray("-") << 0 << QByteArray() << 10;
}

void TestLedgerFile::lockWithoutOwnerIsTakenOverOnceOld()
{
    QFETCH(QByteArray, content);
    QFETCH(int, ageSeconds);
    QFETCH(QByteArray, removalLock);
    QFETCH(int, removalAgeSeconds);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    writeRaw(file, "x");
    const QString lockFile = LedgerLock::lockFileName(file);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Each file is written and then dated back by its age, so "old" means the modification time.
    if (content != "-") {
        writeRaw(lockFile, content);
        setMtime(lockFile, now - ageSeconds, 0);
    }
    if (removalLock != "-") {
        writeRaw(lockFile + QStringLiteral(".rmlock"), removalLock);
        setMtime(lockFile + QStringLiteral(".rmlock"), now - removalAgeSeconds, 0);
    }
    LedgerLock lock;
    // One call must succeed for every row, whatever was left behind.
    QCOMPARE(lock.tryLock(file), LedgerLock::Result::Locked);
    // The lock is a real one now: another taker finds it held.
    LedgerLock other;
    // The lock taken over is a live one, so a second object is refused.
    QCOMPARE(other.tryLock(file), LedgerLock::Result::HeldByOther);
    lock.unlock();
    // After unlocking, only the ledger is left: the lock and any removal lock are gone. Hidden is
    // included so dot files would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Buch.zwk"});
}

void TestLedgerFile::lockOfALiveOwnerIsNeverTakenOver()
{
    // However old: a window may stay open for days.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    LedgerLock window;
    QCOMPARE(window.tryLock(file), LedgerLock::Result::Locked);
    // The lock file's time is set back 3 × 24 × 3600 = 259200 seconds.
    setMtime(LedgerLock::lockFileName(file), QDateTime::currentSecsSinceEpoch() - 3 * 24 * 3600, 0);
    LedgerLock other;
    QCOMPARE(other.tryLock(file), LedgerLock::Result::HeldByOther);
    // The refused attempt must not take the lock from the window.
    QVERIFY(window.isLocked());
}

// Each row names a way to make the lock file impossible and the cause text expected from
// failure().
void TestLedgerFile::whereNoLockCanBeMadeTheCauseIsKnown_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("cause");
    QTest::newRow("the folder is a file") << QStringLiteral("no folder")
                                          << QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    QTest::newRow("nothing can be written (a size limit, as on a full disk)")
        << QStringLiteral("size limit") << QStringLiteral("Die Datei überschreitet die erlaubte Größe");
    QTest::newRow("read-only file system") << QStringLiteral("EROFS") << QStringLiteral("Der Datenträger ist schreibgeschützt");
    QTest::newRow("input/output error") << QStringLiteral("EIO")
                                        << QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger");
}

void TestLedgerFile::whereNoLockCanBeMadeTheCauseIsKnown()
{
    QFETCH(QString, how);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    writeRaw(file, "x");
    LedgerLock lock;
    LedgerLock::Result result = LedgerLock::Result::Locked;
    // A regular file used as a folder makes every path below it invalid.
    if (how == u"no folder") {
        writeRaw(dir.filePath(QStringLiteral("kein-ordner")), "x");
        file = dir.filePath(QStringLiteral("kein-ordner/Buch.zwk"));
        result = lock.tryLock(file);
    } else if (how == u"size limit") {
        // As root every folder can be written: a file size of 0 makes the lock's content fail.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit none = old;
        // With a soft file size limit of 0, creating the lock file works but writing its content
        // fails; SIGXFSZ is ignored so the process survives.
        none.rlim_cur = 0;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
        result = lock.tryLock(file);
        // Restored at once, before any check could return from the test.
        setrlimit(RLIMIT_FSIZE, &old);
    } else {
        const int err = how == u"EROFS" ? EROFS : EIO;
        // The hook is static: tryLock reports the error number it returns, and it is cleared right
        // after so later tests run without it.
        LedgerLock::setFaultHook([err] { return err; });
        result = lock.tryLock(file);
        LedgerLock::setFaultHook({});
    }
    // NotPossible is kept apart from HeldByOther, and no lock is held afterwards.
    QCOMPARE(result, LedgerLock::Result::NotPossible);
    QVERIFY(!lock.isLocked());
    QCOMPARE(lock.failure(), cause);
    // arg(file, cause) fills both %1 with the path and %2 with the cause.
    QCOMPARE(LedgerLock::notPossibleText(file, lock.failure()),
             QStringLiteral("Die Sperrdatei %1.lock kann nicht angelegt werden: %2.\n\nDie Datei %1 wird deshalb nur "
                            "zum Lesen geöffnet; Änderungen können nicht gespeichert werden.")
                 .arg(file, cause));
    // Nothing is left behind where something could be written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".lock")), QStringList());
}

void TestLedgerFile::changedOutsideIsNotOverwritten_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("another program appended a booking") << QStringLiteral("append");
    // "Papier" and "Pinsel" are both six characters, so size stays the same, and the time is set
    // back to the old one: neither size nor modification time show the change.
    QTest::newRow("replaced by a rename, same size and time") << QStringLiteral("rename");
    // The ledger's time is first cut to a whole second and the file loaded again, so the other
    // program's in-place write, dated back to that same time, looks like a whole-second file
    // system where the time stays.
    QTest::newRow("same size in place, whole-second time set back") << QStringLiteral("inplace");
}

void TestLedgerFile::changedOutsideIsNotOverwritten()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    TableFile table;
    if (how == u"inplace") {
        // A file system with whole seconds (FAT, many shares): the other write keeps the time.
        makeLedger(table, file);
        setMtime(file, QDateTime::currentSecsSinceEpoch() - 1, 0);
        QVERIFY(ledger::loadLedger(table, file));
    } else {
        makeLedger(table, file);
    }
    // The other program's version starts as the bytes just saved and is changed below.
    QByteArray theirs = readAll(file);
    struct stat before
    {
    };
    // The time before the outside write, used to set it back.
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
    if (how == u"append") {
        // The literal is split so the hex escapes stop: "\x08F" and "\x0110" would each be read as
        // one longer escape.
        theirs += "4\x08" "Fremd\x01" "10\x08" "9\n";
        writeRaw(file, theirs);
    } else {
        theirs.replace("Papier", "Pinsel");
        if (how == u"rename") {
            writeFileSafely(file, theirs);
        } else {
            writeRaw(file, theirs);
        }
        // Seconds and nanoseconds both go back, so only the content differs.
        setMtime(file, before.st_mtim.tv_sec, before.st_mtim.tv_nsec);
    }

    // Our change, still in memory when the window is asked.
    table.setValue(QStringLiteral("Buchungstext"), QStringLiteral("Meins"), 0);
    int asked = 0;
    ledger::SaveCallbacks callbacks;
    // The callback runs before anything is reloaded, so the change in memory must still be there.
    callbacks.changedOutside = [&] {
        ++asked;
        QCOMPARE(table.value(QStringLiteral("Buchungstext"), 0), QStringLiteral("Meins"));
    };
    QString name = file;
    // The save throws ChangedOutsideError, asks exactly once and leaves the other program's bytes
    // on disk.
    QVERIFY_THROWS_EXCEPTION(ChangedOutsideError, ledger::saveLedger(table, name, dir.path(), callbacks));
    QCOMPARE(asked, 1);
    QCOMPARE(readAll(file), theirs);
    QCOMPARE(table.value(QStringLiteral("Buchungstext"), 0), QStringLiteral("Meins"));
    // Loaded again, the other program's version can be saved over.
    QVERIFY(ledger::loadLedger(table, file));
    QVERIFY(ledger::saveLedger(table, name, QString(), {}));
}

// Each save must record what it wrote, or the next save would take its own write for an outside
// change.
void TestLedgerFile::ownSavesAreNotTakenForOutsideChanges()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    TableFile table;
    makeLedger(table, file);
    QString name = file;
    for (int i = 0; i < 5; ++i) {
        // Texts of 0 to 4 x's change the file size on every save.
        table.setValue(QStringLiteral("Buchungstext"), QString(i, u'x'), 0);
        QVERIFY(ledger::saveLedger(table, name, QString(), {}));
    }
    // Save As to another file and back: the stamp follows the file last written.
    QString other = dir.filePath(QStringLiteral("Kopie.zwk"));
    // The name is passed by reference; saving to the copy twice shows the second save compares
    // against the copy just written.
    QVERIFY(ledger::saveLedger(table, other, QString(), {}));
    QVERIFY(ledger::saveLedger(table, other, QString(), {}));
}

// With readOnly set the save throws FileError and the file keeps its bytes.
void TestLedgerFile::readOnlyLedgerIsNeverWritten()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    TableFile table;
    makeLedger(table, file);
    const QByteArray before = readAll(file);
    table.setValue(QStringLiteral("Buchungstext"), QStringLiteral("Meins"), 0);
    ledger::SaveCallbacks callbacks;
    callbacks.readOnly = true;
    QString name = file;
    QVERIFY_THROWS_EXCEPTION(FileError, ledger::saveLedger(table, name, dir.path(), callbacks));
    QCOMPARE(readAll(file), before);
}

void TestLedgerFile::onlyRegularFilesAreOpened_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a pipe without a writer for reading would block.
    QTest::newRow("named pipe without writer") << QStringLiteral("fifo");
    // A device that never ends; the kind itself is used as the path.
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
    QTest::newRow("folder") << QStringLiteral("dir");
}

void TestLedgerFile::onlyRegularFilesAreOpened()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = kind;
    if (kind == u"fifo") {
        path = dir.filePath(QStringLiteral("pipe.zwk"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"dir") {
        path = dir.filePath(QStringLiteral("ordner.zwk"));
        QVERIFY(QDir().mkdir(path));
    }
    TableFile table;
    // A good ledger is loaded first, so the failed load must leave its booking in the table.
    makeLedger(table, dir.filePath(QStringLiteral("Buch.zwk")));
    QElapsedTimer timer;
    timer.start();
    try {
        // Returning at all counts as a failure: the load has to throw FileError whose text names
        // the path.
        ledger::loadLedger(table, path);
        QFAIL("a file that is no regular file was loaded");
    } catch (const FileError& e) {
        QVERIFY2(e.text().contains(path), qPrintable(e.text()));
    }
    // The limit catches a load that blocks on the pipe or reads the device without end.
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(table.value(QStringLiteral("Buchungstext"), 0), QStringLiteral("Papier"));
}

void TestLedgerFile::magicLineIsReadBounded()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.zwk"));
    TableFile table;
    // The magic line followed by more text on the same line is no table file, however long.
    writeRaw(file, QByteArray("@csv-quellmark-file") + QByteArray(1 << 20, 'x') + "\n@csv-datalist\n");
    QVERIFY(!table.loadFromFile(file));
    // CRLF line ends are accepted.
    writeRaw(file, "@csv-quellmark-file\r\n@csv-fielddef\r\n@csv-datalist\r\n");
    QVERIFY(table.loadFromFile(file));
    // A file shorter than the magic line is rejected.
    writeRaw(file, "@csv-quellmark-fil");
    QVERIFY(!table.loadFromFile(file));
}

// In a new ledger Buchungstext is field 4 and ID field 10; twelve rows have the ID "x" and one has
// 40.
void TestLedgerFile::oneMessageForAllBadIds()
{
    TableFile table;
    ledger::newLedger(table);
    for (int i = 1; i <= 12; ++i)
        table.appendRow(QStringLiteral("4\x08Text %1\x01" "10\x08x").arg(i));
    table.appendRow(QStringLiteral("10\x08" "40"));
    qint64 lastId = 1;
    // lastId rises to 40 while the twelve bad rows go into one message.
    const QString message = ledger::scanIdsMessage(table, lastId);
    QCOMPARE(lastId, qint64(40));
    QStringList expected{QStringLiteral("12 Buchungen haben keine gültige ID:")};
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("Text %1").arg(i);
    // Only the first ten texts are listed; the rest is counted: 12 − 10 = 2.
    expected << QStringLiteral("… und 2 weitere");
    QCOMPARE(message.split(u'\n'), expected);

    TableFile one;
    ledger::newLedger(one);
    one.appendRow(QStringLiteral("10\x08z"));
    // One bad row uses the singular header, and an empty booking text gets a placeholder; lastId,
    // still 40, is left unchanged.
    QCOMPARE(ledger::scanIdsMessage(one, lastId), QStringLiteral("Eine Buchung hat keine gültige ID:\n(ohne Buchungstext)"));
    one.rows.clear();
    // No rows, nothing to report: an empty string.
    QCOMPARE(ledger::scanIdsMessage(one, lastId), QString());
}

// The first save of a day copies the ledger as it was before that save into the backup folder;
// later saves that day keep it, and a new day gets a new copy.
void TestLedgerFile::dailyBackup()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("Daten"));
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    TableFile table;
    makeLedger(table, file);
    const QByteArray morning = readAll(file);
    QDate today(2026, 3, 14);
    ledger::SaveCallbacks callbacks;
    // The callback decides the day, and changing the captured variable moves it forward.
    callbacks.today = [&] { return today; };
    QString name = file;
    table.setValue(QStringLiteral("Buchungstext"), QStringLiteral("Mittag"), 0);
    QVERIFY(ledger::saveLedger(table, name, data, callbacks));
    // The data folder did not exist before, so the save makes the backup folder itself.
    const QStringList backups = QDir(ledger::backupFolder(data)).entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    // "<name> <date> <code>.zwk": eight characters from the ledger's path.
    QVERIFY2(QRegularExpression(QStringLiteral("^Buch 2026-03-14 [0-9a-f]{8}\\.zwk$")).match(backups.first()).hasMatch(),
             qPrintable(backups.first()));
    QCOMPARE(backups.first(), ledger::backupFileName(file, today));
    const QString backup = ledger::backupFolder(data) + u'/' + backups.first();
    QCOMPARE(readAll(backup), morning);
    // Later saves of the same day keep the day's first state.
    table.setValue(QStringLiteral("Buchungstext"), QStringLiteral("Abend"), 0);
    QVERIFY(ledger::saveLedger(table, name, data, callbacks));
    QCOMPARE(readAll(backup), morning);
    // The next day begins, and evening is the ledger as the second save left it.
    today = today.addDays(1);
    const QByteArray evening = readAll(file);
    QVERIFY(ledger::saveLedger(table, name, data, callbacks));
    QCOMPARE(readAll(ledger::backupFolder(data) + u'/' + ledger::backupFileName(file, today)), evening);
}

// Two ledgers "Buch.zwk" in two folders, one data folder: each gets its own backup every day,
// and only its own are pruned. Backups named as earlier versions did stay.
void TestLedgerFile::backupsOfLedgersOfOneName()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("Daten"));
    const QString folder = ledger::backupFolder(data);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Firma"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Verein"))));
    const QString firma = dir.filePath(QStringLiteral("Firma/Buch.zwk"));
    const QString verein = dir.filePath(QStringLiteral("Verein/Buch.zwk"));
    writeRaw(firma, "Firma heute");
    writeRaw(verein, "Verein heute");
    // The same name in two folders gives two backup names, so the code comes from the folder as
    // well.
    QVERIFY(ledger::backupFileName(firma, QDate(2026, 2, 1)) != ledger::backupFileName(verein, QDate(2026, 2, 1)));
    // The same ledger by another name of its path has the same backups.
    QCOMPARE(ledger::backupFileName(dir.filePath(QStringLiteral("Verein/../Firma/Buch.zwk")), QDate(2026, 2, 1)),
             ledger::backupFileName(firma, QDate(2026, 2, 1)));
    // A month of backups for each ledger, plus old names without a code.
    for (int d = 1; d <= 31; ++d) {
        const QDate day(2026, 1, d);
        writeRaw(folder + u'/' + ledger::backupFileName(firma, day), "Firma alt");
        writeRaw(folder + u'/' + ledger::backupFileName(verein, day), "Verein alt");
        writeRaw(folder + QStringLiteral("/Buch %1.zwk").arg(day.toString(Qt::ISODate)), "ganz alt");
    }
    // Each backup writes its day's copy and removes only its own oldest backups.
    ledger::makeDailyBackup(firma, data, QDate(2026, 2, 1));
    ledger::makeDailyBackup(verein, data, QDate(2026, 2, 1));
    QCOMPARE(readAll(folder + u'/' + ledger::backupFileName(firma, QDate(2026, 2, 1))), QByteArray("Firma heute"));
    QCOMPARE(readAll(folder + u'/' + ledger::backupFileName(verein, QDate(2026, 2, 1))), QByteArray("Verein heute"));
    for (const QString& ledgerFile : {firma, verein}) {
        // section(u' ', 2) keeps the third space-separated part, the code with ".zwk", so the
        // pattern matches only this ledger's backups.
        const QString code = ledger::backupFileName(ledgerFile, QDate(2026, 2, 1)).section(u' ', 2);
        QStringList own = QDir(folder).entryList({QStringLiteral("Buch 2026-* ") + code}, QDir::Files, QDir::Name);
        QCOMPARE(own.size(), ledger::kBackupsKept);
        // Days 3 through 31 plus the new one make 30 files, and the two oldest are gone.
        QCOMPARE(own.first(), ledger::backupFileName(ledgerFile, QDate(2026, 1, 3)));
    }
    // All 31 backups named without a code are still there.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("Buch 2026-\?\?-\?\?.zwk")}, QDir::Files).size(), 31);
}

// A regular file takes the place of the backup folder, so every backup fails, but both saves must
// reach the disk and the failure is reported once.
void TestLedgerFile::failedBackupIsReportedOnceAndSaveGoesOn()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("Daten"));
    QVERIFY(QDir().mkpath(data));
    writeRaw(ledger::backupFolder(data), "ein Ordner kann hier nicht entstehen");
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    TableFile table;
    makeLedger(table, file);
    QStringList reports;
    ledger::SaveCallbacks callbacks;
    callbacks.today = [] { return QDate(2026, 5, 1); };
    callbacks.backupFailed = [&](const QString& m) { reports << m; };
    QString name = file;
    // Both saves fall on the same day.
    for (const char* text : {"eins", "zwei"}) {
        table.setValue(QStringLiteral("Buchungstext"), QString::fromLatin1(text), 0);
        QVERIFY(ledger::saveLedger(table, name, data, callbacks));
        TableFile back;
        QVERIFY(ledger::loadLedger(back, file));
        QCOMPARE(back.value(QStringLiteral("Buchungstext"), 0), QString::fromLatin1(text));
    }
    // The second save of that day does not report the failure again.
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().startsWith(QStringLiteral("Die tägliche Sicherung konnte nicht angelegt werden.")),
             qPrintable(reports.first()));
}

QTEST_GUILESS_MAIN(TestLedgerFile)
#include "tst_ledgerfile.moc"
