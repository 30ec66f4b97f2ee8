// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

// Finding bookings by a word or an amount, for the search window.
namespace search {

inline const QString kIncomeMode = QStringLiteral("Einnahmen");
inline const QString kExpenseMode = QStringLiteral("Ausgaben");

// The amount field a mode looks at: "Ein" for "Einnahmen", "Aus" for any other mode.
QString amountField(const QString& mode);

// A text upper-cased as the search compares it, tested against the values of record lines.
class Needle
{
public:
    explicit Needle(const QString& text);
    bool isEmpty() const { return m_upper.isEmpty(); }
    // True when the needle occurs in one of the line's values. Field numbers and separators
    // never match: each value, each attachment path and each cell of a split booking's parts
    // is tested on its own.
    bool matchesLine(QByteArrayView line, char itemSeparator, char valueSeparator) const;
    bool matchesValue(QByteArrayView value) const;
    // The rule itself, for one text between separators: QString::fromUtf8(text).toUpper()
    // contains the needle.
    bool matchesText(QByteArrayView text) const;

private:
    // The upper case of UTF-8 text, code point by code point (QString::toUpper maps each one
    // on its own), appended to m_buffer. False for text that is not well-formed UTF-8.
    bool upperUtf8(QByteArrayView text) const;
    const std::string& upperOf(char32_t c) const;
    // False only when no text of the line can hold the needle: its longest ASCII run occurs
    // nowhere in the line in any letter case, and no character of the line upper-cases to
    // something with ASCII in it (as "ß" to "SS").
    bool mayMatchLine(QByteArrayView line) const;
    bool upperHasAscii(char32_t c) const;

    QString m_upper;
    QByteArray m_upperUtf8;
    bool m_ascii = true;
    bool m_wellFormed = true; // the needle has no lone surrogate, so UTF-8 bytes can be compared
    QByteArray m_anchor; // the longest run of ASCII characters of the upper-cased needle
    mutable std::string m_buffer;
    mutable std::vector<qint8> m_upperHasAscii; // per BMP character: -1 not known yet, 0, 1
    mutable std::unordered_map<char32_t, std::string> m_upperCache;
};

// One found booking: its ID, and the table row it had when it was last looked up.
struct Hit
{
    static constexpr qint64 kNoId = -1;
    qint64 id = kNoId; // kNoId: the booking has no numeric ID and is found by its row
    int row = -1;      // -1 once the booking is known to be gone
};

struct Result
{
    std::vector<Hit> hits;
    long double sum = 0;
};

// Searches every booking, in table order, for the text (upper-cased; an empty text finds
// nothing). An amount typed with thousands points ("1.428,00") finds its stored form
// ("1428,00") too. A match with an empty amount field of the mode is not listed; the others are
// listed and their amounts added up. A matching booking whose amount is not a number stops the
// search with ConvertError; result then holds what was found before it.
void findBookings(const TableFile& table, const QString& text, const QString& mode, Result& result);

// Finds the rows of hits again after bookings were added, changed or deleted. The remembered
// row is tried first; otherwise an index of IDs is built again.
class Locator
{
public:
    // The booking's current row, -1 when it was deleted. Updates hit.row.
    int rowOf(const TableFile& table, Hit& hit);
    // Forgets the index, for another ledger.
    void reset();

private:
    void rebuild(const TableFile& table);
    QHash<qint64, int> m_index;
};

} // namespace search
