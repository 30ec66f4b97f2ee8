// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Categories.h"
#include "core/storage/TableFile.h"

#include <QString>

// The commands of the category page on the category list, and the renaming of a category in
// the bookings that use it. Category texts are "Main" or "Main:Sub".
namespace categories {

inline const QString kColonMessage = QStringLiteral("Ein Kategoriename darf keinen Doppelpunkt enthalten.");

// A typed name: an empty one is dropped without a word; one with ":" would make a category the
// tree cannot show.
enum class NameCheck
{
    Ok,
    Empty,
    Colon,
};
NameCheck checkName(const QString& name);

// Each returns the category text to select afterwards.
// A name already in the list (letter case ignored) changes nothing and returns an empty text.
QString addMain(CategoryList& list, const QString& name);
QString addSub(CategoryList& list, const QString& main, const QString& name);
QString renameSub(CategoryList& list, const QString& main, const QString& oldName, const QString& newName);
// "Old:Sub" entries become "New:Sub"; "AltOld:Sub" stays.
QString renameMain(CategoryList& list, const QString& oldName, const QString& newName);
// Either of the two above, for a category text "Main" or "Main:Sub".
QString renameInList(CategoryList& list, const QString& oldCategory, const QString& newCategory);
// A main category takes its subcategories with it.
void removeCategory(CategoryList& list, const QString& category);

// Bookings that use the category, split parts included (letter case counts): a subcategory
// text exactly; a main category as itself or as the main part of "Main:Sub".
int countBookingsUsing(const TableFile& table, const QString& category);
// Puts the new text in place of the old one in those bookings and their split parts; for a
// main category "Old:Sub" becomes "New:Sub". Returns the number of bookings changed.
int renameInBookings(TableFile& table, const QString& oldCategory, const QString& newCategory);

} // namespace categories
