// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/TableFile.h"

#include "core/base/Cp1252.h"
#include "core/base/ByteWords.h"
#include "core/base/Errors.h"
#include "core/base/LargePages.h"
#include "core/storage/SafeFileWriter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <new>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fuzz build reads and writes in chunks of a few bytes, so that lines and CRLF pairs cross
// chunk borders in its small inputs.
#ifdef ZW_TABLE_CHUNK
constexpr qsizetype kChunk = ZW_TABLE_CHUNK;
#else
constexpr qsizetype kChunk = 1024 * 1024; // stays in the cache between the read and its conversion
#endif

bool asciiEqualsCI(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

QStringList splitNameList(const QString& names)
{
    if (names.isEmpty())
        return {};
    QStringList list = names.split(QChar(0x01));
    if (names.endsWith(QChar(0x01)))
        list.removeLast();
    return list;
}

QString defLine(char is, char vs, const QString& name, const QString& nr)
{
    return QStringLiteral("Feldname") + QChar(vs) + name + QChar(is) + QStringLiteral("Nr") + QChar(vs) + nr;
}

// Reads the next chunk of the file behind the first keep bytes of buf, hashing it when asked.
// Returns the bytes read, 0 at the end of the file.
qint64 readChunk(QFile& file, QCryptographicHash* hash, QByteArray& buf, qsizetype keep)
{
    buf.resize(keep + kChunk);
    const qint64 got = file.read(buf.data() + keep, kChunk);
    if (got < 0)
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(file.fileName(), file.errorString()));
    buf.resize(keep + got);
    if (hash)
        hash->addData(QByteArrayView(buf.constData() + keep, got));
    return got;
}

// The state of a file read in chunks and split into lines: buf holds the bytes read and not yet
// used from pos on.
struct LineSplit
{
    QByteArray buf;
    qsizetype pos = 0;
    bool eof = false;
};

// Splits a file into lines at LF, CRLF or a lone CR until onLine returns false; s then holds
// what follows that line. The header is read this way; the rows go straight into RowLoader.
template<typename Fn>
void forEachLine(QFile& file, QCryptographicHash* hash, LineSplit& s, Fn&& onLine)
{
    s.buf.reserve(kChunk + 64 * 1024);
    while (true) {
        if (!s.eof) {
            // Keep the unfinished last line and read the next chunk right behind it.
            const qsizetype tail = s.buf.size() - s.pos;
            if (s.pos > 0 && tail > 0)
                std::memmove(s.buf.data(), s.buf.constData() + s.pos, size_t(tail));
            s.pos = 0;
            s.eof = readChunk(file, hash, s.buf, tail) == 0;
        }
        const char* d = s.buf.constData();
        const qsizetype n = s.buf.size();
        while (s.pos < n) {
            const qsizetype begin = s.pos;
            qsizetype i = begin;
            while (i < n && d[i] != '\n' && d[i] != '\r')
                ++i;
            if (i == n)
                break;
            if (d[i] == '\r' && i + 1 == n && !s.eof)
                break; // the LF of a CRLF may start the next chunk
            s.pos = i + 1;
            if (d[i] == '\r' && s.pos < n && d[s.pos] == '\n')
                ++s.pos;
            if (!onLine(QByteArrayView(d + begin, i - begin)))
                return;
        }
        if (s.eof) {
            if (s.pos < n) {
                const qsizetype begin = s.pos;
                s.pos = n;
                onLine(QByteArrayView(d + begin, n - begin));
            }
            return;
        }
    }
}

std::function<void(qint64)>& allocationHook()
{
    static std::function<void(qint64)> hook;
    return hook;
}

// Asked before each large allocation of a load; a test's hook may throw std::bad_alloc.
void aboutToAllocate(qint64 bytes)
{
    if (const auto& hook = allocationHook())
        hook(bytes);
}

