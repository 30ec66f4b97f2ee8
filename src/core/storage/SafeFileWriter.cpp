// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/SafeFileWriter.h"

#include "core/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<int(SafeSaveStep)>& faultHook()
{
    static std::function<int(SafeSaveStep)> hook;
    return hook;
}

// errno to report for this step, 0 when it may run.
int injected(SafeSaveStep step)
{
    const auto& hook = faultHook();
    return hook ? hook(step) : 0;
}

// Set before every save, not once: a library or a test may have put the default back.
void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

const char kTempMark[] = ".zw-tmp-";

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray baseOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray randomSuffix()
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray s(6, '\0');
    for (char& c : s)
        c = chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))];
    return s;
}

QByteArray tempNameFor(const QByteArray& target)
{
    return folderOf(target) + '/' + '.' + baseOf(target) + kTempMark + randomSuffix();
}

int retryingClose(int fd)
{
    // Linux closes the descriptor even when close() reports EINTR: never close twice.
    return ::close(fd) == 0 || errno == EINTR ? 0 : -1;
}

} // namespace

QString systemErrorText(int err)
{
    switch (err) {
    case ENOSPC:
        return QStringLiteral("Nicht genug Speicherplatz auf dem Datenträger");
    case EDQUOT:
        return QStringLiteral("Der zugeteilte Speicherplatz ist erschöpft");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case EFBIG:
        return QStringLiteral("Die Datei überschreitet die erlaubte Größe");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger");
    case ENOENT:
        return QStringLiteral("Der Ordner oder die Datei existiert nicht");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet einen Ordner");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei wird gerade verwendet");
    case EXDEV:
        return QStringLiteral("Die Datei liegt auf einem anderen Datenträger");
    case ENOMEM:
        return QStringLiteral("Nicht genug Arbeitsspeicher");
    case ELOOP:
        return QStringLiteral("Zu viele symbolische Verknüpfungen im Pfad");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Das Gerät ist nicht verfügbar");
    case ESTALE:
        return QStringLiteral("Die Verbindung zur Netzwerkfreigabe ist ungültig geworden");
    case ETIMEDOUT:
        return QStringLiteral("Zeitüberschreitung beim Zugriff auf den Datenträger");
    default:
        return QStringLiteral("Systemfehler %1 (%2)").arg(err).arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

QString writeFailureText(const QString& fileName, const QString& cause)
{
    return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(fileName, cause);
}

void setSafeSaveFaultHook(std::function<int(SafeSaveStep)> hook)
{
    faultHook() = std::move(hook);
}

SafeFileWriter::SafeFileWriter(const QString& fileName)
    : m_fileName(fileName)
{
    ignoreFileSizeSignal();
    // A symbolic link stays a link: the file it points to is replaced.
    const QFileInfo info(fileName);
    m_target = QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName);
    if (m_target.isEmpty())
        fail(ENOENT);
    if (const int e = injected(SafeSaveStep::Create))
        fail(e);
    const QByteArray folder = folderOf(m_target);
#ifdef O_TMPFILE
    // Unnamed until commit: a save that is killed leaves nothing behind.
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        fail(errno);
    if (errno == ENOENT && !QFileInfo(QFile::decodeName(folder)).isDir())
        fail(ENOENT);
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = tempNameFor(m_target);
        m_fd = ::open(temp.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = temp;
            return;
        }
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

SafeFileWriter::~SafeFileWriter()
{
    if (!m_done)
        discard();
}

void SafeFileWriter::discard()
{
    waitForSync();
    if (m_fd >= 0) {
        retryingClose(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
    }
    m_done = true;
}

void SafeFileWriter::fail(int err)
{
    discard();
    throw FileError(writeFailureText(m_fileName, systemErrorText(err)));
}

void SafeFileWriter::write(QByteArrayView data)
{
    if (m_done)
        throw FileError(writeFailureText(m_fileName, systemErrorText(EBADF)));
    const char* p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        if (const int e = injected(SafeSaveStep::Write))
            fail(e);
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            fail(EIO);
        p += n;
        left -= n;
        m_written += n;
    }
    // Hand what is written to the disk now rather than all of it at the fsync: a large file is
    // then mostly on the disk while the caller prepares the rest. Only a start; fsync checks.
#ifdef SYNC_FILE_RANGE_WRITE
    if (m_written - m_flushed >= kWritebackStep) {
        ::sync_file_range(m_fd, m_flushed, m_written - m_flushed, SYNC_FILE_RANGE_WRITE);
        m_flushed = m_written;
    }
#endif
    if (m_written - m_synced >= kSyncStep && !m_syncing.load(std::memory_order_acquire))
        startSync();
}

void SafeFileWriter::startSync()
{
    // The disk's own cache is emptied too, which costs about as much as the data written since
    // the last time; done now, it is not all left for the end.
    waitForSync();
    m_synced = m_written;
    m_syncing.store(true, std::memory_order_release);
    try {
        m_syncer = std::thread([this, fd = m_fd] {
            // An error reported here is not reported again to commit()'s fsync: it is kept.
            if (const int e = injected(SafeSaveStep::SyncWhileWriting))
                m_syncError.store(e, std::memory_order_relaxed);
            else if (::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS)
                m_syncError.store(errno, std::memory_order_relaxed);
            m_syncing.store(false, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        m_syncing.store(false, std::memory_order_release); // no thread: all is synced at the end
    }
}

void SafeFileWriter::waitForSync()
{
    if (m_syncer.joinable())
        m_syncer.join();
}

void SafeFileWriter::commit()
{
    if (m_done)
        throw FileError(writeFailureText(m_fileName, systemErrorText(EBADF)));
    // The old file's permission bits; a new file keeps what the umask gave it.
    struct stat old
    {
    };
    const bool replacing = ::stat(m_target.constData(), &old) == 0;
    if (replacing) {
        if (const int e = injected(SafeSaveStep::Chmod))
            fail(e);
        if (::fchmod(m_fd, old.st_mode & 07777) != 0)
            fail(errno);
    }
    if (const int e = injected(SafeSaveStep::Sync))
        fail(e);
    waitForSync();
    if (const int e = m_syncError.load(std::memory_order_relaxed))
        fail(e);
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (m_tempPath.isEmpty()) {
        // Give the unnamed file a name beside the target, so that rename can replace it.
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int attempt = 0; attempt < 100 && m_tempPath.isEmpty(); ++attempt) {
            const QByteArray temp = tempNameFor(m_target);
            if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) == 0)
                m_tempPath = temp;
            else if (errno != EEXIST)
                fail(errno);
        }
        if (m_tempPath.isEmpty())
            fail(EEXIST);
    }
    if (const int e = injected(SafeSaveStep::Close))
        fail(e);
    const int fd = m_fd;
    m_fd = -1;
    if (retryingClose(fd) != 0)
        fail(errno);
    if (const int e = injected(SafeSaveStep::Rename))
        fail(e);
    // Replacing a large file makes the kernel drop its cached pages inside rename(), which
    // costs about as much as writing it. While the old file is still open that happens at its
    // close instead, which a helper thread does after the rename.
    const int oldFile = replacing && S_ISREG(old.st_mode)
                            ? ::open(m_target.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)
                            : -1;
    if (::rename(m_tempPath.constData(), m_target.constData()) != 0) {
        const int err = errno;
        if (oldFile >= 0)
            retryingClose(oldFile);
        fail(err);
    }
    if (oldFile >= 0) {
        try {
            std::thread([oldFile] { retryingClose(oldFile); }).detach();
        } catch (const std::system_error&) {
            retryingClose(oldFile); // no thread to be had: the file is in place, only slower
        }
    }
    m_tempPath.clear();
    m_done = true;

    // Without this the rename itself may not survive a power cut.
    int err = injected(SafeSaveStep::SyncFolder);
    if (err == 0) {
        const int dir = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) {
            err = errno;
        } else {
            if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS)
                err = errno;
            ::close(dir);
        }
    }
    if (err != 0)
        throw FileError(writeFailureText(
            m_fileName, systemErrorText(err)
                            + QStringLiteral(" (die neue Fassung steht in der Datei, ist aber womöglich noch nicht "
                                             "dauerhaft gespeichert)")));
}

void writeFileSafely(const QString& fileName, QByteArrayView data)
{
    SafeFileWriter writer(fileName);
    writer.write(data);
    writer.commit();
}

bool isSafeSaveTemporary(const QString& name, const QString& baseName)
{
    const QString prefix = QLatin1Char('.') + baseName + QLatin1StringView(kTempMark);
    return name.size() == prefix.size() + 6 && name.startsWith(prefix);
}

void removeStaleTemporaries(const QString& fileName)
{
    const QFileInfo info(fileName);
    QDir folder = info.absoluteDir();
    const QString base = info.fileName();
    const QStringList names = folder.entryList({QStringLiteral(".*") + QLatin1StringView(kTempMark) + u'*'},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (isSafeSaveTemporary(name, base))
            folder.remove(name);
}
