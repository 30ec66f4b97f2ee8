// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/LedgerLock.h"

#include "core/storage/SafeFileWriter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

std::function<int()>& faultHook()
{
    static std::function<int()> hook;
    return hook;
}

// How old the file is, in milliseconds; -1 when it is gone.
qint64 ageMs(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return -1;
    return QDateTime::currentMSecsSinceEpoch() - info.lastModified().toMSecsSinceEpoch();
}

enum class Owner
{
    None,      // no valid owner written (yet)
    Alive,     // a process that runs, or one on another computer
    Gone,      // a process of this computer that no longer runs
};

Owner ownerOf(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app))
        return Owner::None;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return Owner::Alive;
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH ? Owner::Gone : Owner::Alive;
}

// QLockFile takes over a stale lock only while it holds "<lock>.rmlock". One left behind by a
// process killed while it held it (possibly empty) blocks that for half a minute; it is taken
// over and removed here once it is as old as an unowned lock may be.
void clearLeftOverRemovalLock(const QString& lockFile)
{
    const QString removalLock = lockFile + QStringLiteral(".rmlock");
    if (!QFileInfo::exists(removalLock))
        return;
    QLockFile removal(removalLock);
    removal.setStaleLockTime(LedgerLock::kUnownedStaleMs);
    if (removal.tryLock(0))
        removal.unlock();
}

// Why no lock file can be made: the same steps as QLockFile, with their errno.
QString causeOfFailure(const QString& lockFile)
{
    const QByteArray name = QFile::encodeName(lockFile);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemErrorText(errno);
    int err = 0;
    if (::write(fd, "0\n", 2) != 2)
        err = errno != 0 ? errno : EIO;
    else if (::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    ::close(fd);
    ::unlink(name.constData());
    return err != 0 ? systemErrorText(err) : QStringLiteral("Unbekannter Fehler");
}

} // namespace

LedgerLock::LedgerLock() = default;

LedgerLock::~LedgerLock() = default;

void LedgerLock::setFaultHook(std::function<int()> hook)
{
    faultHook() = std::move(hook);
}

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
                          "Sie wird nur zum Lesen geöffnet.\n\n"
                          "Ist sie in keinem anderen Fenster und keinem zettelwerk-cli-Aufruf geöffnet, so ist die "
                          "Sperrdatei %2 übrig geblieben: Schließen Sie alle Zettelwerk-Fenster, löschen Sie diese "
                          "Datei und öffnen Sie die Datei danach wieder.")
        .arg(ledgerFile, lockFileName(ledgerFile));
}

QString LedgerLock::notPossibleText(const QString& ledgerFile, const QString& cause)
{
    return QStringLiteral("Die Sperrdatei %1 kann nicht angelegt werden: %2.\n\n"
                          "Die Datei %3 wird deshalb nur zum Lesen geöffnet; Änderungen können nicht gespeichert "
                          "werden.")
        .arg(lockFileName(ledgerFile), cause, ledgerFile);
}

LedgerLock::Result LedgerLock::tryLock(const QString& fileName)
{
    unlock();
    m_failure.clear();
    if (const auto& hook = faultHook()) {
        if (const int err = hook()) {
            m_failure = systemErrorText(err);
            return Result::NotPossible;
        }
    }
    // A file-size limit makes writing the lock's content a write error, not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    const QString name = lockFileName(fileName);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        clearLeftOverRemovalLock(name);
        auto lock = std::make_unique<QLockFile>(name);
        // Only a dead owner makes a valid lock stale, never its age: a window may stay open
        // for days.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_fileName = fileName;
            return Result::Locked;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            m_failure = causeOfFailure(name);
            return Result::NotPossible;
        }
        const Owner owner = ownerOf(*lock);
        if (owner == Owner::Alive)
            return Result::HeldByOther;
        if (owner == Owner::None && ageMs(name) >= kUnownedStaleMs) {
            // Nobody wrote it to the end: taken over by age, which applies to it alone, since
            // an owner written meanwhile is younger.
            auto takeover = std::make_unique<QLockFile>(name);
            takeover->setStaleLockTime(kUnownedStaleMs);
            if (takeover->tryLock(0)) {
                m_lock = std::move(takeover);
                m_fileName = fileName;
                return Result::Locked;
            }
        }
        // A lock being written, one whose dead owner QLockFile could not take over yet, or a
        // file that was removed meanwhile: look again shortly.
        if (waited.elapsed() > kUnownedStaleMs + 1000)
            return Result::HeldByOther;
        QThread::msleep(50);
    }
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

void LedgerLock::swap(LedgerLock& other) noexcept
{
    std::swap(m_lock, other.m_lock);
    std::swap(m_fileName, other.m_fileName);
    std::swap(m_failure, other.m_failure);
}
