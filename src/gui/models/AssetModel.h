// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/AssetRegister.h"

#include <QAbstractTableModel>

// The rows of the asset register of one year and, as the last row, their total. Amounts are
// shown with thousands points and right-aligned; a marker stands in the column it concerns.
class AssetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit AssetModel(QObject* parent = nullptr);

    void setRegister(assets::YearRegister reg);
    const assets::YearRegister& yearRegister() const { return m_reg; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as the window and the printout show it.
    QString cellText(int row, int column) const;
    static bool isAmountColumn(int column);
    bool isTotalRow(int row) const { return row == int(m_reg.rows.size()); }
    // Booking row of a register row; -1 for a pool, the total and rows outside the register.
    int bookingRowAt(int row) const;

private:
    const assets::Row* rowAt(int row) const;
    assets::YearRegister m_reg;
};