// QList::reserve copies into its new allocation without looking whether there is one, so that
// too little memory ends the process instead of throwing std::bad_alloc. The larger list is
// made empty, checked, and then takes the rows.
void reserveChecked(QList<QByteArray>& list, qsizetype size)
{
    if (size <= list.capacity())
        return;
    aboutToAllocate(qint64(size) * qint64(sizeof(QByteArray)));
    QList<QByteArray> larger;
    larger.reserve(size);
    if (larger.capacity() < size)
        throw std::bad_alloc();
    larger.append(std::move(list));
    list.swap(larger);
}

// Converts the record lines of a load to UTF-8 in one pass, straight into a few large blocks,
// and splits them into rows on the way. Each row is a QByteArray that shares its block instead
// of owning an allocation: a million rows cost a handful of allocations and the bytes sit in
// file order. Changing a row through QByteArray detaches it as with any shared QByteArray; a
// block goes with its last row. Each row is followed by a NUL, as in every QByteArray.
// TableRowWriter writes into rows in place where no copy can see it.
class RowLoader
{
public:
    // bytes: what the file holds after the header, to size the blocks and the row list.
    RowLoader(QList<QByteArray>& rows, qint64 bytes, const TableFile::RowFilter& keep)
        : m_rows(rows)
        , m_keep(keep)
        , m_total(bytes)
    {
    }

    // The next piece of the file; a line and a CRLF may cross from one piece into the next.
    void feed(QByteArrayView data)
    {
        const char* const p = data.data();
        const qsizetype n = data.size();
        qsizetype i = 0;
        if (m_skipLf && n > 0) {
            m_skipLf = false;
            if (p[0] == '\n')
                i = 1;
        }
        while (i < n) {
            if (m_limit - m_out < cp1252::kLineRoom)
                newBlock(m_total - m_fed - i);
            i += cp1252::writeUtf8UntilLineEnd(m_out, m_limit, data.sliced(i));
            if (i == n)
                break;
            const char c = p[i];
            if (c != '\n' && c != '\r')
                continue; // the block is full
            ++i;
            endRow(m_fed + i);
            if (c == '\r') {
                if (i == n)
                    m_skipLf = true;
                else if (p[i] == '\n')
                    ++i;
            }
        }
        m_fed += n;
    }

    // The last line may have no line end.
    void finish()
    {
        if (m_out != m_rowStart)
            endRow(m_fed);
        m_block = QByteArray(); // from now on the rows alone hold the blocks
    }

private:
    static constexpr qint64 kBlock = 64 * 1024 * 1024;

    void endRow(qint64 done)
    {
        if (m_keep && !m_keep(QByteArrayView(m_rowStart, m_out - m_rowStart))) {
            m_out = m_rowStart; // the next row takes its place
            return;
        }
        if (m_rows.size() == m_rows.capacity())
            reserveRows(done);
        if (m_out == m_rowStart) {
            m_rows.append(QByteArray());
            return;
        }
        *m_out = '\0';
        QByteArray::DataPointer& block = m_block.data_ptr();
        block.d_ptr()->ref();
        m_rows.append(QByteArray(QByteArray::DataPointer(block.d_ptr(), m_rowStart, m_out - m_rowStart)));
        m_rowStart = ++m_out;
    }

    // Grows the list by the rows the rest of the file holds at the lines' length so far,
    // instead of doubling: the list of a large ledger is copied once or twice, not twenty times.
    void reserveRows(qint64 done)
    {
        if (m_rows.isEmpty()) {
            reserveChecked(m_rows, 4096);
            return;
        }
        const qint64 avg = std::max<qint64>(1, done / m_rows.size());
        reserveChecked(m_rows, m_rows.size() + qsizetype(std::max<qint64>(0, m_total - done) / avg + 4096));
        adviseLargePages(m_rows.data(), m_rows.capacity() * qsizetype(sizeof(QByteArray)));
    }

