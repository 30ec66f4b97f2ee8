// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/BookingHeader.h"

#include "core/model/SortedBookingList.h"

#include <QMouseEvent>
#include <QPainter>

BookingHeader::BookingHeader(const SortedBookingList& sorted, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_sorted(sorted)
{
    // The base class handles no section clicks; sorting comes only through columnClicked from the
    // release handler.
    setSectionsClickable(false);
    setHighlightSections(false);
    // Any resize between a press and its release marks the press as a border drag, so no sort
    // follows.
    connect(this, &QHeaderView::sectionResized, this, [this] {
        if (m_pressed >= 0)
            m_resizedSincePress = true;
    });
}

void BookingHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QString field = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                  : QString();
    painter->setPen(Qt::blue);
    painter->setFont(font());
    painter->drawText(rect.adjusted(3, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter, field);
    // An empty field name never matches the sort field, so columns without a title never show a
    // marker.
    if (!field.isEmpty() && field == m_sorted.sortField) {
        const QString marker = m_sorted.downSort ? QStringLiteral("v") : QStringLiteral("^");
        // The marker sits 13 pixels left of the right edge, in the room the title's -14 adjustment
        // leaves free.
        painter->drawText(QPoint(rect.right() + 1 - 13, rect.top() + 4 + fontMetrics().ascent()), marker);
    }
    painter->restore();
}

void BookingHeader::mousePressEvent(QMouseEvent* event)
{
    // Only a left press records a column; logicalIndexAt gives -1 away from any section.
    m_pressed = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    m_resizedSincePress = false;
    QHeaderView::mousePressEvent(event);
}

void BookingHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class sees the release first, which ends a resize drag; the state is cleared before
    // the signal, so any slot finds it reset.
    QHeaderView::mouseReleaseEvent(event);
    const int pressed = m_pressed;
    const bool resized = m_resizedSincePress;
    m_pressed = -1;
    m_resizedSincePress = false;
    // Widening a column is no request to sort by it.
    if (event->button() == Qt::LeftButton && pressed >= 0 && !resized)
        Q_EMIT columnClicked(pressed);
}
