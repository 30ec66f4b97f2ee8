// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <QString>
#include <QStringList>

// The category list: sorted without regard to letter case (German collation), free of
// duplicates that differ only in letter case. Entries are "Main" or "Main:Sub".
class CategoryList
{
public:
    const QStringList& entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    bool contains(const QString& entry) const; // letter case ignored
    int indexOf(const QString& entry) const;    // letter case ignored, -1 when absent
    bool add(const QString& entry);             // false when already present
    bool remove(const QString& entry);          // exact text
    void setEntries(const QStringList& entries); // sorts and drops duplicates
    void clear() { m_entries.clear(); }
    // Main categories (entries without ":") in list order.
    QStringList mainCategories() const;

    // What the category file held when this list last read or wrote it. Writing the file keeps
    // what another window changed in it since: the entries that are new against this, and the
    // removal of those the file lacks.
    const QStringList& fileEntries() const { return m_fileEntries; }
    void setFileEntries(const QStringList& entries) { m_fileEntries = entries; }

private:
    QStringList m_entries;
    QStringList m_fileEntries;
};

namespace categories {

inline const QString kCategoryFile = QStringLiteral("StdKat.dat");
inline const QString kPayeeFile = QStringLiteral("Empfaenger.dat");

// Seeds dataDir/StdKat.dat from the templates (working folder, then program folder) and
// reads it (or KatVorgabe.dat of the data folder); then cleans. FileError on a failed copy.
void loadCategories(CategoryList& list, const QString& dataDir, const QString& programDir, const QString& workingDir);
// Seeds dataDir/Empfaenger.dat from the working folder and reads it. Returns whether the file
// exists. inFile gets what the file holds, the base of the next save's merge.
bool loadPayees(QStringList& payees, QStringList& inFile, const QString& dataDir, const QString& workingDir);
// Removes blank entries and "Splittbuchung".
void cleanCategories(CategoryList& list);
// The category of a booking just stored ("Main", "Main:Sub" or a part's "Main:"): its main
// category and, with a subcategory, the whole text join the list, so that the tree shows them.
void addUsedCategory(CategoryList& list, const QString& category);
// Adds every category the bookings use.
void mergeFromBookings(CategoryList& list, const TableFile& table);
// Both list files are shared by every window. Before writing, each reads what the file holds
// now and keeps what other windows changed since this one last read or wrote it: the list
// becomes file + (mine - base) - (base - mine), base being what the file held then.

// Merges the file's changes and the bookings' categories into the list and writes StdKat.dat
// (safe save). FileError on failure; the list then keeps its entries.
void saveCategories(CategoryList& list, const TableFile& table, const QString& dataDir);
// The same for Empfaenger.dat. The payees keep their order, with payees another window added
// behind; a name may occur more than once. inFile is the base, and afterwards what was written.
// FileError on failure; both lists then stay as they were.
void savePayees(QStringList& payees, QStringList& inFile, const QString& dataDir);

// The merges themselves. Categories as sets without regard to letter case (the result in
// any order), payees as lists that may hold a name more than once.
QStringList mergedCategories(const QStringList& file, const QStringList& base, const QStringList& mine);
QStringList mergedPayees(const QStringList& file, const QStringList& base, const QStringList& mine);
// True when some booking uses the category (a main category: itself or any subcategory).
bool categoryInUse(const TableFile& table, const QString& category);

} // namespace categories
