// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/CategoryEvaluation.h"

#include <QImage>
#include <QString>

class QChart;

namespace evaluationchart {

// Replaces the chart's bars: a horizontal bar per entry, its name at the left, the first
// entry at the top, each bar in its own colour; the title above.
void showBars(QChart* chart, const QList<evaluation::Bar>& bars, const QString& title);

// The save dialog's filters; the first is the default.
QString imageFilters();
// The file name to write for a chosen name and filter: the filter's extension replaces the
// name's own (".bmp" unless the PNG filter was chosen).
QString imageFileName(const QString& chosenName, const QString& chosenFilter);
// The filter whose extension the file name carries; the first filter otherwise.
QString filterOfName(const QString& fileName);
// Writes the image in the format of the name's extension (PNG for ".png", else BMP) through the
// safe write. FileError when it cannot be written; an old file then stays as it was.
void writeImage(const QImage& image, const QString& fileName);

} // namespace evaluationchart
