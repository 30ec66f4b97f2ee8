// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ReceiptPreview.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace preview {

namespace {

// Extensions are compared in lower case because extensionOf lowercases the suffix, so "Scan.JPG"
// matches "jpg"; isPreviewed and load both check this list.
const QStringList kPictureExtensions = {
    QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
    QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp"),
};

// PDF page sizes come in points (1/72 inch), so an A4 page of 595 x 842 points renders at
// 595*150/72 by 842*150/72, rounded by toSize to 1240 x 1754 pixels.
constexpr double kPdfDpi = 150.0;

// The colour depth stored in a Windows bitmap's header (bytes 28 and 29); 0 when unknown.
int bmpBitsPerPixel(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Only the 30 header bytes are needed; a shorter file or one not starting with "BM" gives 0,
    // which depthText turns into an empty text.
    const QByteArray head = f.read(30);
    if (head.size() < 30 || !head.startsWith("BM"))
        return 0;
    // The depth is a little-endian 16-bit value: bytes 0x18 and 0x00 give 24, shown as "16M".
    return uchar(head[28]) | (uchar(head[29]) << 8);
}

QString extensionOf(const QString& file)
{
    return QFileInfo(file).suffix().toLower();
}

QImage firstPdfPage(const QString& file)
{
    QPdfDocument doc;
    // A file that fails to load or has no pages gives a null image, and load() then returns an
    // empty Picture.
    if (doc.load(file) != QPdfDocument::Error::None || doc.pageCount() < 1)
        return {};
    const QSizeF points = doc.pagePointSize(0);
    const QSize pixels((points * kPdfDpi / 72.0).toSize());
    // A page whose point size rounds to zero width or height cannot be rendered.
    if (pixels.isEmpty())
        return {};
    QImage page = doc.render(0, pixels);
    if (page.isNull())
        return {};
    // Pages without a background of their own are transparent: receipts are on white paper.
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        // The painter lives in its own block so it has finished drawing before the image is
        // returned.
        QPainter painter(&paper);
        painter.drawImage(0, 0, page);
    }
    return paper;
}

} // namespace

const QStringList& zoomItems()
{
    // Built once on the first call; the order is the order of the zoom choices, ending with the
    // two named modes from the header.
    static const QStringList items = {
        QStringLiteral("10%"),  QStringLiteral("25%"),  QStringLiteral("50%"), QStringLiteral("75%"),
        QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"), kWindowWidth, kWholePage,
    };
    return items;
}

bool isPreviewed(const QString& file)
{
    const QString ext = extensionOf(file);
    // Only the extension is checked: the file need not exist or be readable.
    return ext == QLatin1String("pdf") || kPictureExtensions.contains(ext);
}

QString depthText(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return QStringLiteral("2F");
    case 4:
        return QStringLiteral("16F");
    case 8:
        return QStringLiteral("256F");
    case 16:
        return QStringLiteral("16k");
    case 24:
        return QStringLiteral("16M");
    case 32:
        return QStringLiteral("16M+");
    default:
        return QString();
    }
}

Picture load(const QString& file)
{
    Picture p;
    const QString ext = extensionOf(file);
    // A missing path or a directory gives an empty Picture before any reading is tried.
    if (!QFileInfo(file).isFile())
        return p;
    if (ext == QLatin1String("pdf")) {
        p.image = firstPdfPage(file);
    } else if (kPictureExtensions.contains(ext)) {
        QImageReader reader(file);
        // Phone photos are stored sideways with an orientation mark.
        reader.setAutoTransform(true);
        p.image = reader.read();
    }
    // A failed read returns a fresh Picture, so pixelInfo stays empty as well.
    if (p.image.isNull())
        return Picture();
    p.pixelInfo = QStringLiteral("%1 x %2 Pixel").arg(p.image.width()).arg(p.image.height());
    // Bitmaps get the depth in front, for example "16M, 800 x 600 Pixel".
    if (ext == QLatin1String("bmp"))
        p.pixelInfo = depthText(bmpBitsPerPixel(file)) + QStringLiteral(", ") + p.pixelInfo;
    return p;
}

Zoom zoomFor(const QString& zoomText, QSize picture, QSize box)
{
    Zoom z;
    const double w = picture.width();
    const double h = picture.height();
    // An empty picture returns the default Zoom: an invalid size with scroll bars on.
    if (picture.isEmpty())
        return z;
    if (zoomText == kWholePage) {
        z.scrollBars = false;
        // f is the larger of the two shrink ratios, so both sides fit: a 2000 x 1000 picture in a
        // 510 x 410 box gives max(4, 2.5) = 4 and a size of 500 x 250. The max(1, ...) keeps a box
        // narrower than 10 pixels from dividing by zero or a negative.
        const double f = std::max(w / std::max(1, box.width() - 10), h / std::max(1, box.height() - 10));
        int x = int(std::lround(w / f));
        int y = int(std::lround(h / f));
        // f below 1 would enlarge both sides; the picture then keeps its own size. For 300 x 200
        // in 510 x 410, f = 0.6 gives 500 x 333, so 300 x 200 is used.
        if (x > picture.width() && y > picture.height()) {
            x = picture.width();
            y = picture.height();
        }
        z.size = QSize(std::max(1, x), std::max(1, y));
    } else if (zoomText == kWindowWidth) {
        const int x = box.width() - 60;
        const double d = x - w;
        // y equals x*h/w, keeping the aspect ratio: a 1000 x 800 picture in a 660-wide box gives x
        // = 600, d = -400 and y = 800 - 320 = 480; a landscape picture loses another 60 pixels of
        // height.
        int y = int(h + d * h / w);
        if (w > h)
            y -= 60;
        z.size = QSize(std::max(1, x), std::max(1, y));
    } else {
        bool ok = false;
        // "150%" becomes 150; any text that is not a number falls back to 100%.
        int p = QString(zoomText).remove(QLatin1Char('%')).toInt(&ok);
        if (!ok)
            p = 100;
        // Both branches equal w*p/100, truncated: w = 800 gives 600 at 75% and 1200 at 150%.
        const double fx = p >= 100 ? w + w / 100 * (p - 100) : w - w / 100 * (100 - p);
        const double fy = p >= 100 ? h + h / 100 * (p - 100) : h - h / 100 * (100 - p);
        z.size = QSize(std::max(1, int(fx)), std::max(1, int(fy)));
    }
    return z;
}

QImage scaled(const QImage& source, QSize size)
{
    // A null source or an empty target size gives a null image.
    if (source.isNull() || size.isEmpty())
        return {};
    // The same size returns the source unchanged, without a scaling pass.
    if (size == source.size())
        return source;
    // Smooth scaling of a 12-megapixel photo costs far more than a fast halving first; the
    // second, smooth step hides the difference.
    if (size.width() * 3 < source.width() && size.height() * 3 < source.height()) {
        // Only when both sides shrink by more than a third; the rough step stops at twice the
        // target, so 4000 x 3000 to 1000 x 750 goes fast to 2000 x 1500 and then smoothly to 1000
        // x 750.
        const QImage rough = source.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return rough.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace preview
