// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ledger/Categories.h"
#include "tablefile/qm_csv.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The evaluation by category: sums of an evaluation period per ticked category, the bars of
// the chart and the bookings that contributed. Computed on demand; the ledger is not changed.
namespace evaluation {

inline const QString kAllMain = QStringLiteral("Alle Hauptkategorien");
inline const QString kSelection = QStringLiteral("Auswahl...");
inline const QString kNoText = QStringLiteral("(Ohne Buchungstext)");

// One entry of the category selection: a category name, its sum as kept text ("0" until an
// evaluation added to it) and whether it is ticked.
struct KatEntry
{
    QString name;
    QString sum = QStringLiteral("0");
    bool ticked = true;
    friend bool operator==(const KatEntry&, const KatEntry&) = default;
};

struct Bar
{
    QString label;
    qint64 height = 0;
    QString colourName; // "money green", "white", ...
    quint32 rgb = 0;    // 0xRRGGBB; the page makes its QColor from it
    friend bool operator==(const Bar&, const Bar&) = default;
};

// What the page shows; an evaluation starts from the page's current state, because a run that
// stops early leaves the parts it did not reach as they were.
struct View
{
    QList<KatEntry> entries;                      // lbKatWahl
    QString sumLabel = QStringLiteral("Summe:");  // lbAuswertungSumme
    QString title;                                // chart title
    QList<Bar> bars;
};

struct Input
{
    QString mode = kAllMain;   // text of cbKat: kAllMain, kSelection or a main category
    QString preset = QStringLiteral("Aktuelles Jahr");
    QString vonZeit, bisZeit;  // "Zeitraum..." only
    bool net = true;           // cbNetto: Netto instead of Aus
    QDateTime now;
};

// One row of the booking table sgResult.
struct ResultRow
{
    int bookingRow = 0; // Datalink: the booking it comes from
    int splitId = 0;    // part number of a split booking, 0 otherwise
    QString beleg, datum, buchungstext, kategorie, summe;
    QStringList cells() const { return {beleg, datum, buchungstext, kategorie, summe}; }
};

struct Result
{
    View view;
    QList<ResultRow> rows;
    bool stopped = false; // an error ended the sums and the chart early
    QString error;        // its text (the page does not show it)
};

// Runs the evaluation on the table for the entries of `before`.
Result run(const TcsvList& table, const Input& input, const View& before);

// Entries for "Alle Hauptkategorien": every main category, ticked, sum "0".
QList<KatEntry> allMainEntries(const CategoryList& categories);
// Entries for a main category M: the names after "M:" of its subcategories, ticked, sum "0".
QList<KatEntry> subcategoryEntries(const CategoryList& categories, const QString& mainCategory);
// Entries for chosen categories, as the chooser returns them.
QList<KatEntry> entriesFor(const QStringList& names);
// Entries of cbKat: "Alle Hauptkategorien", "Auswahl..." and every main category.
QStringList modeChoices(const CategoryList& categories);

// The chart colours: 20 named colours, positions 0 to 19.
struct PaletteColour
{
    const char* name;
    quint32 rgb;
};
const PaletteColour& paletteColour(int position);

} // namespace evaluation
