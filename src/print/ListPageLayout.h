// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PrintLayout.h"

#include <QList>
#include <QStringList>

#include <vector>

// The page frame the booking list and the EÜR list share: title with the print stamp, rules,
// column header, rows of one line height and the footer "Seite n". Coordinates in 0.1 mm.
class ListPageLayout : public PrintLayout
{
public:
    static constexpr int kLeft = 100;        // x of the frame's left edge
    static constexpr int kLineHeight = 38;   // row height and font height
    static constexpr int kTitleHeight = 40;  // title font height
    static constexpr int kFirstRowY = 254;

    // rows a page of that printable height holds: (height - 200 - 700) div line height.
    static int rowsPerPage(int printableHeightMm);

    // Columns: names (also the header texts) and widths in mm, both "@"-separated.
    ListPageLayout(const QString& names, const QString& widths, int leftAlignedColumns);

    int pageCount() const override { return int(m_pageStarts.size()); }
    // The first entry (from 1) of each page, as the counting pass recorded it.
    const std::vector<int>& pageStarts() const { return m_pageStarts; }
    const PageGeometry& geometry() const { return m_geometry; }

protected:
    PageGeometry m_geometry;
    std::vector<int> m_pageStarts;

    int rightEdge() const { return m_geometry.printableWidth * 10 - 150; }
    int bottomRule() const { return m_geometry.printableHeight * 10 - 100; }
    // Title, rules, column header, vertical lines and footer of a page.
    void drawFrame(PageCanvas& canvas, int page, const QString& title) const;
    // One row of cells with its top at y, each cut to its column.
    void drawRow(PageCanvas& canvas, int y, const QStringList& cells) const;
    void drawRule(PageCanvas& canvas, int y) const;

private:
    QStringList m_names;
    QList<int> m_widths; // mm
    int m_leftAligned;
};
