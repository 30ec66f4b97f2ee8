// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Categories.h"

#include "core/base/GermanCollation.h"
#include "core/base/Cp1252.h"
#include "core/base/Errors.h"
#include "core/model/Booking.h"
#include "core/model/LedgerFile.h"
#include "core/storage/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QSet>

#include <algorithm>

namespace categories {

namespace {

const QString kTemplateFile = QStringLiteral("Katvorgabe.dat");
const QString kDataTemplateFile = QStringLiteral("KatVorgabe.dat");

QString inFolder(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

void copyFile(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        throw FileError(QStringLiteral("Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden").arg(from, to));
}

// Copies the first of the candidates that exists; false when none does.
bool seedFrom(const QStringList& candidates, const QString& target)
{
    for (const QString& c : candidates) {
        if (QFile::exists(c)) {
            copyFile(c, target);
            return true;
        }
    }
    return false;
}

// One entry per line; LF, CR LF and CR end a line, a final line end makes no extra line.
QStringList readLines(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(fileName, f.errorString()));
    QString text = cp1252::toUnicode(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

// Two windows saving a list file at the same moment would each merge without the other's
// change: the read, the merge and the write happen under a short lock "<file>.lock". When it
// cannot be had, the file is written all the same; the write itself is safe.
class ListFileLock
{
public:
    explicit ListFileLock(const QString& fileName)
        : m_lock(fileName + QStringLiteral(".lock"))
    {
        // Held for a moment only: an older one was left behind.
        m_lock.setStaleLockTime(5000);
        m_lock.tryLock(2000);
    }

private:
    QLockFile m_lock; // unlocks when it goes
};

// What a count of one name becomes: both sides' additions count once, as do both sides'
// removals; where one side added and the other removed, both changes count.
int mergedCount(int file, int base, int mine)
{
    if (file >= base && mine >= base)
        return std::max(file, mine);
    if (file <= base && mine <= base)
        return std::min(file, mine);
    return std::max(0, file + mine - base);
}

// Keeps mine's order, drops what the other side removed and adds what it added, in the order
// of the file.
QStringList mergeLists(const QStringList& file, const QStringList& base, const QStringList& mine,
                       Qt::CaseSensitivity cs)
{
    const auto key = [cs](const QString& s) { return cs == Qt::CaseInsensitive ? collation::caseKey(s) : s; };
    QHash<QString, int> inFile, inBase, inMine, kept;
    for (const QString& e : file)
        ++inFile[key(e)];
    for (const QString& e : base)
        ++inBase[key(e)];
    for (const QString& e : mine)
        ++inMine[key(e)];
    QStringList merged;
    const auto take = [&](const QString& e) {
        const QString k = key(e);
        int& count = kept[k];
        if (count < mergedCount(inFile.value(k), inBase.value(k), inMine.value(k))) {
            ++count;
            merged << e;
        }
    };
    for (const QString& e : mine)
        take(e);
    for (const QString& e : file)
        take(e);
    return merged;
}

void writeLines(const QString& fileName, const QStringList& lines)
{
    QByteArray data;
    for (const QString& l : lines) {
        data += cp1252::fromUnicode(l);
        data += '\n';
    }
    writeFileSafely(fileName, data);
}

bool isBookingCategory(QByteArrayView value)
{
    return !value.isEmpty() && value != QByteArrayView(ledger::kSplitCategoryText);
}

// The distinct categories of the bookings, in the order they first occur. A ledger of a
// million bookings uses a few dozen, so each is converted and compared once.
QStringList bookingCategories(const TableFile& table)
{
    const TableFile::FieldRef cat = table.fieldRef(fields::category);
    QSet<QByteArrayView> seen;
    QStringList found;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QByteArrayView v = table.valueView(cat, row);
        if (isBookingCategory(v) && !seen.contains(v)) {
            seen.insert(v);
            found << QString::fromUtf8(v);
        }
    }
    return found;
}

} // namespace

void loadCategories(CategoryList& list, const QString& dataDir, const QString& programDir, const QString& workingDir)
{
    const QString target = inFolder(dataDir, kCategoryFile);
    if (!QFile::exists(target))
        seedFrom({inFolder(workingDir, kCategoryFile), inFolder(programDir, kCategoryFile)}, target);
    if (!QFile::exists(target))
        seedFrom({inFolder(workingDir, kTemplateFile), inFolder(programDir, kTemplateFile)}, target);
    if (QFile::exists(target)) {
        const QStringList lines = readLines(target);
        list.setEntries(lines);
        list.setFileEntries(lines);
    } else if (QFile::exists(inFolder(dataDir, kDataTemplateFile)))
        list.setEntries(readLines(inFolder(dataDir, kDataTemplateFile)));
    cleanCategories(list);
}

bool loadPayees(QStringList& payees, QStringList& inFile, const QString& dataDir, const QString& workingDir)
{
    const QString target = inFolder(dataDir, kPayeeFile);
    if (!QFile::exists(target) && QFile::exists(inFolder(workingDir, kPayeeFile)))
        copyFile(inFolder(workingDir, kPayeeFile), target);
    if (!QFile::exists(target))
        return false;
    payees = readLines(target);
    inFile = payees;
    return true;
}

void cleanCategories(CategoryList& list)
{
    QStringList kept;
    for (const QString& e : list.entries()) {
        const QString t = e.trimmed();
        if (!t.isEmpty() && t != QLatin1String(ledger::kSplitCategoryText))
            kept << e;
    }
    if (kept.size() != list.size())
        list.setEntries(kept);
}

void addUsedCategory(CategoryList& list, const QString& category)
{
    const qsizetype colon = category.indexOf(u':');
    const QString main = colon < 0 ? category : category.left(colon);
    if (main.trimmed().isEmpty())
        return;
    list.add(main);
    if (colon >= 0 && colon + 1 < category.size())
        list.add(category);
}

void mergeFromBookings(CategoryList& list, const TableFile& table)
{
    for (const QString& c : bookingCategories(table))
        list.add(c);
}

QStringList mergedCategories(const QStringList& file, const QStringList& base, const QStringList& mine)
{
    return mergeLists(file, base, mine, Qt::CaseInsensitive);
}

QStringList mergedPayees(const QStringList& file, const QStringList& base, const QStringList& mine)
{
    return mergeLists(file, base, mine, Qt::CaseSensitive);
}

void saveCategories(CategoryList& list, const TableFile& table, const QString& dataDir)
{
    const QString fileName = inFolder(dataDir, kCategoryFile);
    const ListFileLock lock(fileName);
    // Without a file there is nothing another window changed.
    CategoryList merged;
    merged.setEntries(QFile::exists(fileName) ? mergedCategories(readLines(fileName), list.fileEntries(), list.entries())
                                              : list.entries());
    cleanCategories(merged);

    QStringList working = merged.entries();
    QSet<QString> known;
    for (const QString& e : working)
        known.insert(collation::caseKey(e));
    for (const QString& c : bookingCategories(table)) {
        if (!known.contains(collation::caseKey(c))) {
            known.insert(collation::caseKey(c));
            working << c;
        }
    }
    // The file keeps the working order: categories new from the bookings come last. When it
    // cannot be written, the list stays as the command left it.
    writeLines(fileName, working);
    list.setEntries(working);
    list.setFileEntries(working);
}

void savePayees(QStringList& payees, QStringList& inFile, const QString& dataDir)
{
    const QString fileName = inFolder(dataDir, kPayeeFile);
    const ListFileLock lock(fileName);
    const QStringList merged =
        QFile::exists(fileName) ? mergedPayees(readLines(fileName), inFile, payees) : payees;
    writeLines(fileName, merged);
    payees = merged;
    inFile = merged;
}

bool categoryInUse(const TableFile& table, const QString& category)
{
    const TableFile::FieldRef cat = table.fieldRef(fields::category);
    const QByteArray wanted = category.toUtf8();
    const bool sub = category.contains(u':');
    for (int row = 0; row < table.rowCount(); ++row) {
        QByteArrayView v = table.valueView(cat, row);
        if (!sub) {
            const qsizetype colon = v.indexOf(':');
            if (colon >= 0)
                v = v.first(colon);
            v = v.trimmed();
        }
        if (v == QByteArrayView(wanted))
            return true;
    }
    return false;
}

} // namespace categories