    // A block for the rest of the file plus a little for multi-byte characters, at most kBlock
    // unless one line is longer; memory never written is never touched. The unfinished row
    // moves along.
    void newBlock(qint64 rest)
    {
        const qsizetype partial = m_out - m_rowStart;
        const qint64 need = partial + cp1252::kLineRoom + 1;
        const qint64 want = std::max<qint64>(rest, 0) + std::max<qint64>(rest, 0) / 16 + need;
        const qsizetype size = qsizetype(std::clamp<qint64>(want, need, std::max<qint64>(kBlock, 2 * need)));
        aboutToAllocate(size);
        QByteArray block(size, Qt::Uninitialized);
        char* const base = block.data(); // once: data() on the shared block would detach it
        adviseLargePages(base, size);
        if (partial > 0)
            std::memcpy(base, m_rowStart, size_t(partial));
        m_block = std::move(block);
        m_rowStart = base;
        m_out = base + partial;
        m_limit = base + size;
    }

    QList<QByteArray>& m_rows;
    const TableFile::RowFilter& m_keep;
    QByteArray m_block;
    char* m_rowStart = nullptr; // the row being converted runs from here to m_out
    char* m_out = nullptr;
    const char* m_limit = nullptr;
    qint64 m_total;
    qint64 m_fed = 0; // bytes of the pieces before the current one
    bool m_skipLf = false; // the last piece ended with CR
};

constexpr auto kHash = QCryptographicHash::Md5;

qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

void fillStamp(TableFileStamp& stamp, const struct stat& st, qint64 takenNs = nowNs())
{
    stamp.size = qint64(st.st_size);
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = quint64(st.st_ino);
    stamp.device = quint64(st.st_dev);
    stamp.takenNs = takenNs;
}

// Equal size and time prove little when the times are whole seconds (FAT, some shares) and
// the file was written shortly before the stamp, so that a second write could carry the same
// time, or when the time lies in the future: then the content decides. Only such stamps need
// the hash of the content, which costs a read of the whole file.
bool contentDecides(const TableFileStamp& stamp)
{
    const bool coarse = stamp.mtimeNs % 1000000000 == 0;
    const bool recent = stamp.takenNs - stamp.mtimeNs < 3000000000LL;
    const bool future = stamp.mtimeNs > stamp.takenNs;
    return (coarse && recent) || future;
}

QString absolutePath(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Opens a regular file for reading. A named pipe would block every read forever and a device
// like /dev/zero never ends, so nothing else is opened; O_NONBLOCK keeps open() itself from
// waiting for a pipe's writer.
void openRegularFile(QFile& file, const QString& fileName, struct stat& st)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(fileName, systemErrorText(err)));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: Sie ist keine gewöhnliche Datei.")
                            .arg(fileName));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(fileName, file.errorString()));
    }
}

// Only the magic line's length and a line end are read to tell a table file from anything else.
bool startsWithMagic(QFile& file)
{
    constexpr qsizetype len = sizeof TableFile::kMagic - 1;
    const QByteArray head = file.read(len + 1);
    if (head.size() < len || QByteArrayView(head).first(len) != QByteArrayView(TableFile::kMagic))
        return false;
    if (head.size() > len && head[len] != '\n' && head[len] != '\r')
        return false;
    return file.seek(0);
}

QByteArray hashOfFile(const QString& fileName)
{
    QFile file;
    struct stat st
    {
    };
    openRegularFile(file, fileName, st);
    QCryptographicHash hash(kHash);
    QByteArray buf(kChunk, Qt::Uninitialized);
    while (true) {
        const qint64 got = file.read(buf.data(), kChunk);
        if (got < 0)
            throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(fileName, file.errorString()));
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buf.constData(), got));
    }
    return hash.result();
}

} // namespace

TableFile::TableFile(char itemSeparator, char valueSeparator)
    : itemSeparator(itemSeparator)
    , valueSeparator(valueSeparator)
{
}

void TableFile::newTable(const QString& nameList)
{
    rows.clear();
    headerLines.clear();
    fieldDefs.clear();
    m_stamp = TableFileStamp();
    m_partial = false;
    headerLines << QString::fromLatin1(kMagic) << QString::fromLatin1(kFieldDefMarker);
    const QStringList names = splitNameList(nameList);
    for (int k = 0; k < names.size(); ++k) {
        const QString line = defLine(itemSeparator, valueSeparator, names[k], QString::number(k + 1));
        addFieldDef(line);
        headerLines << line;
    }
}

