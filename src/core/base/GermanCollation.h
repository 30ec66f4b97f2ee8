// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

// The one German order of texts: the booking list, the category list, the payee and category
// choices all sort with it, so one text never stands in two places.
//
// The order is German whatever the process locale is (LANG is often C.UTF-8): umlauts sort
// with their base letter ("Ärger" beside "Arzt"), ß as ss. Letter case never decides: both
// texts are compared in capitals ("straße" as "STRASSE"). Texts that differ only in letter
// case compare equal, and the caller keeps them in its own order (list order, table row).
//
// Whether two texts are the same entry (a category, a payee, a choice) is a separate, stricter
// question: sameIgnoringCase folds letter case by Unicode's rules and nothing else, so "Maße"
// and "Masse" sort together but stay two entries. Texts that are the same entry compare equal
// in the order (for every character Windows-1252 can store).
namespace collation {

// <0, 0 or >0 as a sorts before, with or after b.
int compare(const QString& a, const QString& b);
bool lessThan(const QString& a, const QString& b);
// For sorting many texts: keys compare as compare() does.
QCollatorSortKey sortKey(const QString& text);
// Sorts in place; texts that compare equal keep their order.
void sort(QStringList& texts);

bool sameIgnoringCase(const QString& a, const QString& b);
// A key under which texts that are sameIgnoringCase fall together (for sets and hashes).
QString caseKey(const QString& text);

} // namespace collation
