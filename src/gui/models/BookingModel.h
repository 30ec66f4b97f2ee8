// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

struct Book;

// The booking grid's rows: grid row -> list position (display direction) -> booking row.
// Cells are read from the table only when the view asks for them, so a reset costs nothing
// per booking.
class BookingModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { HasAttachmentRole = Qt::UserRole + 1 };
    // The eleven columns whose widths the settings keep ("hcInfo0" to "hcInfo10"), then Ein,
    // which the page shows left of Aus, and only for a ledger that defines it.
    static constexpr int kStoredColumns = 11;
    static constexpr int kIncomeColumn = 11;
    static constexpr int kColumns = 12;

    // The field names of the grid columns, as in the header cells.
    static const QStringList& columnFields();
    static int defaultWidth(int column);

    explicit BookingModel(const Book& book, QObject* parent = nullptr);

    // At least one row, also for an empty list.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool isEmpty() const;
    // Booking row of a grid row; -1 for none.
    int bookingRow(int gridRow) const;
    // Call after the table or the sorted list changed.
    void refresh();

private:
    const Book& m_book;
    std::vector<TableFile::FieldRef> m_refs; // per column
    TableFile::FieldRef m_attachments;
    void lookUpFields();
};