void TableFile::setLoadAllocationHook(std::function<void(qint64 bytes)> hook)
{
    allocationHook() = std::move(hook);
}

QString TableFile::outOfMemoryText(const QString& fileName)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(fileName, systemErrorText(ENOMEM));
}

bool TableFile::loadFromFile(const QString& fileName, const QString& requiredNames)
{
    return loadFromFile(fileName, requiredNames, {});
}

bool TableFile::loadFromFile(const QString& fileName, const QString& requiredNames, const RowFilterMaker& makeFilter)
{
    // Whatever was taken for the file goes again, and the table stays as it was.
    try {
        return loadFile(fileName, requiredNames, makeFilter);
    } catch (const std::bad_alloc&) {
        throw FileError(outOfMemoryText(fileName));
    }
}

QString TableFile::partialSaveText(const QString& fileName)
{
    return QStringLiteral("Die Datei \"%1\" wird nicht gespeichert: Es wurde nur ein Teil von ihr geladen.").arg(fileName);
}

bool TableFile::loadFile(const QString& fileName, const QString& requiredNames, const RowFilterMaker& makeFilter)
{
    QFile file;
    struct stat st
    {
    };
    openRegularFile(file, fileName, st);
    if (!startsWithMagic(file))
        return false;

    QStringList header;
    QList<QByteArray> loadedRows;
    qint64 headerBytes = 0;
    // Stamped before the read: the content read is at most as old as the stamp.
    TableFileStamp stamp;
    fillStamp(stamp, st);
    const bool hashed = contentDecides(stamp);
    bool first = true, badMagic = false, inData = false;
    QCryptographicHash hash(kHash);
    QCryptographicHash* const hashing = hashed ? &hash : nullptr;
    LineSplit split;
    forEachLine(file, hashing, split, [&](QByteArrayView line) {
        headerBytes += line.size() + 1;
        if (first) {
            first = false;
            if (line != QByteArrayView(kMagic)) {
                badMagic = true;
                return false;
            }
        }
        if (line == QByteArrayView(kDataMarker)) {
            inData = true;
            return false;
        }
        header.append(cp1252::toUnicode(line));
        return true;
    });
    if (first || badMagic || !inData)
        return false;

    // Parse into a scratch table so that the real one changes only when all is done; the
    // field definitions come before the rows, so that a row filter can use them.
    TableFile loaded(itemSeparator, valueSeparator);
    loaded.headerLines = std::move(header);
    qsizetype defMarker = -1;
    for (qsizetype i = 0; i < loaded.headerLines.size(); ++i) {
        if (asciiEqualsCI(loaded.headerLines[i], u"@csv-fielddef")) {
            defMarker = i;
            break;
        }
    }
    if (defMarker >= 0) {
        for (qsizetype i = defMarker + 1; i < loaded.headerLines.size(); ++i) {
            if (loaded.headerLines[i].startsWith(QLatin1StringView("@csv-")))
                break;
            loaded.addFieldDef(loaded.headerLines[i]);
        }
    }
    for (const QString& name : splitNameList(requiredNames))
        loaded.requireField(name);

    const RowFilter keep = makeFilter ? makeFilter(loaded) : RowFilter();
    RowLoader loader(loadedRows, qint64(st.st_size) - headerBytes, keep);
    if (split.pos < split.buf.size())
        loader.feed(QByteArrayView(split.buf).sliced(split.pos));
    while (!split.eof) {
        if (readChunk(file, hashing, split.buf, 0) == 0)
            break;
        loader.feed(split.buf);
    }
    loader.finish();

    rows = std::move(loadedRows);
    headerLines = std::move(loaded.headerLines);
    fieldDefs = std::move(loaded.fieldDefs);
    m_partial = bool(makeFilter);
    m_stamp = std::move(stamp);
    m_stamp.path = absolutePath(fileName);
    if (hashed)
        m_stamp.hash = hash.result();
    return true;
}

