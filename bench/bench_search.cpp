// SPDX-License-Identifier: GPL-3.0-or-later
// Search and receipt preview. Goals: a search over 1,000,000 bookings, with its result list,
// within 0.5 s; previewing a 12-megapixel JPEG or a PDF page within 0.3 s; zooming works on
// the picture read once.
#include "GuiBench.h"
#include "LedgerGenerator.h"
#include "gui/dialogs/ReceiptPreview.h"
#include "core/accounting/Book.h"
#include "core/accounting/BookingSearch.h"
#include "gui/dialogs/SearchWindow.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBookings = 1000000;

// A word in a good part of the bookings, one in none, and an amount.
void BM_FindBookings(benchmark::State& state, const char* text)
{
    const TableFile& table = benchLedger(kBookings);
    for (auto _ : state) {
        search::Result result;
        search::findBookings(table, QString::fromUtf8(text), search::kExpenseMode, result);
        state.counters["found"] = double(result.hits.size());
    }
}
BENCHMARK_CAPTURE(BM_FindBookings, common_word, "büro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindBookings, no_match, "Zylinderkopf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindBookings, amount, "19,99")->Unit(benchmark::kMillisecond);

// The search window: search, fill the result list and draw it.
void BM_SearchWindow(benchmark::State& state)
{
    static Book book;
    if (book.table.rowCount() == 0)
        book.table = benchLedger(kBookings);
    WidgetPrompts prompts;
    QTemporaryDir dir;
    SearchWindow window(book, prompts, {dir.filePath(QStringLiteral("zw.cfg")), QStringLiteral("bench"), {}});
    window.show();
    window.edFind->setText(QStringLiteral("büro"));
    for (auto _ : state) {
        window.onStartSearch();
        window.repaint();
    }
    state.counters["found"] = double(window.resultCount());
}
BENCHMARK(BM_SearchWindow)->Unit(benchmark::kMillisecond);

struct Receipts
{
    QTemporaryDir dir;
    QString photo = dir.filePath(QStringLiteral("foto.jpg"));
    QString pdf = dir.filePath(QStringLiteral("rechnung.pdf"));

    Receipts()
    {
        // 12 megapixels of a phone photo with some detail for the encoder.
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor(240, 235, 220));
        g.setColorAt(1, QColor(90, 80, 70));
        p.fillRect(image.rect(), g);
        p.setFont(QFont(QStringLiteral("Arial"), 60));
        for (int y = 100; y < 3000; y += 120)
            p.drawText(100, y, QStringLiteral("Tankstelle Müller  Super E10  48,17 EUR  19 % MwSt 7,69"));
        p.end();
        image.save(photo, "JPG", 90);

        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter pp(&writer);
        pp.setFont(QFont(QStringLiteral("Arial"), 11));
        for (int i = 0; i < 40; ++i)
            pp.drawText(200, 400 + i * 250, QStringLiteral("Pos. %1  Druckerpapier A4, 500 Blatt  4,99 EUR").arg(i + 1));
    }
};

Receipts& receipts()
{
    static Receipts r;
    return r;
}

// Loading the file and scaling it for "Ganze Seite" in a box of 600 x 450.
void BM_Preview(benchmark::State& state, bool pdf)
{
    const QString file = pdf ? receipts().pdf : receipts().photo;
    for (auto _ : state) {
        const preview::Picture picture = preview::load(file);
        const preview::Zoom zoom = preview::zoomFor(preview::kWholePage, picture.image.size(), {600, 450});
        benchmark::DoNotOptimize(preview::scaled(picture.image, zoom.size));
    }
}
BENCHMARK_CAPTURE(BM_Preview, jpeg_12_megapixel, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Preview, pdf_page, true)->Unit(benchmark::kMillisecond);

// Another zoom of the loaded photo: scaling only.
void BM_Zoom(benchmark::State& state, const char* zoomText)
{
    const QImage source = preview::load(receipts().photo).image;
    for (auto _ : state) {
        const preview::Zoom zoom = preview::zoomFor(QString::fromUtf8(zoomText), source.size(), {600, 450});
        benchmark::DoNotOptimize(preview::scaled(source, zoom.size));
    }
}
BENCHMARK_CAPTURE(BM_Zoom, whole_page, "Ganze Seite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zoom, percent_50, "50%")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
