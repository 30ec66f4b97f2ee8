// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/storage/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Registers SafeSaveStep with Qt's meta-type system, so failedStepKeepsOldFile_data can use it as
// a QTest column type and QFETCH can read it back.
Q_DECLARE_METATYPE(SafeSaveStep)

namespace {

// Returns the text "<fehlt>" when the file cannot be opened. A missing file then never compares
// equal to expected content, even empty content.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Hidden and system entries are listed because the save's temporaries start with a dot. Sorting
// makes the comparison with an expected list independent of the directory's own order.
QStringList folderEntries(const QString& dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// Fails one step of the next saves with an errno value; restores the routine afterwards.
struct InjectedFault
{
    // The hook returns err for the chosen step and 0 for every other step. The destructor installs
    // an empty hook, so the fault lasts exactly as long as this object.
    InjectedFault(SafeSaveStep failing, int err)
    {
        setSafeSaveFaultHook([failing, err](SafeSaveStep step) { return step == failing ? err : 0; });
    }
    ~InjectedFault() { setSafeSaveFaultHook({}); }
};

} // namespace

class TestSafeSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failedStepKeepsOldFile_data();
    void failedStepKeepsOldFile();
    void failedFirstSaveLeavesNothing();
    void failedFolderSyncIsReported();
    void permissionBitsAreKept();
    void symbolicLinkStaysLink();
    void sizeLimitIsAnError();
    void germanCauses_data();
    void germanCauses();
    void staleTemporariesRemoved();
};

// Each row gives a failing step, the errno to inject and the German cause that must end the error
// message.
void TestSafeSave::failedStepKeepsOldFile_data()
{
    QTest::addColumn<SafeSaveStep>("step");
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("cause");
    QTest::newRow("creating the temporary file, no permission")
        << SafeSaveStep::Create << EACCES << QStringLiteral("Keine Berechtigung");
    QTest::newRow("writing, disk full")
        << SafeSaveStep::Write << ENOSPC << QStringLiteral("Nicht genug Speicherplatz auf dem Datenträger");
    QTest::newRow("keeping the permission bits")
        << SafeSaveStep::Chmod << EPERM << QStringLiteral("Keine Berechtigung");
    QTest::newRow("fsync on a failing stick")
        << SafeSaveStep::Sync << EIO << QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger");
    // Reported to that sync only, never again to the last one: it must not get lost.
    QTest::newRow("a sync while writing on a failing stick") << SafeSaveStep::SyncWhileWriting << EIO
                                                             << QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger");
    QTest::newRow("close on a network share")
        << SafeSaveStep::Close << EDQUOT << QStringLiteral("Der zugeteilte Speicherplatz ist erschöpft");
    QTest::newRow("rename refused")
        << SafeSaveStep::Rename << EROFS << QStringLiteral("Der Datenträger ist schreibgeschützt");
}

void TestSafeSave::failedStepKeepsOldFile()
{
    QFETCH(SafeSaveStep, step);
    QFETCH(int, err);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    // This first save runs without a fault, so there is an old file that the failed save must
    // leave untouched.
    writeFileSafely(file, "alter Inhalt\n");
    // Large enough to be synced in steps while it is written.
    const QByteArray large(9 * 1024 * 1024, 'n');
    {
        // The fault is limited to this block, so the checks after it run against the normal
        // routine.
        InjectedFault fault(step, err);
        try {
            writeFileSafely(file, large);
            QFAIL("the save reported success");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(file, cause));
        }
    }
    // After any failed step the old bytes are still in place and no temporary is left beside the
    // ledger.
    QCOMPARE(readAll(file), QByteArray("alter Inhalt\n"));
    QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("Buch.zwk")});
}

void TestSafeSave::failedFirstSaveLeavesNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("neu.csv"));
    // With no earlier file, a failure at each of these steps must leave the folder empty: no
    // partial target and no temporary. Each pass creates a new fault, and its destructor clears
    // the hook before the next pass.
    for (SafeSaveStep step : {SafeSaveStep::Write, SafeSaveStep::Sync, SafeSaveStep::Rename}) {
        InjectedFault fault(step, EIO);
        QVERIFY_THROWS_EXCEPTION(FileError, writeFileSafely(file, "x"));
        QCOMPARE(folderEntries(dir.path()), QStringList());
    }
}

