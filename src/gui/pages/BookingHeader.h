// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>

class SortedBookingList;

// The header of the booking grid: field names in blue and the sort marker ("v" ascending,
// "^" descending) in the sorted column. A press and release sorts by the column under the
// press, unless the press dragged a column border.
class BookingHeader : public QHeaderView
{
    Q_OBJECT
public:
    BookingHeader(const SortedBookingList& sorted, QWidget* parent = nullptr);

Q_SIGNALS:
    void columnClicked(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const SortedBookingList& m_sorted;
    int m_pressed = -1;
    bool m_resizedSincePress = false;
};
