// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// One writer per ledger: the lock file "<ledger>.lock" beside it. A lock left behind by a
// process that no longer runs is taken over, and so is a lock file without a valid owner (a
// writer killed between creating it and writing its content) once it is kUnownedStaleMs old.
// A held lock is never waited for.
class LedgerLock
{
public:
    enum class Result
    {
        Locked,       // this object holds the lock now
        HeldByOther,  // another window or program has the ledger open for writing
        NotPossible,  // no lock file can be made there (read-only or full folder, I/O error)
    };

    // A lock file without a valid owner younger than this may still be being written.
    static constexpr int kUnownedStaleMs = 3000;

    LedgerLock();
    ~LedgerLock();
    LedgerLock(const LedgerLock&) = delete;
    LedgerLock& operator=(const LedgerLock&) = delete;

    // Releases what this object held and tries to lock fileName.
    Result tryLock(const QString& fileName);
    void unlock();
    bool isLocked() const;
    // Hands the lock held (or none) to other and takes other's.
    void swap(LedgerLock& other) noexcept;
    // The file the lock belongs to; empty when none is held.
    const QString& fileName() const { return m_fileName; }
    // Why the last tryLock gave NotPossible, German ("Keine Berechtigung", ...).
    const QString& failure() const { return m_failure; }

    static QString lockFileName(const QString& ledgerFile);
    // "Die Datei … ist bereits in einem anderen Zettelwerk-Fenster geöffnet. …", with the lock
    // file and how to remove it when it was left behind.
    static QString heldText(const QString& ledgerFile);
    // "Die Sperrdatei … kann nicht angelegt werden: <cause>. …"
    static QString notPossibleText(const QString& ledgerFile, const QString& cause);

    // Fault injection for tests: a non-zero errno value makes tryLock find no lock possible
    // for that cause. Never set outside tests.
    static void setFaultHook(std::function<int()> hook);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_fileName;
    QString m_failure;
};