bool TableFile::saveToFile(const QString& fileName, const std::function<void(int row)>& beforeRow) const
{
    if (m_partial)
        throw FileError(partialSaveText(fileName));
    checkUnchangedOnDisk(fileName);
    // The new file's stamp needs the hash only on a file system with whole-second times: hash
    // while writing when the old file shows such times or is not there.
    bool hashing = true;
    {
        struct stat old
        {
        };
        if (::stat(QFile::encodeName(fileName).constData(), &old) == 0)
            hashing = old.st_mtim.tv_nsec == 0;
    }
    SafeFileWriter file(fileName);
    QCryptographicHash hash(kHash);
    QByteArray buf;
    buf.reserve(kChunk + 4096);
    auto flushBuf = [&]() {
        file.write(buf);
        if (hashing)
            hash.addData(buf);
        buf.resize(0); // keeps the room
    };
    for (const QString& line : headerLines) {
        buf += cp1252::fromUnicode(line);
        buf += '\n';
    }
    buf += kDataMarker;
    buf += '\n';
    // Each row is converted straight into the buffer: never longer than its UTF-8 text.
    qsizetype used = buf.size();
    buf.resize(std::max(used, kChunk));
    const QByteArray* const rowData = rows.constData(); // the list itself never changes here
    const int n = rowCount();
    for (int r = 0; r < n; ++r) {
        if (beforeRow)
            beforeRow(r);
        const QByteArray& row = rowData[r];
        if (buf.size() - used < row.size() + 1) {
            buf.resize(used);
            flushBuf();
            used = 0;
            buf.resize(std::max(kChunk, row.size() + 1));
        }
        char* end = cp1252::writeFromUtf8(buf.data() + used, row);
        *end++ = '\n';
        used = end - buf.constData();
    }
    buf.resize(used);
    flushBuf();
    // When only the folder sync fails the new content is in place but the stamp stays that of
    // the old one: the next save then asks before it overwrites anything.
    file.commit();
    TableFileStamp stamp;
    stamp.path = absolutePath(fileName);
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0) {
        fillStamp(stamp, st);
        if (hashing) {
            stamp.hash = hash.result();
        } else if (contentDecides(stamp)) {
            // Guessed wrong: the file as it is now is the best there is.
            try {
                stamp.hash = hashOfFile(fileName);
            } catch (const FileError&) {
                return true; // the old stamp stays: the next save asks
            }
        }
        m_stamp = stamp;
    }
    return true;
}

QString TableFile::changedOutsideText(const QString& fileName)
{
    return QStringLiteral("Die Datei \"%1\" wurde außerhalb von Zettelwerk geändert. Die Änderung wurde nicht "
                          "gespeichert.")
        .arg(fileName);
}

void TableFile::checkUnchangedOnDisk(const QString& fileName) const
{
    if (m_stamp.path.isEmpty() || absolutePath(fileName) != m_stamp.path)
        return;
    struct stat st
    {
    };
    // A file that is gone takes the table's content again: nothing of anybody's is lost.
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return;
    TableFileStamp now;
    fillStamp(now, st);
    if (now.size != m_stamp.size || now.mtimeNs != m_stamp.mtimeNs || now.inode != m_stamp.inode
        || now.device != m_stamp.device)
        throw ChangedOutsideError(changedOutsideText(fileName));
    // Size and time are those of the stamp here.
    if (!contentDecides(m_stamp))
        return;
    if (hashOfFile(fileName) != m_stamp.hash)
        throw ChangedOutsideError(changedOutsideText(fileName));
}

