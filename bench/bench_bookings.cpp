// SPDX-License-Identifier: GPL-3.0-or-later
// Entering bookings on a large ledger: storing one new booking (record line, save, list
// rebuild, computeRunningBalance) as the window does, through its ledger session with the undo
// step kept, deleting one, one key of the booking text with completion and one key of
// the main category.
#include "GuiBench.h"
#include "LedgerGenerator.h"
#include "commands/BookingCommands.h"
#include "commands/LedgerCommands.h"
#include "gui/dialogs/BookingDialog.h"
#include "core/model/LedgerFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kBookings = 100000;

struct LoadedBook
{
    QTemporaryDir dir;
    LedgerSession session;
    Book& book = session.book();
    bookings::Env env;

    explicit LoadedBook(int count = kBookings)
    {
        book.fileName = dir.filePath(QStringLiteral("bench.zwk"));
        book.dataDir = dir.path();
        generateLedger(book.fileName, count);
        ledger::loadLedger(book.table, book.fileName);
        ledger::scanIds(book.table, book.lastId, [](const QString&) {});
        book.sorted.sortBy(book.table, QStringLiteral("Datum"));
        env.now = QDateTime::currentDateTime();
        bookings::recalc(book, env.now);
        book.lastBookingDate = QDate(2026, 5, 1);
    }
};

LoadedBook& loaded(int count = kBookings)
{
    static std::map<int, std::unique_ptr<LoadedBook>> books;
    std::unique_ptr<LoadedBook>& b = books[count];
    if (!b)
        b = std::make_unique<LoadedBook>(count);
    return *b;
}

bookings::BookingInput newBill()
{
    bookings::BookingInput d;
    d.beleg = QStringLiteral("4711");
    d.datum = QDate(2026, 5, 1);
    d.buchungstext = QStringLiteral("Büromaterial");
    d.empfaenger = QStringLiteral("Müller");
    d.betrag = QStringLiteral("119");
    d.rate = QStringLiteral("19");
    d.netto = QStringLiteral("100,00");
    d.mwst = QStringLiteral("19,00");
    d.kategorie = QStringLiteral("Büro");
    return d;
}

// Storing one new booking, everything until the grid can show it: record line, save, list,
// computeRunningBalance. Argument: bookings in the ledger.
void BM_StoreNewBooking(benchmark::State& state)
{
    LoadedBook& b = loaded(int(state.range(0)));
    const bookings::BookingInput d = newBill();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.session.run(std::make_unique<commands::NewExpense>(d)));
}
BENCHMARK(BM_StoreNewBooking)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(kBookings)->Arg(1000000);

// Storing an edited booking: a booking of 2015 gets another amount and date.
void BM_StoreEditedBooking(benchmark::State& state)
{
    LoadedBook& b = loaded(int(state.range(0)));
    bookings::BookingInput d = newBill();
    const int row = b.book.table.rowCount() / 3;
    d.id = b.book.table.value(QStringLiteral("ID"), row);
    int k = 0;
    for (auto _ : state) {
        d.betrag = QString::number(100 + k);
        d.datum = QDate(2015, 3, 1 + k++ % 28);
        benchmark::DoNotOptimize(b.session.run(std::make_unique<commands::EditBooking>(row, d)));
    }
}
BENCHMARK(BM_StoreEditedBooking)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(kBookings)->Arg(1000000);

// The first key after the dialog opened also reads the booking texts.
void BM_CompletionFirstKey(benchmark::State& state)
{
    LoadedBook& b = loaded();
    for (auto _ : state) {
        bookings::BookingTextCompleter completer(b.book.table);
        benchmark::DoNotOptimize(completer.complete(QStringLiteral("Übernachtung in")));
    }
}
BENCHMARK(BM_CompletionFirstKey)->Unit(benchmark::kMillisecond);

// A text no booking starts with: the whole ledger is walked.
void BM_CompletionKey(benchmark::State& state)
{
    LoadedBook& b = loaded();
    bookings::BookingTextCompleter completer(b.book.table);
    completer.complete(QStringLiteral("xyz"));
    for (auto _ : state)
        benchmark::DoNotOptimize(completer.complete(QStringLiteral("Übernachtung in")));
}
BENCHMARK(BM_CompletionKey)->Unit(benchmark::kMillisecond);

// One key typed into the booking dialog's text: the key itself, the completion and the text
// replaced with its selection.
void BM_DialogKey(benchmark::State& state)
{
    LoadedBook& b = loaded();
    WidgetPrompts prompts;
    BookingDialog dlg(b.book, prompts);
    const auto type = [&](QChar c) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(c));
        QApplication::sendEvent(dlg.edBuchung, &press);
        QApplication::sendEvent(dlg.edBuchung, &release);
    };
    for (const QChar c : QStringLiteral("Zzz"))
        type(c);
    for (auto _ : state)
        type(QLatin1Char('q'));
}
BENCHMARK(BM_DialogKey)->Unit(benchmark::kMillisecond)->Iterations(50);

// One letter typed into the main category: the subcategory list follows each key.
void BM_CategoryKey(benchmark::State& state)
{
    LoadedBook& b = loaded();
    WidgetPrompts prompts;
    BookingDialog dlg(b.book, prompts);
    const auto type = [&](Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(dlg.cbKat->lineEdit(), &press);
        QApplication::sendEvent(dlg.cbKat->lineEdit(), &release);
    };
    type(Qt::Key_B, QStringLiteral("B"));
    for (auto _ : state) {
        type(Qt::Key_U, QStringLiteral("ü"));
        type(Qt::Key_Backspace, QString());
    }
}
BENCHMARK(BM_CategoryKey)->Unit(benchmark::kMillisecond)->Iterations(50);

// Deleting one booking: the list rebuilt, the ledger written, computeRunningBalance.
void BM_DeleteBooking(benchmark::State& state)
{
    LoadedBook& b = loaded(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(b.session.run(std::make_unique<commands::DeleteBooking>(0)));
}
BENCHMARK(BM_DeleteBooking)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(kBookings)->Arg(1000000);

} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
