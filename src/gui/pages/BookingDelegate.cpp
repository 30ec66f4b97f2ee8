// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/BookingDelegate.h"

#include "core/model/Booking.h"
#include "gui/models/BookingModel.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Icons.h"
#include "core/base/Numbers.h"

#include <QPainter>

namespace {

// These fields are right-aligned by cellText.
bool isAmountField(const QString& field)
{
    return field == fields::expense || field == fields::income || field == fields::balance || field == fields::vat
        || field == fields::vatRate || field == fields::net;
}

} // namespace

BookingDelegate::BookingDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_mark(icons::attachmentMark())
{
}

BookingDelegate::CellText BookingDelegate::cellText(const QString& field, const QString& value)
{
    // The stored value is shown unchanged unless a rule below alters it.
    CellText cell;
    cell.text = value;
    if (isAmountField(field)) {
        cell.rightAligned = true;
        // Only Bestand turns red, and only when its value reads as a number below zero; other
        // amounts are never red.
        cell.red = field == fields::balance && num::strToFloatDef(value) < 0;
    } else if (field == fields::category) {
        // Every colon is widened, so "Büro:Porto" is shown as "Büro : Porto".
        cell.text.replace(QLatin1Char(':'), QStringLiteral(" : "));
    }
    return cell;
}

BookingDelegate::Placement BookingDelegate::place(const QString& field, const CellText& cell, const QRect& r,
                                                  const QFontMetrics& metrics)
{
    Placement p;
    // The text is shortened to the cell width less 3 pixels before any placement, so both branches
    // draw the same text.
    p.text = fitTextToWidth(cell.text, r.width() - 3, metrics);
    if (!cell.rightAligned) {
        // Left-aligned text starts 2 pixels in from the left and top edges.
        p.rect = r.adjusted(2, 2, 0, 0);
        p.flags = Qt::AlignLeft | Qt::AlignTop;
        return p;
    }
    // Bestand leaves room for the vertical scroll bar that may cover the last column.
    const int right = field == fields::balance ? 26 : 2;
    p.rect = r.adjusted(2, 2, -right, 0);
    p.flags = Qt::AlignRight | Qt::AlignTop;
    // This check uses the already shortened text, which may still be wider than the narrowed
    // rectangle because it was fitted to the whole cell width less 3.
    if (metrics.horizontalAdvance(p.text) > p.rect.width()) {
        // Right-aligned, a wider number would lose its first characters, the minus sign
        // among them: it starts at the left edge and may reach into the room on the right.
        p.rect = r.adjusted(2, 2, -2, 0);
        p.flags = Qt::AlignLeft | Qt::AlignTop;
    }
    return p;
}

void BookingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const BookingModel*>(index.model());
    // The single row of an empty list is not painted at all, not even its background.
    if (!model || model->isEmpty())
        return;
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // A selected row gets a fixed grey instead of the palette's highlight.
    painter->fillRect(r, selected ? QColor(0xcf, 0xcf, 0xcf) : option.palette.color(QPalette::Base));

    // The field name comes from the header, so each rule follows the column's field and not its
    // visual position.
    const QString field = model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    const CellText cell = cellText(field, index.data(Qt::DisplayRole).toString());
    // Saved and restored so that font and pen do not carry over to the next cell.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(cell.red ? QColor(Qt::red) : QColor(Qt::black));
    const Placement placed = place(field, cell, r, option.fontMetrics);
    painter->drawText(placed.rect, placed.flags, placed.text);
    if (field == fields::receipt && index.data(BookingModel::HasAttachmentRole).toBool())
        painter->drawPixmap(r.right() + 1 - 18, r.top(), m_mark);
    painter->restore();
}