void TableFile::addFieldDef(const QString& line)
{
    TableFieldDef def;
    const QStringList items = line.split(QChar::fromLatin1(itemSeparator));
    for (const QString& item : items) {
        const qsizetype vs = item.indexOf(QChar::fromLatin1(valueSeparator));
        const QString key = vs < 0 ? item : item.left(vs);
        QString value;
        if (vs >= 0) {
            const qsizetype next = item.indexOf(QChar::fromLatin1(valueSeparator), vs + 1);
            value = next < 0 ? item.mid(vs + 1) : item.mid(vs + 1, next - vs - 1);
        }
        if (asciiEqualsCI(key, u"feldname"))
            def.name = value;
        else if (asciiEqualsCI(key, u"nr"))
            def.number = value;
    }
    fieldDefs.push_back(def);
}

bool TableFile::requireField(const QString& name)
{
    if (findDef(name) >= 0)
        return false;
    // The number is count + 1 unless a definition already has it: two fields with one
    // number would read and overwrite each other's values.
    qint64 nr = qint64(fieldDefs.size()) + 1;
    auto used = [&](qint64 n) {
        const QString t = QString::number(n);
        return std::any_of(fieldDefs.begin(), fieldDefs.end(), [&](const TableFieldDef& d) { return d.number == t; });
    };
    while (used(nr))
        ++nr;
    const QString line = defLine(itemSeparator, valueSeparator, name, QString::number(nr));
    addFieldDef(line);
    const qsizetype marker = fieldDefMarkerLine();
    if (marker >= 0)
        headerLines.insert(marker + 1, line);
    return true;
}

void TableFile::dropField(const QString& name)
{
    const int def = findDef(name);
    if (def < 0)
        return;
    const QString line = defLine(itemSeparator, valueSeparator, fieldDefs[size_t(def)].name, fieldDefs[size_t(def)].number);
    fieldDefs.erase(fieldDefs.begin() + def);
    const qsizetype marker = fieldDefMarkerLine();
    if (marker >= 0) {
        const qsizetype at = headerLines.indexOf(line, marker + 1);
        if (at >= 0)
            headerLines.removeAt(at);
    }
}

qsizetype TableFile::fieldDefMarkerLine() const
{
    for (qsizetype i = 0; i < headerLines.size(); ++i)
        if (asciiEqualsCI(headerLines[i], u"@csv-fielddef"))
            return i;
    return -1;
}

int TableFile::findDef(const QString& name) const
{
    for (size_t i = 0; i < fieldDefs.size(); ++i)
        if (asciiEqualsCI(fieldDefs[i].name, name))
            return int(i);
    return -1;
}

QString TableFile::badValueText(const QString& name)
{
    return QStringLiteral("Der Wert für das Feld \"%1\" enthält einen Zeilenumbruch oder ein Trennzeichen "
                          "und kann nicht gespeichert werden.")
        .arg(name);
}

bool TableFile::isBadValue(QStringView value) const
{
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == char16_t(uchar(itemSeparator)) || u == char16_t(uchar(valueSeparator)))
            return true;
    }
    return false;
}

QString TableFile::nameOfNumber(const QString& nr) const
{
    for (const TableFieldDef& def : fieldDefs)
        if (def.number == nr)
            return def.name;
    return nr;
}

void TableFile::checkValue(const QString& name, QStringView value) const
{
    if (isBadValue(value))
        throw ZwError(badValueText(name));
}

QString TableFile::fieldNumber(const QString& name) const
{
    const int i = findDef(name);
    return i < 0 ? QString() : fieldDefs[size_t(i)].number;
}

TableFile::FieldRef TableFile::fieldRef(const QString& name) const
{
    return FieldRef{fieldNumber(name).toUtf8()};
}

