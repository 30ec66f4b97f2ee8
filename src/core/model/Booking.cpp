// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Booking.h"

#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/model/LedgerFile.h"
#include "core/storage/TextFiles.h"

BookingPart::BookingPart()
    : m_cells(CellCount)
{
}

// Cells beyond the eighth are dropped and missing ones are appended as empty, so m_cells always
// has CellCount entries and cell() can index it without checking.
BookingPart::BookingPart(const QStringList& cells)
    : m_cells(cells.mid(0, CellCount))
{
    while (m_cells.size() < CellCount)
        m_cells.append(QString());
}

BookingPart BookingPart::fromText(QStringView text)
{
    QStringList cells;
    cells.reserve(CellCount);
    for (const QStringView cell : text.tokenize(QChar(kCellSeparator))) {
        // Stops after the eighth cell, so any further text in the part is ignored.
        if (cells.size() == CellCount)
            break;
        cells.append(cell.toString());
    }
    return BookingPart(cells);
}

QString BookingPart::toText() const
{
    // Every cell is checked before anything is joined, so nothing is returned for a part that
    // would read back with shifted cells.
    for (const QString& cell : m_cells)
        if (cell.contains(QChar(kCellSeparator)) || cell.contains(QChar(kPartSeparator)))
            throw ZwError(QStringLiteral("Ein Teil der Splittbuchung enthält ein Trennzeichen und kann nicht "
                                         "gespeichert werden."));
    return m_cells.join(QChar(kCellSeparator));
}

QList<BookingPart> BookingPart::listFromText(const QString& list)
{
    QList<BookingPart> parts;
    // Tokenizing an empty text would yield one empty part, which would read as a part of eight
    // empty cells.
    if (list.isEmpty())
        return parts;
    for (const QStringView part : QStringView(list).tokenize(QChar(kPartSeparator)))
        parts.append(fromText(part));
    return parts;
}

QString BookingPart::listToText(const QList<BookingPart>& parts)
{
    QStringList texts;
    texts.reserve(parts.size());
    for (const BookingPart& p : parts)
        texts.append(p.toText());
    return texts.join(QChar(kPartSeparator));
}

Booking::Booking(const TableFile& table)
    : m_table(&table)
{
}

Booking::Booking(const TableFile& table, QByteArray line)
    : m_table(&table)
    , m_line(std::move(line))
{
}

Booking Booking::fromRow(const TableFile& table, int row)
{
    // Out-of-range rows give a booking with an empty line rather than an error.
    if (row < 0 || row >= table.rowCount())
        return Booking(table);
    // A copy of the bytes: sharing the row would keep the table's load block looking shared, and
    // the running balance would then copy rows it could write in place.
    const QByteArray& stored = table.rows.at(row);
    return Booking(table, QByteArray(stored.constData(), stored.size()));
}

Booking Booking::fromLine(const TableFile& table, const QByteArray& line)
{
    return Booking(table, line);
}

QByteArrayView Booking::valueView(QAnyStringView field) const
{
    // The field name is resolved through the table's field definitions, so a name the table does
    // not define gives an empty view.
    return m_table->lineValueView(m_table->fieldRef(field.toString()), m_line);
}

QString Booking::value(QAnyStringView field) const
{
    return QString::fromUtf8(valueView(field));
}

void Booking::setValue(QAnyStringView field, const QString& value)
{
    m_table->setLineValue(m_line, field.toString(), value);
}

void Booking::appendValue(QAnyStringView field, const QString& value)
{
    // The table's appendValue on the UTF-8 line, with its checks and its item for a field it
    // does not define.
    if (value.isEmpty())
        return;
    const QString name = field.toString();
    // The value is checked before the line is touched, so a refused value leaves the booking
    // unchanged.
    if (m_table->isBadValue(value))
        throw ZwError(TableFile::badValueText(name));
    // The item separator only goes between items, so the first item of an empty line starts it
    // directly.
    if (!m_line.isEmpty())
        m_line += m_table->itemSeparator;
    m_line += m_table->fieldNumber(name).toUtf8();
    m_line += m_table->valueSeparator;
    m_line += value.toUtf8();
}

QDate Booking::date() const
{
    QDate d;
    // No default year is given, so a date text without a year gives an invalid QDate, as does an
    // empty field.
    return dates::tryParse(dateText(), d) ? d : QDate();
}

bool Booking::isSplit() const
{
    return category() == ledger::kSplitCategory;
}

std::optional<long double> Booking::amount(QAnyStringView field) const
{
    long double v = 0;
    // An empty field fails the strict parse and gives nullopt rather than 0.
    if (!num::tryStrToFloat(value(field), v))
        return std::nullopt;
    return v;
}

long double Booking::amountOrZero(QAnyStringView field) const
{
    return num::strToFloatDef(value(field));
}

QList<BookingPart> Booking::parts() const
{
    return BookingPart::listFromText(value(fields::parts));
}

void Booking::setParts(const QList<BookingPart>& parts)
{
    setValue(fields::parts, BookingPart::listToText(parts));
}

QStringList Booking::splitAttachments(const QString& list)
{
    const QChar sep(kAttachmentSeparator);
    QStringList files;
    const int n = countFields(sep, list);
    files.reserve(n);
    // Fields are taken by 1-based index from 1 to the counted number.
    for (int i = 1; i <= n; ++i)
        files.append(nthField(sep, list, i));
    return files;
}

QString Booking::joinAttachments(const QStringList& files)
{
    QString list;
    for (const QString& f : files)
        appendField(QChar(kAttachmentSeparator), list, f);
    return list;
}

QStringList Booking::attachments() const
{
    return splitAttachments(value(fields::attachments));
}

void Booking::setAttachments(const QStringList& files)
{
    setValue(fields::attachments, joinAttachments(files));
}

void Booking::storeInto(TableFile& table, int row) const
{
    // row must be a valid index of table.rows; no range check is made here.
    table.rows[row] = m_line;
}

void Booking::appendTo(TableFile& table) const
{
    table.rows.append(m_line);
}
