// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/models/AssetModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

AssetModel::AssetModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void AssetModel::setRegister(assets::YearRegister reg)
{
    // The reset brackets the move so that attached views drop their indexes into the old rows
    // before they change and ask for every cell again afterwards.
    beginResetModel();
    m_reg = std::move(reg);
    endResetModel();
}

int AssetModel::rowCount(const QModelIndex& parent) const
{
    // One row more than the register holds, the last being the total; an empty register still
    // shows its total row. The table is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_reg.rows.size()) + 1;
}

int AssetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : assets::ColumnCount;
}

const assets::Row* AssetModel::rowAt(int row) const
{
    // The bound is > and not >= because row == rows.size() is the total row: with three rows, 0 to
    // 2 are register rows, 3 is the total, 4 gives nullptr.
    if (row < 0 || row > int(m_reg.rows.size()))
        return nullptr;
    return isTotalRow(row) ? &m_reg.total : &m_reg.rows[row];
}

bool AssetModel::isAmountColumn(int column)
{
    // Used by data and headerData alike, so that cells and header titles of these columns line up
    // on the right.
    return column == assets::Anschaffungskosten || column == assets::BuchwertAnfang || column == assets::AfaImJahr
        || column == assets::BuchwertEnde;
}

QString AssetModel::cellText(int row, int column) const
{
    const assets::Row* r = rowAt(row);
    // rowAt checks only the row, so the column range is checked here.
    if (!r || column < 0 || column >= assets::ColumnCount)
        return QString();
    return assets::shownCell(*r, column);
}

int AssetModel::bookingRowAt(int row) const
{
    const assets::Row* r = rowAt(row);
    // A row outside the register gives -1; any other row returns the bookingRow it carries itself.
    return r ? r->bookingRow : -1;
}

QVariant AssetModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row out of range answers every role with an empty QVariant.
    const assets::Row* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), c);
    case Qt::TextAlignmentRole:
        // Nutzungsdauer is no amount but is right-aligned like one.
        if (isAmountColumn(c) || c == assets::Nutzungsdauer)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // Only the cell whose text equals the row's marker turns dark red, so the marker stands
        // out in the column it concerns.
        if (!r->marker.isEmpty() && r->cells[c] == r->marker)
            return QBrush(QColor(0xb0, 0, 0));
        return {};
    case Qt::FontRole:
        if (isTotalRow(index.row())) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ToolTipRole:
        // The tooltip shows the marker on every cell of that row, not only on the marked one.
        if (!r->marker.isEmpty())
            return r->marker;
        return {};
    default:
        return {};
    }
}

QVariant AssetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= assets::ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return assets::columnTitles().at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (isAmountColumn(section) || section == assets::Nutzungsdauer ? Qt::AlignRight : Qt::AlignLeft)
            | Qt::AlignVCenter);
    return {};
}
