// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PageRender.h"

#include "core/base/Errors.h"
#include "core/storage/SafeFileWriter.h"
#include "print/PageCanvas.h"
#include "print/PrintLayout.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

void paintPage(QPainter& painter, const PrintLayout& layout, int page, double devicePerUnit)
{
    // Restoring after each page keeps font and pen changes made through the canvas from carrying
    // over to the next page, which renderPdf paints with the same painter.
    painter.save();
    PageCanvas canvas(painter, devicePerUnit);
    layout.drawPage(canvas, page);
    painter.restore();
}

std::optional<QByteArray> renderPdf(PrintLayout& layout, const QString& title, const PageProgress& progress)
{
    // The PDF is always laid out for A4, whatever printer exists. paginate must run before
    // pageCount(), and its ZwError leaves here before any buffer or writer exists.
    const PageGeometry sheet = PageGeometry::a4(layout.orientation());
    layout.paginate(sheet);
    const int count = layout.pageCount();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in this block. The painter is destroyed before the writer,
        // which completes the PDF into bytes before they are returned.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Zettelwerk 2011"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), layout.orientation(),
                                         QMarginsF(sheet.left, sheet.top, sheet.right(), sheet.bottom()),
                                         QPageLayout::Millimeter));
        // Resolution in dots per inch divided by 254 gives device pixels per 0.1 mm. At 1200 dpi
        // that is about 4.72 pixels per unit.
        const double devicePerUnit = writer.resolution() / 254.0;
        QPainter painter(&writer);
        for (int page = 1; page <= count; ++page) {
            // On cancel the painter is ended before the writer goes out of scope, and the partly
            // written bytes are dropped.
            if (progress && !progress(page, count)) {
                painter.end();
                return std::nullopt;
            }
            // The writer already holds one page, so a new page is added only from page 2 on.
            if (page > 1)
                writer.newPage();
            paintPage(painter, layout, page, devicePerUnit);
        }
    }
    return bytes;
}

void writePdfFile(const QString& fileName, const QByteArray& pdf)
{
    writeFileSafely(fileName, pdf);
}
