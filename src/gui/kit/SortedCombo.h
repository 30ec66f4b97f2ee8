// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// Sorted combo boxes: items in German order without regard to letter case, no two items that
// differ only in letter case. The edit text is left alone.
namespace comboitems {

// Replaces the items; duplicates (letter case ignored) keep their first spelling.
void setSorted(QComboBox* combo, const QStringList& items);
// Adds the text at its sorted place unless an equal item exists; true when added.
bool addSorted(QComboBox* combo, const QString& text);
bool containsIgnoringCase(const QComboBox* combo, const QString& text);
// Sorts a list the same way (stable).
void sortList(QStringList& items);

} // namespace comboitems
