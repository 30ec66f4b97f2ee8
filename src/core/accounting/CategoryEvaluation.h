// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Categories.h"
#include "core/storage/TableFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The evaluation by category: sums of an evaluation period per ticked category, the bars of
// the chart and the bookings that contributed. Computed on demand; the ledger is not changed.
namespace evaluation {

inline const QString kAllMain = QStringLiteral("Alle Hauptkategorien");
inline const QString kSelection = QStringLiteral("Auswahl...");
inline const QString kNoText = QStringLiteral("(Ohne Buchungstext)");

// One entry of the category selection: a category name, its sum as kept text ("0" until an
// evaluation added to it) and whether it is ticked.
struct CategoryEntry
{
    QString name;
    QString sum = QStringLiteral("0");
    bool ticked = true;
    friend bool operator==(const CategoryEntry&, const CategoryEntry&) = default;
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
// With Flow::Both the chart has an income bar and an expense bar per category, in these colours.
inline constexpr int kIncomeColour = 2;  // green
inline constexpr int kExpenseColour = 1; // maroon

struct View
{
    QList<CategoryEntry> entries;                      // lbKatWahl
    QString sumLabel = QStringLiteral("Summe:");  // lbAuswertungSumme
    QString title;                                // chart title
    QList<Bar> bars;
};

// What the evaluation sums: the expenses, the income (bookings with "Ein" and no "Aus"), or
// both, each category then with its income less its expenses.
enum class Flow { Expenses, Income, Both };
// The texts of the page's choice, in the order of Flow.
const QStringList& flowTexts();

struct Input
{
    Flow flow = Flow::Expenses;
    QString mode = kAllMain;   // text of cbKat: kAllMain, kSelection or a main category
    QString preset = QStringLiteral("Aktuelles Jahr");
    QString vonZeit, bisZeit;  // "Zeitraum..." only
    bool net = true;           // cbNetto: Netto instead of Aus
    QDateTime now;
};

// The booking table sgResult: one row per contributing booking or split part. Each distinct
// cell text is kept once, as a long result repeats a few dates, categories and amounts.
class ResultRows
{
public:
    enum Column { Beleg, Datum, Buchungstext, Kategorie, Summe, ColumnCount };
    using Cells = std::array<quint32, ColumnCount>; // positions of the row's texts

    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int bookingRow(qsizetype row) const { return m_rows[size_t(row)].bookingRow; } // Datalink
    int splitId(qsizetype row) const { return m_rows[size_t(row)].splitId; } // part number, 0 if none
    const QString& text(qsizetype row, Column column) const { return m_texts[m_rows[size_t(row)].cells[column]]; }
    QStringList cells(qsizetype row) const;

    // Building the table: a text once, then rows that refer to it.
    quint32 addText(QString text);
    void append(int bookingRow, int splitId, const Cells& cells);
    void reserve(qsizetype rows);

private:
    struct Row
    {
        int bookingRow = 0;
        int splitId = 0;
        Cells cells{};
    };
    std::vector<Row> m_rows;
    std::vector<QString> m_texts;
};

struct Result
{
    View view;
    ResultRows rows;
    bool stopped = false; // an error ended the sums and the chart early
    QString error;        // its text (the page does not show it)
    long double total = 0; // the sum the label shows; with Flow::Both income less expenses
    QDate first, last;     // the days of the evaluation period; invalid when it could not be read
};

// Runs the evaluation on the table for the entries of `before`.
Result run(const TableFile& table, const Input& input, const View& before);

// Entries for "Alle Hauptkategorien": every main category, ticked, sum "0".
QList<CategoryEntry> allMainEntries(const CategoryList& categories);
// Entries for a main category M: the names after "M:" of its subcategories, ticked, sum "0".
QList<CategoryEntry> subcategoryEntries(const CategoryList& categories, const QString& mainCategory);
// Entries for chosen categories, as the chooser returns them.
QList<CategoryEntry> entriesFor(const QStringList& names);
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
