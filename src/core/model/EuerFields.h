// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace euer {

// The 34 field texts ("01 BAG-P ..."), in form order, and the same joined by "#".
const QStringList& fieldTexts();
QString fieldList();
// The 35 "Zeile" texts ("21,190", ..., "57,199"); entry 35 belongs to the total row.
const QStringList& lineTable();
// Number (first two characters) and description (from the fourth character) of a field text.
int fieldNumber(const QString& fieldText);
QString description(const QString& fieldText);
// A stored EUER text with the three older names read as their current descriptions.
QString applyOlderNames(const QString& euerText);

} // namespace euer
