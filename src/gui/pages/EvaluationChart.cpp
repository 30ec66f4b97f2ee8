// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/EvaluationChart.h"

#include "core/base/Errors.h"
#include "core/storage/SafeFileWriter.h"

#include <QBarCategoryAxis>
#include <QBuffer>
#include <QBarSet>
#include <QChart>
#include <QFileInfo>
#include <QHorizontalStackedBarSeries>
#include <QLocale>
#include <QValueAxis>

namespace evaluationchart {

namespace {

// These exact texts are offered by imageFilters and compared by imageFileName and filterOfName, so
// all three stay consistent only while they match.
const QString kBmpFilter = QStringLiteral("Bitmap-Datei (*.bmp)");
const QString kPngFilter = QStringLiteral("PNG-Bild (*.png)");

} // namespace

void showBars(QChart* chart, const QList<evaluation::Bar>& bars, const QString& title)
{
    // removeAllSeries deletes the old series. The axes are detached and deleted separately so that
    // repeated calls do not pile up axes.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis); // gives the axis back to us
        delete axis;
    }
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setLocale(QLocale(QLocale::German, QLocale::Germany));
    chart->setLocalizeNumbers(true);

    // One set per bar, stacked with zeros elsewhere: each category then carries a single bar in
    // the set's own colour.
    auto* series = new QHorizontalStackedBarSeries;
    QStringList names;
    // Both bounds start at 0, so the value axis always includes zero; negative heights extend it
    // to the left.
    qint64 low = 0, high = 0;
    // The category axis counts from the bottom: the first entry takes the last place, so that
    // the bars read top down in the order of the category table.
    const int n = int(bars.size());
    // Example with three bars a, b, c: a's value sits at index 2, c's at index 0. Prepending the
    // names gives [c, b, a], so index 2, the top, is labelled a.
    for (int i = 0; i < n; ++i) {
        const evaluation::Bar& bar = bars[i];
        auto* set = new QBarSet(bar.label);
        for (int k = 0; k < n; ++k)
            set->append(k == n - 1 - i ? qreal(bar.height) : 0.0);
        set->setColor(QColor::fromRgb(bar.rgb));
        set->setBorderColor(QColor(0x40, 0x40, 0x40));
        series->append(set);
        names.prepend(bar.label);
        low = std::min(low, bar.height);
        high = std::max(high, bar.height);
    }
    series->setBarWidth(0.7);
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);

    auto* values = new QValueAxis;
    // When every height is 0, low and high are both 0 and the range becomes 0 to 1 rather than an
    // empty one.
    values->setRange(qreal(low), qreal(high > low ? high : low + 1));
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
}

QString imageFilters()
{
    return kBmpFilter + QStringLiteral(";;") + kPngFilter;
}

QString imageFileName(const QString& chosenName, const QString& chosenFilter)
{
    // Any filter other than the PNG text, an empty one included, gives ".bmp".
    const QString extension = chosenFilter == kPngFilter ? QStringLiteral(".png") : QStringLiteral(".bmp");
    const QFileInfo info(chosenName);
    const QString suffix = info.suffix();
    QString base = chosenName;
    // Example: "bild.png" with the BMP filter has suffix "png"; chopping 4 characters leaves
    // "bild", giving "bild.bmp". A name like ".png" has an empty base, so it is kept whole and
    // becomes ".png.bmp".
    if (!suffix.isEmpty() && !info.completeBaseName().isEmpty())
        base.chop(suffix.size() + 1);
    return base + extension;
}

QString filterOfName(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? kPngFilter : kBmpFilter;
}

void writeImage(const QImage& image, const QString& fileName)
{
    // The image is encoded in memory first, so a failed conversion throws before the file is
    // touched.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const char* format = fileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
    if (!image.save(&buffer, format))
        throw FileError(writeFailureText(fileName, QStringLiteral("Das Bild lässt sich nicht umwandeln.")));
    writeFileSafely(fileName, data);
}

} // namespace evaluationchart
