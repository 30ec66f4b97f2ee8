// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/EvaluationGrids.h"

#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Icons.h"
#include "core/base/Numbers.h"

#include <QPainter>

// Only a reference to the list is kept: the list must outlive the model, and changes made to it
// appear only after refresh.
CategoryResultModel::CategoryResultModel(QList<evaluation::CategoryEntry>& entries, QObject* parent)
    : QAbstractTableModel(parent)
    , m_entries(entries)
{
}

int CategoryResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int CategoryResultModel::columnCount(const QModelIndex& parent) const
{
    // Column 0 carries the tick (read through TickedRole, with no display text), column 1 the name
    // and column 2 the sum.
    return parent.isValid() ? 0 : 3;
}

QVariant CategoryResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const evaluation::CategoryEntry& e = m_entries.at(index.row());
    // TickedRole answers for any column; the delegate reads it only in column 0.
    if (role == TickedRole)
        return e.ticked;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 1:
        return e.name;
    case 2:
        // The sum is stored as text and reformatted here. The two trailing spaces keep it off the
        // right edge where the delegate right-aligns it.
        return num::formatFixed(num::strToFloatDef(e.sum)) + QStringLiteral("  ");
    default:
        return {};
    }
}

QVariant CategoryResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers{QStringLiteral("Aktiv"), QStringLiteral("Kategorie"), QStringLiteral("Betrag")};
    return headers.value(section);
}

void CategoryResultModel::refresh()
{
    // The entries are changed outside the model, so an empty reset makes the views reread every
    // row.
    beginResetModel();
    endResetModel();
}

void CategoryResultModel::toggle(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries[row].ticked = !m_entries[row].ticked;
    // Only column 0 is signalled, because only the tick image depends on the flag. The sum stays
    // as it was until the next evaluation run.
    Q_EMIT dataChanged(index(row, 0), index(row, 0));
}

void ResultModel::setRows(evaluation::ResultRows rows)
{
    beginResetModel();
    // The rows are swapped between the begin and end of the reset, so views never see the old
    // count together with the new data.
    m_rows = std::move(rows);
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const qsizetype row = index.row();
    // The booking's own row, which EvaluationPage sends with goToBooking, rather than the table
    // row.
    if (role == BookingRowRole)
        return m_rows.bookingRow(row);
    if (role != Qt::DisplayRole)
        return {};
    using Column = evaluation::ResultRows::Column;
    switch (index.column()) {
    case Column::Beleg:
    case Column::Datum:
    case Column::Buchungstext:
    case Column::Kategorie:
        return m_rows.text(row, Column(index.column()));
    case Column::Summe: {
        // The cell holds the amount with thousands points; it is shown without them.
        const QString& summe = m_rows.text(row, Column::Summe);
        if (summe.isEmpty())
            return QString();
        long double value = 0;
        // All points are removed before parsing, so "1.234" is read as 1234. Text that does not
        // parse leaves the cell empty.
        if (!num::tryStrToFloat(QString(summe).remove(QLatin1Char('.')), value))
            return QString();
        return num::formatFixed(value) + QStringLiteral(" € ");
    }
    default:
        return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers{QStringLiteral("Beleg"), QStringLiteral("Datum"), QStringLiteral("Buchungstext"),
                                     QStringLiteral("Kategorie"), QStringLiteral("Summe")};
    // value() gives an empty string for any section beyond the list.
    return headers.value(section);
}

CategoryResultDelegate::CategoryResultDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_ticked(icons::tickBox(true))
    , m_unticked(icons::tickBox(false))
{
}

void CategoryResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // The delegate paints the whole cell itself, background included, and never calls the base
    // paint.
    painter->fillRect(r, selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base));
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    switch (index.column()) {
    case 0:
        // The image is drawn at its own size, inset 2 pixels, not scaled to the cell.
        painter->drawPixmap(r.left() + 2, r.top() + 2, index.data(CategoryResultModel::TickedRole).toBool() ? m_ticked
                                                                                                       : m_unticked);
        break;
    case 1:
        painter->drawText(r.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          fitTextToWidth(index.data().toString(), r.width() - 3, option.fontMetrics));
        break;
    default:
        painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, index.data().toString());
        break;
    }
    painter->restore();
}

void ResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(r, selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base));
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QString text = index.data().toString();
    // Columns 0 to 3 are shortened to fit their cell; column 4, the sum, is right-aligned and
    // never shortened.
    if (index.column() < 4)
        painter->drawText(r.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          fitTextToWidth(text, r.width() - 3, option.fontMetrics));
    else
        painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
    painter->restore();
}
