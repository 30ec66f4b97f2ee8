// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/EvaluationRows.h"

#include "core/model/Booking.h"
#include "core/model/LedgerFile.h"

#include <algorithm>

namespace {

// Cell c (from 1) of a part: its cells are joined by 0x05, missing cells are empty.
QByteArrayView partCell(QByteArrayView part, int c)
{
    // Skips c - 1 separators. A part with fewer cells yields an empty view, and the last cell runs
    // to the end of the part. Example: for the cells a and b, c = 2 gives b and c = 3 gives an
    // empty view.
    qsizetype from = 0;
    for (int i = 1; i < c; ++i) {
        const qsizetype at = part.indexOf('\x05', from);
        if (at < 0)
            return {};
        from = at + 1;
    }
    const qsizetype at = part.indexOf('\x05', from);
    return part.sliced(from, (at < 0 ? part.size() : at) - from);
}

// The cell of a part that holds a field (from 1), 0 where the booking's own value counts.
// Cells of a part: text, category, gross, net, VAT, rate, EÜR field, useful life.
int partCellOf(EvaluationRows::Field field)
{
    // Datum, Beleg and Ein return 0 and so are always read from the booking; Aus maps to the
    // part's gross cell.
    switch (field) {
    case EvaluationRows::Buchungstext: return 1;
    case EvaluationRows::Kategorie: return 2;
    case EvaluationRows::Aus: return 3;
    case EvaluationRows::Netto: return 4;
    case EvaluationRows::MWSt: return 5;
    case EvaluationRows::MWStProz: return 6;
    case EvaluationRows::EUER: return 7;
    case EvaluationRows::AfA: return 8;
    default: return 0;
    }
}

} // namespace

EvaluationRows::EvaluationRows(const TableFile& table)
    : m_table(table)
{
    // The names follow the Field order, with the parts field last at index Splittbuchung; every
    // lookup by Field depends on that order.
    static const char* const names[FieldCount + 1] = {fields::receipt, fields::date,  fields::category,   fields::text,
                                                      fields::expense, fields::net,   fields::vat,        fields::euer,
                                                      fields::usefulLife, fields::income, fields::vatRate,
                                                      fields::parts};
    for (int i = 0; i <= FieldCount; ++i)
        m_refs[size_t(i)] = table.fieldRef(QString::fromLatin1(names[i]));
}

bool EvaluationRows::isSplit(int bookingRow) const
{
    // The split category's bytes are built once and compared with the stored category cell.
    static const QByteArray split = ledger::kSplitCategory.toUtf8();
    return m_table.valueView(m_refs[Kategorie], bookingRow) == QByteArrayView(split);
}

QByteArrayView EvaluationRows::value(const Row& row, Field field) const
{
    // Fields a part does not carry fall through to the booking's own value, as all fields of
    // ordinary rows do.
    if (row.splitId > 0) {
        if (const int cell = partCellOf(field))
            return partCell(row.part, cell);
    }
    return m_table.valueView(m_refs[size_t(field)], row.bookingRow);
}

EvaluationRows::Reader::Reader(const EvaluationRows& rows, std::initializer_list<Field> fields)
    : m_rows(rows)
    , m_fields(fields)
{
    // Refs are kept in the given order, so that out[i] answers fields[i].
    for (const Field f : fields)
        m_refs.push_back(rows.m_refs[size_t(f)]);
}

void EvaluationRows::Reader::read(const Row& row, QByteArrayView* out) const
{
    const TableFile& table = m_rows.m_table;
    const int n = int(m_fields.size());
    // A row outside the table gives n empty views instead of a read; out must have room for n
    // views.
    if (row.bookingRow < 0 || row.bookingRow >= table.rowCount()) {
        std::fill(out, out + n, QByteArrayView());
        return;
    }
    // The booking's line is read first, and the cells a part carries are then overwritten, as in
    // value().
    table.lineValueViews(table.rows.at(row.bookingRow), m_refs.data(), n, out);
    if (row.splitId > 0) {
        for (int i = 0; i < n; ++i) {
            if (const int cell = partCellOf(m_fields[size_t(i)]))
                out[i] = partCell(row.part, cell);
        }
    }
}

EvaluationRows::Row EvaluationRows::rowOf(int bookingRow, int splitId) const
{
    Row r;
    r.bookingRow = bookingRow;
    r.splitId = splitId;
    if (splitId > 0) {
        const QByteArrayView parts = m_table.valueView(m_refs[Splittbuchung], bookingRow);
        qsizetype from = 0;
        // Skips splitId - 1 parts joined by 0x06. Running out of parts puts from past the end,
        // which leaves part empty. Example: for the parts A and B, each followed by 0x06, splitId
        // 2 gives B.
        for (int i = 1; i < splitId && from <= parts.size(); ++i) {
            const qsizetype at = parts.indexOf('\x06', from);
            from = at < 0 ? parts.size() + 1 : at + 1;
        }
        if (from <= parts.size()) {
            const qsizetype at = parts.indexOf('\x06', from);
            r.part = parts.sliced(from, (at < 0 ? parts.size() : at) - from);
        }
    }
    return r;
}

Utf16Text::Utf16Text(QByteArrayView utf8)
{
    const qsizetype n = utf8.size();
    // Texts of up to 48 bytes are widened byte by byte into the buffer while every byte is ASCII,
    // as amounts and dates are. A byte from 0x80 up, or a longer text, sends the text to m_heap
    // instead: "1.234,56" stays in the buffer, while "Büro" goes to m_heap. The view may point
    // into the object's own buffer, which is why copying is deleted.
    if (n <= qsizetype(std::size(m_buf))) {
        bool ascii = true;
        for (qsizetype i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            if (c >= 0x80) {
                ascii = false;
                break;
            }
            m_buf[i] = char16_t(c);
        }
        if (ascii) {
            m_view = QStringView(m_buf, n);
            return;
        }
    }
    m_heap = QString::fromUtf8(utf8);
    m_view = m_heap;
}
