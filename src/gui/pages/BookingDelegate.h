// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws the booking cells: amounts right-aligned, a negative Bestand in red, " : " between
// category and subcategory, long texts shortened with "...", the attachment mark in Beleg.
class BookingDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BookingDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text a cell shows and how, for a field and its stored value.
    struct CellText
    {
        QString text;
        bool rightAligned = false;
        bool red = false;
    };
    static CellText cellText(const QString& field, const QString& value);

    // Where and how a cell's text is drawn in the cell rectangle.
    struct Placement
    {
        QString text;  // shortened to the cell width
        QRect rect;
        int flags = 0; // alignment
    };
    static Placement place(const QString& field, const CellText& cell, const QRect& cellRect,
                           const QFontMetrics& metrics);

private:
    QPixmap m_mark;
};
