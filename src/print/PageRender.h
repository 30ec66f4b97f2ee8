// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class PrintLayout;
class QPainter;

// Draws one page of a paginated layout with the painter's origin at the printable area's
// top-left corner: the area is filled white, then the layout draws in 0.1 mm units converted
// at devicePerUnit device pixels per unit.
void paintPage(QPainter& painter, const PrintLayout& layout, int page, double devicePerUnit);

// Called before each page (1..count); returning false cancels.
using PageProgress = std::function<bool(int page, int count)>;

// The whole printout as a PDF held in memory: A4 in the layout's orientation with 5 mm borders
// on every side, whatever printer there is, real text at full resolution. The layout is
// paginated for that sheet (a ZwError of the counting pass passes through). Nothing when the
// progress callback cancels.
std::optional<QByteArray> renderPdf(PrintLayout& layout, const QString& title, const PageProgress& progress = {});

// Writes PDF bytes through the one safe write; throws FileError, and the file is then as it was.
void writePdfFile(const QString& fileName, const QByteArray& pdf);
