// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// The one way this program writes a file. The data goes into a temporary file in the target's
// folder (unnamed where the file system allows it, otherwise ".<name>.zw-tmp-XXXXXX"); every
// write, the fsync and the close are checked, the old file's permission bits are kept, the
// temporary file is renamed over the target and the folder is synced. On any failure before
// the rename the old file is byte-identical and no temporary file is left behind.
//
// SIGXFSZ is ignored from the first save on, so that a file-size limit is a write error (EFBIG)
// and not the end of the process.
class SafeFileWriter
{
public:
    // Creates the temporary file; FileError when that fails.
    explicit SafeFileWriter(const QString& fileName);
    // Removes the temporary file unless commit() succeeded.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // FileError when the data cannot be written completely.
    void write(QByteArrayView data);
    // Puts the written data in place of the file; FileError on failure. When only the final
    // sync of the folder fails, the new content is already in place and the error says so.
    void commit();

    const QString& fileName() const { return m_fileName; }

private:
    [[noreturn]] void fail(int err);
    void discard();

    QString m_fileName; // as given, for messages
    QByteArray m_target; // the file actually replaced (a symbolic link is followed)
    QByteArray m_tempPath; // empty while the temporary file has no name
    int m_fd = -1;
    bool m_done = false;
    static constexpr qint64 kWritebackStep = 8 * 1024 * 1024;
    qint64 m_written = 0;
    qint64 m_flushed = 0; // written data up to here is on its way to the disk
    // A large file is synced in steps on a second thread while more is written, so that the
    // sync in commit() has little left to wait for. Only a start: commit() syncs all.
    static constexpr qint64 kSyncStep = 4 * 1024 * 1024;
    qint64 m_synced = 0;
    std::thread m_syncer;
    std::atomic<bool> m_syncing{false};
    std::atomic<int> m_syncError{0};
    void startSync();
    void waitForSync();
};

// Writes data in one go; FileError on failure, with the German message naming file and cause.
void writeFileSafely(const QString& fileName, QByteArrayView data);

// "Die Datei "<name>" konnte nicht geschrieben werden: <cause>"
QString writeFailureText(const QString& fileName, const QString& cause);

// A German text for an errno value; unknown values give the number with the system's text.
QString systemErrorText(int err);

// Removes temporary files of this routine that a killed or crashed save left beside fileName.
// Call it only while nobody else can be writing that file (the ledger lock is held).
void removeStaleTemporaries(const QString& fileName);
// True for a name this routine gives its temporary files for the file called baseName.
bool isSafeSaveTemporary(const QString& name, const QString& baseName);

// Fault injection for tests: the hook is asked before each step and returns an errno value to
// make that step fail (0 lets it run). Never set outside tests.
enum class SafeSaveStep
{
    Create,
    Write,
    Chmod,
    Sync,
    SyncWhileWriting, // a large file is synced in steps on a second thread
    Close,
    Rename,
    SyncFolder,
};
void setSafeSaveFaultHook(std::function<int(SafeSaveStep)> hook);