bool TableFile::findItem(QByteArrayView line, QByteArrayView nr, qsizetype& begin, qsizetype& end) const
{
    // An item matches when it starts with the number and the value separator; numbers of up
    // to seven bytes are compared as one word.
    using namespace bytewords;
    const qsizetype len = nr.size();
    Word head = 0, mask = 0;
    if (len <= 7) {
        head = Word(static_cast<unsigned char>(valueSeparator)) << (8 * len);
        for (qsizetype j = 0; j < len; ++j)
            head |= Word(static_cast<unsigned char>(nr[j])) << (8 * j);
        mask = len == 7 ? ~Word(0) : (Word(1) << (8 * (len + 1))) - 1;
    }
    const char* const b = line.data();
    const char* const e = b + line.size();
    for (const char* p = b; e - p > len;) {
        const bool match = len <= 7 ? (loadUpTo(p, e) & mask) == head
                                    : std::memcmp(p, nr.data(), size_t(len)) == 0 && p[len] == valueSeparator;
        if (match) {
            const char* const value = p + len + 1;
            begin = value - b;
            end = find(value, e, itemSeparator) - b;
            return true;
        }
        p = find(p, e, itemSeparator);
        if (p == e)
            break;
        ++p;
    }
    return false;
}

QByteArrayView TableFile::lineValueView(const FieldRef& field, QByteArrayView line) const
{
    qsizetype b = 0, e = 0;
    if (!field.isValid() || !findItem(line, field.nr, b, e))
        return {};
    return line.sliced(b, e - b);
}

QByteArrayView TableFile::valueView(const FieldRef& field, int row) const
{
    if (row < 0 || row >= rows.size())
        return {};
    return lineValueView(field, rows.at(row));
}

QString TableFile::value(const QString& name, int row) const
{
    if (row < 0 || row >= rows.size())
        return QString();
    return QString::fromUtf8(valueView(fieldRef(name), row));
}

void TableFile::setLineValueUtf8(QByteArray& line, const QByteArray& nr, const QByteArray& value) const
{
    if (nr.isEmpty())
        return;
    qsizetype b = 0, e = 0;
    if (findItem(line, nr, b, e)) {
        line.replace(b, e - b, value);
        return;
    }
    if (value.isEmpty())
        return;
    if (!line.isEmpty())
        line += itemSeparator;
    line += nr;
    line += valueSeparator;
    line += value;
}

void TableFile::lineValueViews(QByteArrayView line, const FieldRef* fields, int count, QByteArrayView* views) const
{
    // Splitting at the item separator finds exactly the items the single lookup finds: each
    // item starts the line or follows a separator, and the first one with a number wins. An
    // item's number and value separator, read as one word, are looked up in a small hash of
    // the fields asked for.
    using namespace bytewords;
    constexpr int kMax = 64;
    constexpr int kSlotBits = 5;
    struct Wanted
    {
        Word head; // the number and the value separator
        int index; // into fields
        int next; // the next one in the same slot, 0 for none; 1-based like the slots
        bool found;
    };
    auto slotOf = [](Word head) { return int((head * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)); };
    Wanted wanted[kMax];
    quint8 slots[1 << kSlotBits] = {};
    int listed = 0;
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        views[i] = {};
        const QByteArray& nr = fields[i].nr;
        if (!fields[i].isValid())
            continue;
        if (i >= kMax || nr.size() > 7) {
            views[i] = lineValueView(fields[i], line);
            continue;
        }
        // Built in a register, in the byte order load() gives.
        const qsizetype len = nr.size();
        Word head = Word(static_cast<unsigned char>(valueSeparator)) << (8 * len);
        for (qsizetype j = 0; j < len; ++j)
            head |= Word(static_cast<unsigned char>(nr[j])) << (8 * j);
        quint8& slot = slots[slotOf(head)];
        wanted[listed] = {head, i, slot, false};
        slot = quint8(++listed);
        ++missing;
    }
    const unsigned char is = static_cast<unsigned char>(itemSeparator);
    const unsigned char vs = static_cast<unsigned char>(valueSeparator);
    const char* p = line.data();
    const char* const end = p + line.size();
    while (missing > 0 && p < end) {
        const Word head = loadUpTo(p, end);
        const Word marks = bytesEqual(head, vs) | bytesEqual(head, is);
        const qsizetype at = marks ? firstMarked(marks) : 8; // the first separator in the item
        if (at >= end - p || at == 8) {
            // No value separator among the first eight bytes: the number is too long to be asked for.
            p = find(p, end, itemSeparator);
            if (p == end)
                break;
            ++p;
            continue;
        }
        if (static_cast<unsigned char>(p[at]) == is) {
            p += at + 1; // an item without a value
            continue;
        }
        const Word key = at == 7 ? head : head & ((Word(1) << (8 * (at + 1))) - 1);
        const char* const value = p + at + 1;
        const char* const itemEnd = find(value, end, itemSeparator);
        for (int k = slots[slotOf(key)]; k != 0; k = wanted[k - 1].next) {
            Wanted& w = wanted[k - 1];
            if (w.head != key || w.found)
                continue;
            views[w.index] = QByteArrayView(value, itemEnd - value);
            w.found = true;
            --missing;
        }
        if (itemEnd == end)
            break;
        p = itemEnd + 1;
    }
}

