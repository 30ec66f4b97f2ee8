// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Reading receipt files for the preview of the attachments window, and the zoom rules.
namespace preview {

// The zoom choices, "Ganze Seite" being the one at start.
const QStringList& zoomItems();
inline const QString kWholePage = QStringLiteral("Ganze Seite");
inline const QString kWindowWidth = QStringLiteral("Fensterbreite");

// True for the extensions the preview shows: pictures Qt can read and PDF files.
bool isPreviewed(const QString& file);

struct Picture
{
    QImage image;      // empty for a missing, unreadable or unsupported file
    QString pixelInfo; // "W x H Pixel", for bitmaps with the colour depth in front
};

// The file at its own size; the first page of a PDF at 150 dpi. Errors give an empty picture.
Picture load(const QString& file);

// "2F", "16F", "256F", "16k", "16M", "16M+" for 1, 4, 8, 16, 24 and 32 bits; empty otherwise.
QString depthText(int bitsPerPixel);

struct Zoom
{
    QSize size;               // the size the picture is shown in
    bool scrollBars = true;   // false for "Ganze Seite"
};

// The display size of a W x H picture for a zoom text and a box (the scroll box's inside).
// "Ganze Seite" fits the picture into the box less 10 pixels with its aspect ratio and never
// enlarges it; "Fensterbreite" makes it 60 pixels narrower than the box; "n%" scales it.
Zoom zoomFor(const QString& zoomText, QSize picture, QSize box);

// The picture scaled to the size, smoothly; large reductions take a fast first step.
QImage scaled(const QImage& source, QSize size);

} // namespace preview
