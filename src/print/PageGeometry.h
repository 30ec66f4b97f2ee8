// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The sheet a printout is laid out for, in whole millimetres: the paper and the printable area
// inside it. Layouts draw relative to the printable area's top-left corner.
struct PageGeometry
{
    int paperWidth = 0;
    int paperHeight = 0;
    int left = 0; // non-printable border at the left and top
    int top = 0;
    int printableWidth = 0;
    int printableHeight = 0;

    int right() const { return paperWidth - (printableWidth + left); }
    int bottom() const { return paperHeight - (printableHeight + top); }
    bool landscape() const { return paperWidth > paperHeight; }

    // A4 with 5 mm non-printable borders on every side: what PDF files use, and the preview
    // when there is no usable printer.
    static PageGeometry a4(QPageLayout::Orientation orientation);

    // From a device's paper and printable rectangles in its pixels; every value rounded to whole
    // millimetres. Nothing when the device reports no resolution or an empty area.
    static std::optional<PageGeometry> fromDevice(const QSizeF& paperPixels, const QRectF& printablePixels,
                                                  double dpiX, double dpiY);

    // "Nicht bedruckbar: links: 5 mm, rechts: 5 mm, oben: 5 mm, unten: 5 mm."
    QString marginHint() const;

    bool operator==(const PageGeometry&) const = default;
};
