// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

// The rows the evaluation and the EÜR report walk: one per ordinary booking and one per part
// of a split booking. A part row is the booking with booking text, category, amounts, EÜR field
// and useful life taken from the part. rows are not copied: values are views of the table's
// stored UTF-8 lines, valid while the table is unchanged.
class EvaluationRows
{
public:
    enum Field { Beleg, Datum, Kategorie, Buchungstext, Aus, Netto, MWSt, EUER, AfA, Ein, MWStProz, FieldCount };

    struct Row
    {
        int number = 0;     // evaluation row number, from 0, parts counted one by one
        int bookingRow = 0; // row in the bookings table (Datalink)
        int splitId = 0;    // 0 for an ordinary booking, otherwise the part number from 1
        QByteArrayView part; // the part's cells (splitId > 0)
    };

    explicit EvaluationRows(const TableFile& table);

    // Calls f(const Row&) for every evaluation row in table order.
    template <class F>
    void forEach(F&& f) const
    {
        Row r;
        const int n = m_table.rowCount();
        for (int b = 0; b < n; ++b) {
            r.bookingRow = b;
            if (!isSplit(b)) {
                r.splitId = 0;
                r.part = {};
                f(static_cast<const Row&>(r));
                ++r.number;
                continue;
            }
            const QByteArrayView parts = m_table.valueView(m_refs[Splittbuchung], b);
            qsizetype from = 0;
            r.splitId = 0;
            // Parts are joined by 0x06; a trailing separator ends the last part, an empty list has none.
            while (from < parts.size()) {
                qsizetype at = parts.indexOf('\x06', from);
                if (at < 0)
                    at = parts.size();
                r.part = parts.sliced(from, at - from);
                ++r.splitId;
                f(static_cast<const Row&>(r));
                ++r.number;
                from = at + 1;
            }
        }
    }

    // The row's value of a field (for parts: the part's cell where the part carries the field).
    QByteArrayView value(const Row& row, Field field) const;
    QString text(const Row& row, Field field) const { return QString::fromUtf8(value(row, field)); }

    // Reads several fields of a row in one pass over its line, for loops over many rows:
    // out[i] is value(row, fields[i]).
    class Reader
    {
    public:
        Reader(const EvaluationRows& rows, std::initializer_list<Field> fields);
        void read(const Row& row, QByteArrayView* out) const;

    private:
        const EvaluationRows& m_rows;
        std::vector<Field> m_fields;
        std::vector<TableFile::FieldRef> m_refs;
    };
    // The row of a booking and part number, as forEach yields it (number is left 0).
    Row rowOf(int bookingRow, int splitId) const;

private:
    bool isSplit(int bookingRow) const;

    static constexpr int Splittbuchung = FieldCount;
    const TableFile& m_table;
    std::array<TableFile::FieldRef, FieldCount + 1> m_refs;
};

// The text of UTF-8 bytes as a QStringView, without allocating for short ASCII texts (amounts,
// dates); other texts are decoded into a QString held by the object.
class Utf16Text
{
public:
    explicit Utf16Text(QByteArrayView utf8);
    Utf16Text(const Utf16Text&) = delete;
    Utf16Text& operator=(const Utf16Text&) = delete;
    QStringView view() const { return m_view; }

private:
    char16_t m_buf[48];
    QString m_heap;
    QStringView m_view;
};
