// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PageGeometry.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>

class PageCanvas;

// A printout the preview, the printer and the PDF writer can page through. The preview knows
// nothing else of it: a new list only implements this.
class PrintLayout
{
public:
    virtual ~PrintLayout() = default;

    virtual QPageLayout::Orientation orientation() const = 0;
    // Name of the document, e.g. "Buchungsliste 2011": the proposed PDF file name without ".pdf".
    virtual QString documentName() const = 0;

    // The counting pass: splits the printout into pages for that printable area. Reads and checks
    // all the data, so a ZwError (e.g. a ConvertError for a bad date) comes here, before any
    // page is drawn.
    virtual void paginate(const PageGeometry& geometry) = 0;
    // At least 1 after paginate.
    virtual int pageCount() const = 0;
    // Draws page 1..pageCount() in the canvas's units, over a white printable area.
    virtual void drawPage(PageCanvas& canvas, int page) const = 0;
};

// "Ausdruck vom 13.12.2026, 22:52": the stamp printed in the title of every page.
QString printStamp(const QDateTime& now);
