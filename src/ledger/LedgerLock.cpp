// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/LedgerLock.h"

#include <QFileInfo>
#include <QLockFile>

LedgerLock::LedgerLock() = default;

LedgerLock::~LedgerLock() = default;

QString LedgerLock::lockFileName(const QString& ledgerFile)
{
    // Two names of one file (a link, a relative path) share one lock.
    const QFileInfo info(ledgerFile);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

QString LedgerLock::heldText(const QString& ledgerFile)
{
    return QStringLiteral("Die Datei %1 ist bereits in einem anderen Zettelwerk-Fenster geöffnet. "
                          "Sie wird nur zum Lesen geöffnet.")
        .arg(ledgerFile);
}

LedgerLock::Result LedgerLock::tryLock(const QString& fileName)
{
    unlock();
    auto lock = std::make_unique<QLockFile>(lockFileName(fileName));
    // Only a dead owner makes a lock stale, never its age: a window may stay open for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        m_fileName = fileName;
        return Result::Locked;
    }
    return lock->error() == QLockFile::LockFailedError ? Result::HeldByOther : Result::NotPossible;
}

void LedgerLock::unlock()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    m_fileName.clear();
}

bool LedgerLock::isLocked() const
{
    return m_lock && m_lock->isLocked();
}