void TestSafeSave::failedFolderSyncIsReported()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    writeFileSafely(file, "alt");
    // The folder sync comes after the rename. The save still throws, but the new content is
    // already in place, as the checks below show.
    InjectedFault fault(SafeSaveStep::SyncFolder, EIO);
    try {
        writeFileSafely(file, "neu");
        QFAIL("the save reported success");
    } catch (const FileError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("Ein-/Ausgabefehler")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("nicht dauerhaft")), qPrintable(e.text()));
    }
    // The rename was done: the folder holds the new file and nothing else.
    QCOMPARE(readAll(file), QByteArray("neu"));
    QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("Buch.zwk")});
}

void TestSafeSave::permissionBitsAreKept()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    writeFileSafely(file, "alt");
    // The new file replaces the old one, so the save must give it the old file's mode 0640 rather
    // than a default mode.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    writeFileSafely(file, "neu");
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));

    // A new file gets what the umask allows, as any program's new file does.
    const mode_t mask = ::umask(022);
    const QString fresh = dir.filePath(QStringLiteral("frisch.zwk"));
    // With umask 022 a fresh file gets 0666 & ~022 = 0644.
    writeFileSafely(fresh, "x");
    ::umask(mask);
    QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

void TestSafeSave::symbolicLinkStaysLink()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("echt.zwk"));
    const QString link = dir.filePath(QStringLiteral("link.zwk"));
    writeFileSafely(target, "alt");
    QVERIFY(QFile::link(target, link));
    // Saving through the link must write the linked file and leave the link itself in place.
    writeFileSafely(link, "neu");
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("neu"));
}

void TestSafeSave::sizeLimitIsAnError()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    writeFileSafely(file, "alt");
    // With the default action SIGXFSZ would end this process; the routine must ignore it.
    std::signal(SIGXFSZ, SIG_DFL);
    // The soft file-size limit is lowered to 64 KiB, so writing 256 KiB fails partway and the save
    // must turn that into a FileError.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        writeFileSafely(file, QByteArray(256 * 1024, 'x'));
    } catch (const FileError& e) {
        message = e.text();
    }
    // The old limit is restored before any QCOMPARE. A failing QCOMPARE returns at once and would
    // otherwise leave the limit in force for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(message, writeFailureText(file, QStringLiteral("Die Datei überschreitet die erlaubte Größe")));
    QCOMPARE(readAll(file), QByteArray("alt"));
    QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("Buch.zwk")});
}

void TestSafeSave::germanCauses_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("text");
    QTest::newRow("disk full") << ENOSPC << QStringLiteral("Nicht genug Speicherplatz auf dem Datenträger");
    QTest::newRow("access") << EACCES << QStringLiteral("Keine Berechtigung");
    // For an unknown errno only the prefix is fixed: the word Systemfehler, the number and an
    // opening parenthesis. Whatever follows is not checked.
    QTest::newRow("unknown value names the number") << 12345 << QStringLiteral("Systemfehler 12345 (");
}

void TestSafeSave::germanCauses()
{
    QFETCH(int, err);
    QFETCH(QString, text);
    QVERIFY2(systemErrorText(err).startsWith(text), qPrintable(systemErrorText(err)));
}

void TestSafeSave::staleTemporariesRemoved()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Buch.zwk"));
    writeFileSafely(file, "x");
    // Only the last name created below belongs to this ledger's temporaries. These three must
    // survive removeStaleTemporaries.
    const QStringList others{QStringLiteral(".Buch.zwk.zw-tmp-abc"),     // not our pattern
                             QStringLiteral(".Anderes.zwk.zw-tmp-abcdef"), // another ledger's
                             QStringLiteral("Buch.zwk.lock")};
    for (const QString& name : others + QStringList{QStringLiteral(".Buch.zwk.zw-tmp-aB3xY9")})
        writeFileSafely(dir.filePath(name), "t");
    removeStaleTemporaries(file);
    // What remains is the three foreign names plus the ledger itself, sorted the same way
    // folderEntries sorts.
    QStringList expected = others + QStringList{QStringLiteral("Buch.zwk")};
    expected.sort();
    QCOMPARE(folderEntries(dir.path()), expected);
}

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safefilewriter.moc"
