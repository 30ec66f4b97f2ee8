// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One writer per ledger: the lock file "<ledger>.lock" beside it. A lock left behind by a
// process that no longer runs is taken over; a held lock is never waited for.
class LedgerLock
{
public:
    enum class Result
    {
        Locked,       // this object holds the lock now
        HeldByOther,  // another window or program has the ledger open for writing
        NotPossible,  // no lock file can be made there (read-only folder); saves fail anyway
    };

    LedgerLock();
    ~LedgerLock();
    LedgerLock(const LedgerLock&) = delete;
    LedgerLock& operator=(const LedgerLock&) = delete;

    // Releases what this object held and tries to lock fileName.
    Result tryLock(const QString& fileName);
    void unlock();
    bool isLocked() const;
    // The file the lock belongs to; empty when none is held.
    const QString& fileName() const { return m_fileName; }

    static QString lockFileName(const QString& ledgerFile);
    // "Die Datei … ist bereits in einem anderen Zettelwerk-Fenster geöffnet. …"
    static QString heldText(const QString& ledgerFile);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_fileName;
};
