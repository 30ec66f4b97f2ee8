// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The field names of a ledger as its files write them. Every other file names a field through
// these; the texts themselves must never change, old ledgers rely on them.
namespace fields {
inline constexpr char receipt[] = "Beleg";
inline constexpr char date[] = "Datum";
inline constexpr char category[] = "Kategorie"; // main category, or main, ":" and subcategory
inline constexpr char text[] = "Buchungstext";
inline constexpr char expense[] = "Aus";        // gross amount of an expense
inline constexpr char income[] = "Ein";         // only in ledgers that define it
inline constexpr char net[] = "Netto";
inline constexpr char vat[] = "MWSt";
inline constexpr char vatRate[] = "MWStProz";
inline constexpr char balance[] = "Bestand";
inline constexpr char id[] = "ID";
inline constexpr char euer[] = "EUER";          // the EÜR field the booking counts for
inline constexpr char usefulLife[] = "AfA";     // years of depreciation, as typed
inline constexpr char parts[] = "Splittbuchung";
inline constexpr char dataLink[] = "Datalink";
inline constexpr char attachments[] = "Bildliste";
inline constexpr char payee[] = "Empfaenger";
} // namespace fields

// One part of a split booking: eight cells, stored joined by 0x05; the parts of a booking are
// joined by 0x06 in its field "Splittbuchung". The cells are texts as the split dialog took them.
class BookingPart
{
public:
    enum Cell { Text, Category, Gross, Net, Vat, VatRate, Euer, UsefulLife, CellCount };
    static constexpr char kCellSeparator = '\x05';
    static constexpr char kPartSeparator = '\x06';

    BookingPart();
    // The first eight cells; missing ones are empty.
    explicit BookingPart(const QStringList& cells);

    // A stored part: split at 0x05, beyond the eighth cell nothing counts.
    static BookingPart fromText(QStringView text);
    // The stored form. ZwError when a cell holds one of the two separators: it would shift the
    // cells of this part or start a new one.
    QString toText() const;

    // A stored parts list; an empty text has no parts.
    static QList<BookingPart> listFromText(const QString& list);
    // ZwError as for toText.
    static QString listToText(const QList<BookingPart>& parts);

    const QStringList& cells() const { return m_cells; }
    QString cell(Cell c) const { return m_cells.at(c); }
    void setCell(Cell c, const QString& text) { m_cells[c] = text; }

    bool operator==(const BookingPart&) const = default;

private:
    QStringList m_cells;
};

// One booking: a record line of a ledger, read and changed field by field by the table's rules.
// A field without an item in the line reads as empty, as does a field the table does not define;
// a changed item keeps its place in the line, a new one goes to its end. Every item the program
// does not know stays as it is, so a booking read from a row and stored back unchanged gives the
// row's exact bytes. The line is UTF-8, as the table holds it; the file's Windows-1252 is the
// table's business.
//
// A booking takes the field numbers from its table, which must outlive it and keep its field
// definitions meanwhile.
class Booking
{
public:
    static constexpr char kAttachmentSeparator = '\x03';

    // A booking with no items yet, to be built field by field.
    explicit Booking(const TableFile& table);
    // Row `row` of the table, in a copy of its own; a booking without items when there is no such row.
    static Booking fromRow(const TableFile& table, int row);
    static Booking fromLine(const TableFile& table, const QByteArray& line);

    const QByteArray& line() const { return m_line; }
    QString lineText() const { return QString::fromUtf8(m_line); }
    bool operator==(const Booking& other) const { return m_line == other.m_line; }

    // Any field by name (ASCII letter case does not matter).
    QString value(QAnyStringView field) const;
    QByteArrayView valueView(QAnyStringView field) const;
    bool has(QAnyStringView field) const { return !valueView(field).isEmpty(); }
    // Replaces the item's value in place or appends the item; an empty value for a field without
    // an item changes nothing, one for a field with an item leaves the item with no value. A field
    // the table does not define is not written. ZwError for a value holding a line break or a
    // separator of the table; the booking is then unchanged.
    void setValue(QAnyStringView field, const QString& value);
    // Appends the item without looking for an existing one; an empty value adds nothing. For a
    // new booking built one field after the other, which is how a new line gets its field order.
    void appendValue(QAnyStringView field, const QString& value);

    QString receipt() const { return value(fields::receipt); }
    // The date; invalid when the text is no date "d.m.yyyy".
    QDate date() const;
    QString dateText() const { return value(fields::date); }
    QString category() const { return value(fields::category); }
    QString text() const { return value(fields::text); }
    QString payee() const { return value(fields::payee); }
    QString euer() const { return value(fields::euer); }
    QString usefulLife() const { return value(fields::usefulLife); }
    QString vatRate() const { return value(fields::vatRate); }
    QString id() const { return value(fields::id); }
    bool isSplit() const;

    // An amount field (Aus, Ein, Netto, MWSt, Bestand) read strictly: nothing when the text is
    // empty or no number.
    std::optional<long double> amount(QAnyStringView field) const;
    // Read leniently: what is no number counts as 0.
    long double amountOrZero(QAnyStringView field) const;

    // The parts of a split booking; none for a plain one.
    QList<BookingPart> parts() const;
    void setParts(const QList<BookingPart>& parts);

    // The attachment paths; a trailing separator adds no entry.
    QStringList attachments() const;
    void setAttachments(const QStringList& files);
    static QStringList splitAttachments(const QString& list);
    static QString joinAttachments(const QStringList& files);

    // Writes the line into row `row` of the table it was read from; appends it as a new row.
    void storeInto(TableFile& table, int row) const;
    void appendTo(TableFile& table) const;

private:
    Booking(const TableFile& table, QByteArray line);

    const TableFile* m_table;
    QByteArray m_line;
};
