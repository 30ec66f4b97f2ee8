// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tablefile/qm_csv.h"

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

private:
    QStringList m_entries;
};

namespace categories {

inline const QString kCategoryFile = QStringLiteral("StdKat.dat");
inline const QString kPayeeFile = QStringLiteral("Empfaenger.dat");

// Seeds dataDir/StdKat.dat from the templates (working folder, then program folder) and
// reads it (or KatVorgabe.dat of the data folder); then cleans. FileError on a failed copy.
void loadCategories(CategoryList& list, const QString& dataDir, const QString& programDir, const QString& workingDir);
// Seeds dataDir/Empfaenger.dat from the working folder and reads it. Returns whether the file exists.
bool loadPayees(QStringList& payees, const QString& dataDir, const QString& workingDir);
// Removes blank entries and "Splittbuchung".
void cleanCategories(CategoryList& list);
// Adds every category the bookings use.
void mergeFromBookings(CategoryList& list, const TcsvList& table);
// Merges the bookings' categories and writes StdKat.dat (safe save). FileError on failure.
void saveCategories(CategoryList& list, const TcsvList& table, const QString& dataDir);
void savePayees(const QStringList& payees, const QString& dataDir);
// True when some booking uses the category (a main category: itself or any subcategory).
bool categoryInUse(const TcsvList& table, const QString& category);

} // namespace categories