void TableFile::setValueUtf8(const FieldRef& field, QByteArrayView value, int row)
{
    if (!field.isValid())
        return;
    for (char c : value)
        if (c == '\n' || c == '\r' || c == itemSeparator || c == valueSeparator)
            throw ZwError(badValueText(nameOfNumber(QString::fromUtf8(field.nr))));
    const QByteArray& current = rows.at(row);
    qsizetype b = 0, e = 0;
    const bool found = findItem(current, field.nr, b, e);
    if (found && QByteArrayView(current).sliced(b, e - b) == value)
        return; // an unchanged row keeps sharing the loaded block
    if (!found && value.isEmpty())
        return;
    QByteArray& line = rows[row];
    if (found && e - b == value.size()) {
        std::memcpy(line.data() + b, value.data(), size_t(value.size()));
        return;
    }
    // The new row in one allocation, with room for a later balance of a few more digits.
    constexpr qsizetype kSlack = 16;
    QByteArray next;
    if (found) {
        next.reserve(line.size() - (e - b) + value.size() + kSlack);
        next.append(QByteArrayView(line).first(b)).append(value).append(QByteArrayView(line).sliced(e));
    } else {
        next.reserve(line.size() + field.nr.size() + value.size() + 2 + kSlack);
        next.append(line);
        if (!line.isEmpty())
            next.append(itemSeparator);
        next.append(field.nr).append(valueSeparator).append(value);
    }
    line = std::move(next);
}

QString TableFile::setValue(const QString& name, const QString& value, int row)
{
    checkValue(name, value);
    QByteArray& line = rows[row];
    setLineValueUtf8(line, fieldNumber(name).toUtf8(), value.toUtf8());
    return QString::fromUtf8(line);
}

void TableFile::setLineValue(QString& line, const QString& name, const QString& value) const
{
    checkValue(name, value);
    QByteArray bytes = line.toUtf8();
    setLineValueUtf8(bytes, fieldNumber(name).toUtf8(), value.toUtf8());
    line = QString::fromUtf8(bytes);
}

void TableFile::setLineValue(QByteArray& line, const QString& name, const QString& value) const
{
    checkValue(name, value);
    setLineValueUtf8(line, fieldNumber(name).toUtf8(), value.toUtf8());
}

QString TableFile::fieldNameList() const
{
    struct Key
    {
        QString key;
        QString name;
    };
    std::vector<Key> keys;
    keys.reserve(fieldDefs.size());
    for (const TableFieldDef& def : fieldDefs) {
        bool ok = false;
        const qint64 n = def.number.toLongLong(&ok);
        const QString nr = (ok && n < 10) ? QStringLiteral("0") + def.number : def.number;
        keys.push_back({nr + QChar(0x01) + def.name, def.name});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
    QStringList names;
    for (const Key& k : keys)
        names << k.name;
    return names.join(QChar(0x01));
}

void TableFile::appendValue(QString& line, const QString& name, const QString& value) const
{
    if (value.isEmpty())
        return;
    checkValue(name, value);
    if (!line.isEmpty())
        line += QChar::fromLatin1(itemSeparator);
    line += fieldNumber(name) + QChar::fromLatin1(valueSeparator) + value;
}
