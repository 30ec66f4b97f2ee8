// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/models/BookingModel.h"

#include "core/accounting/Book.h"
#include "core/model/Booking.h"

#include <algorithm>

const QStringList& BookingModel::columnFields()
{
    // The position in this list is the column number, also for m_refs and the widths table, so the
    // income field stays last here.
    static const QStringList fields{
        fields::receipt, fields::date,  fields::euer,    fields::text, fields::category, fields::payee,
        fields::expense, fields::net,   fields::vat,     fields::vatRate, fields::balance, fields::income,
    };
    return fields;
}

int BookingModel::defaultWidth(int column)
{
    // Same order as columnFields; a column out of range gets width 0.
    static constexpr int widths[kColumns] = {50, 80, 80, 200, 200, 200, 85, 85, 85, 30, 100, 85};
    return column >= 0 && column < kColumns ? widths[column] : 0;
}

BookingModel::BookingModel(const Book& book, QObject* parent)
    : QAbstractTableModel(parent)
    , m_book(book)
{
    lookUpFields();
}

int BookingModel::rowCount(const QModelIndex& parent) const
{
    // An empty list still shows one row; data gives nothing for it, since bookingRow returns -1
    // there.
    return parent.isValid() ? 0 : std::max(1, m_book.sorted.count());
}

int BookingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

bool BookingModel::isEmpty() const
{
    return m_book.sorted.isEmpty();
}

int BookingModel::bookingRow(int gridRow) const
{
    if (gridRow < 0 || gridRow >= m_book.sorted.count())
        return -1;
    return m_book.sorted.rowOfGridRow(gridRow);
}

QVariant BookingModel::data(const QModelIndex& index, int role) const
{
    const int row = bookingRow(index.row());
    // The booking row is checked against the table too, and the column against m_refs, which
    // lookUpFields fills.
    if (row < 0 || row >= m_book.table.rowCount() || index.column() >= int(m_refs.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The view of the stored value is read as UTF-8 and copied into a QString only now, when
        // the view asks.
        return QString::fromUtf8(m_book.table.valueView(m_refs[size_t(index.column())], row));
    case HasAttachmentRole:
        // A booking has an attachment when its attachments value is not empty.
        return !m_book.table.valueView(m_attachments, row).isEmpty();
    default:
        return {};
    }
}

QVariant BookingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return columnFields().at(section);
    return {};
}

void BookingModel::refresh()
{
    beginResetModel();
    // The field references are looked up again inside the reset, because a field can appear or
    // vanish with the table, and views must not read cells through old references.
    lookUpFields();
    endResetModel();
}

void BookingModel::lookUpFields()
{
    // Cleared first, then one reference per column in order, so that m_refs[column] belongs to
    // that column.
    m_refs.clear();
    for (const QString& field : columnFields())
        m_refs.push_back(m_book.table.fieldRef(field));
    m_attachments = m_book.table.fieldRef(fields::attachments);
}
