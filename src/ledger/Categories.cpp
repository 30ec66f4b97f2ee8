// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/Categories.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace categories {

namespace {

// The two template names differ only in the case of one letter, so on a file system that tells
// case apart they are separate files: the first is looked for in the working and program folders,
// the second only in the data folder.
const QString kTemplateFile = QStringLiteral("Katvorgabe.dat");
const QString kDataTemplateFile = QStringLiteral("KatVorgabe.dat");

QString inFolder(const QString& folder, const QString& name)
{
    // QDir::filePath joins folder and name with "/" and returns a name that is already absolute
    // unchanged.
    return QDir(folder).filePath(name);
}

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite an existing target, which is why every caller copies only
    // after finding the target absent.
    if (!QFile::copy(from, to))
        throw FileError(QStringLiteral("Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden").arg(from, to));
}

// Copies the first of the candidates that exists; false when none does.
bool seedFrom(const QStringList& candidates, const QString& target)
{
    // The list order is the priority: the first existing candidate wins and later ones are never
    // looked at.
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
    // CR LF must become LF before lone CRs are replaced; otherwise "a\r\nb" would turn into
    // "a\n\nb" and yield an empty entry between the two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    // QString::split on an empty text gives one empty entry, so an empty file, or one holding only
    // a line end, returns an empty list instead.
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

void writeLines(const QString& fileName, const QStringList& lines)
{
    QByteArray data;
    // Every line gets an LF, the last one too, so readLines on the written file returns the same
    // list.
    for (const QString& l : lines) {
        data += cp1252::fromUnicode(l);
        data += '\n';
    }
    writeFileSafely(fileName, data);
}

bool isBookingCategory(QByteArrayView value)
{
    // Exact byte comparison: an empty field or the split-booking marker is not a category, but a
    // field such as "splittbuchung" in other case is.
    return !value.isEmpty() && value != QByteArrayView("Splittbuchung");
}

// The distinct categories of the bookings, in the order they first occur. A ledger of a
// million bookings uses a few dozen, so each is converted and compared once.
QStringList bookingCategories(const TcsvList& table)
{
    const TcsvList::FieldRef cat = table.fieldRef(QStringLiteral("Kategorie"));
    // Deduplication is on the raw bytes, so "Büro" and "büro" are both returned; merging them
    // without regard to case is left to CategoryList::add and saveCategories.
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
    // Seeding order: an existing StdKat.dat in the data folder, else a StdKat.dat from the
    // working, then the program folder, else a template copied under the name StdKat.dat.
    if (!QFile::exists(target))
        seedFrom({inFolder(workingDir, kCategoryFile), inFolder(programDir, kCategoryFile)}, target);
    if (!QFile::exists(target))
        seedFrom({inFolder(workingDir, kTemplateFile), inFolder(programDir, kTemplateFile)}, target);
    // The data folder's KatVorgabe.dat is only read, never copied, so the next load looks for it
    // again. When no file exists, the list keeps its entries.
    if (QFile::exists(target))
        list.setEntries(readLines(target));
    else if (QFile::exists(inFolder(dataDir, kDataTemplateFile)))
        list.setEntries(readLines(inFolder(dataDir, kDataTemplateFile)));
    // Runs on every path, including when no file was found, so entries already in the list are
    // cleaned as well.
    cleanCategories(list);
}

bool loadPayees(QStringList& payees, const QString& dataDir, const QString& workingDir)
{
    const QString target = inFolder(dataDir, kPayeeFile);
    // Only the working folder can seed the payee file; there is no program-folder copy and no
    // template.
    if (!QFile::exists(target) && QFile::exists(inFolder(workingDir, kPayeeFile)))
        copyFile(inFolder(workingDir, kPayeeFile), target);
    // On false the caller's payees stay as they were.
    if (!QFile::exists(target))
        return false;
    payees = readLines(target);
    return true;
}

void cleanCategories(CategoryList& list)
{
    QStringList kept;
    for (const QString& e : list.entries()) {
        const QString t = e.trimmed();
        // Trimming decides only whether an entry is dropped; a kept entry keeps its spaces.
        // Example: "  " and " Splittbuchung " go, " Büro " stays as " Büro ".
        if (!t.isEmpty() && t != u"Splittbuchung")
            kept << e;
    }
    // setEntries sorts and removes duplicates, so it is skipped when nothing was dropped.
    if (kept.size() != list.size())
        list.setEntries(kept);
}

void mergeFromBookings(CategoryList& list, const TcsvList& table)
{
    for (const QString& c : bookingCategories(table))
        list.add(c);
}

void saveCategories(CategoryList& list, const TcsvList& table, const QString& dataDir)
{
    QStringList working = list.entries();
    QSet<QString> known;
    // Case-folded keys: a list entry "Büro" keeps a booking category "büro" out of the file.
    for (const QString& e : working)
        known.insert(e.toCaseFolded());
    for (const QString& c : bookingCategories(table)) {
        if (!known.contains(c.toCaseFolded())) {
            known.insert(c.toCaseFolded());
            working << c;
        }
    }
    // The list itself is sorted by setEntries. Example: list ["Büro"], bookings "Reise" and "büro"
    // give working ["Büro", "Reise"].
    list.setEntries(working);
    // The file keeps the working order: categories new from the bookings come last.
    writeLines(inFolder(dataDir, kCategoryFile), working);
}

void savePayees(const QStringList& payees, const QString& dataDir)
{
    writeLines(inFolder(dataDir, kPayeeFile), payees);
}

bool categoryInUse(const TcsvList& table, const QString& category)
{
    const TcsvList::FieldRef cat = table.fieldRef(QStringLiteral("Kategorie"));
    // The UTF-8 bytes are compared with the raw field bytes, in exact case.
    const QByteArray wanted = category.toUtf8();
    const bool sub = category.contains(u':');
    for (int row = 0; row < table.rowCount(); ++row) {
        QByteArrayView v = table.valueView(cat, row);
        // For a main category the field's part before its first colon is trimmed and compared.
        // Example: "Büro" matches " Büro : Papier". A name with a colon must match the whole field
        // exactly, untrimmed.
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
