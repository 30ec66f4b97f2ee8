// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering helpers for the print tests: a page as a picture at one pixel per 0.1 mm, and the
// text of a PDF as pdftotext reads it.
#pragma once

#include "print/PageRender.h"
#include "print/PrintLayout.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

// Page of an already paginated layout, one pixel per 0.1 mm (254 dots per inch).
inline QImage pagePicture(const PrintLayout& layout, const PageGeometry& geometry, int page)
{
    QImage image(geometry.printableWidth * 10, geometry.printableHeight * 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, layout, page, 1.0);
    return image;
}

// Is any pixel of image row y between x1 and x2 dark?
inline bool darkRun(const QImage& image, int y, int x1, int x2)
{
    for (int x = x1; x <= x2; ++x) {
        if (qGray(image.pixel(x, y)) < 128)
            return true;
    }
    return false;
}

// pdftotext of PDF bytes, pages first..last (0: all), in the physical layout.
inline QString pdfText(const QByteArray& pdf, int first = 0, int last = 0)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        QTest::qFail("pdftotext (poppler-utils) is not installed", __FILE__, __LINE__);
        return QString();
    }
    QTemporaryFile file;
    file.open();
    file.write(pdf);
    file.flush();
    QStringList args{QStringLiteral("-layout")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    args << file.fileName() << QStringLiteral("-");
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Number of pages of a PDF as pdfinfo reports it.
inline int pdfPages(const QString& fileName)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {fileName});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}
