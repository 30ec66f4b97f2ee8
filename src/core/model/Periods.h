// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace periods {

// The 17 entries of the calculation period choice ("Alle Quartale", "1. Quartal", ..., "Dezember").
const QStringList& calcPeriodTexts();
// The ten evaluation presets ("Ganzer Zeitraum", "Aktuelles Jahr", ..., "Zeitraum...").
const QStringList& evaluationPresets();

// The effective year of a calculation year text: its four-digit year, or today's year when
// the text is empty. ConvertError when the text gives no valid date.
int effectiveYear(const QString& yearText, const QDate& today);

struct Range
{
    QDateTime start;
    QDateTime end;
    // start <= date <= end, both inclusive.
    bool contains(const QDate& date) const;
};

// Start and end of the calculation period: index 0..16 of calcPeriodTexts() in year y.
Range calcPeriod(int year, int index);
// Start and end of an evaluation preset; from/to are used by "Zeitraum..." ("dd.mm.yyyy").
Range evaluationPeriod(const QString& preset, const QDateTime& now, const QString& from = QString(),
                       const QString& to = QString());

} // namespace periods
