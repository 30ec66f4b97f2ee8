// SPDX-License-Identifier: GPL-3.0-or-later
// zettelwerk-cli print: the booking list or the EÜR list as a PDF file, drawn by the same layouts
// as the print preview. The ledger is never written.
#include "Cli.h"

#include "core/accounting/RunningBalance.h"
#include "core/accounting/TotalsTexts.h"
#include "core/accounting/EuerReport.h"
#include "core/model/Booking.h"
#include "core/model/SortedBookingList.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "print/PageRender.h"
#include "print/BookingListLayout.h"
#include "print/EuerListLayout.h"
#include "core/storage/TableFile.h"

#include <memory>

namespace cli {
namespace {

const char kPrintUsage[] =
    "Aufruf: zettelwerk-cli print BUCHDATEI --list bookings|euer --out DATEI.pdf\n"
    "        [--from TT.MM.JJJJ --to TT.MM.JJJJ] [--year JJJJ] [--today TT.MM.JJJJ] [--small-business]\n"
    "  --small-business  Kleinunternehmer (§ 19 UStG): in der EÜR-Liste Einnahmen ohne gewählte Position\n"
    "                    auf deren Zeile\n";

int usageWith(const QString& problem = QString())
{
    return usage(problem + QString::fromUtf8(kPrintUsage));
}

int failWith(const QString& message)
{
    err() << message << '\n';
    err().flush();
    return 1;
}

} // namespace

// Parses one positional argument, the ledger file, then checks the options before the ledger is
// loaded, so a wrong call never reads the file.
int print(const QStringList& args)
{
    Options opt;
    QString problem;
    // These options take a value; --small-business is the only flag accepted here.
    const QStringList valueOptions{QStringLiteral("--list"), QStringLiteral("--out"), QStringLiteral("--from"),
                                   QStringLiteral("--to"), QStringLiteral("--year")};
    if (!parseOptions(args, valueOptions, {QStringLiteral("--small-business")}, 1, opt, problem))
        return usageWith(problem);
    const QString kind = opt.value(QStringLiteral("--list"));
    const QString target = opt.value(QStringLiteral("--out"));
    // Any value of --list other than exactly "bookings" or "euer" is refused with the usage text.
    if (kind != u"bookings" && kind != u"euer")
        return usageWith(QStringLiteral("--list bookings oder --list euer fehlt.\n"));
    if (target.isEmpty())
        return usageWith(QStringLiteral("--out DATEI fehlt.\n"));
    // Either date option switches to a free range, which needs both and only fits the booking
    // list: "--list euer --from 01.01.2024 --to 31.03.2024" is refused.
    const bool range = opt.has(QStringLiteral("--from")) || opt.has(QStringLiteral("--to"));
    if (range && (kind != u"bookings" || !opt.has(QStringLiteral("--from")) || !opt.has(QStringLiteral("--to"))))
        return usageWith(QStringLiteral("--from und --to gehören zusammen zu --list bookings.\n"));
    const QString yearText = opt.value(QStringLiteral("--year"));
    // Without --year the year comes from opt.now; "2024" passes, while "0", "10000" and "abc" are
    // refused.
    int year = opt.now.date().year();
    if (!yearText.isEmpty()) {
        bool ok = false;
        year = yearText.toInt(&ok);
        if (!ok || year < 1 || year > 9999)
            return usageWith(QStringLiteral("Ungültiges Jahr: %1\n").arg(yearText));
    }

    TableFile table;
    if (!loadLedgerFile(opt.positional[0], table))
        return 1;

    // As the program has it after start-up: listed by date, top-down, with the balances of the
    // default period in Bestand.
    SortedBookingList list;
    BalanceTotals totals;
    report::ReportData data;
    std::unique_ptr<PrintLayout> layout;
    try {
        if (kind == u"bookings") {
            // Without --from and --to the booking list covers the whole chosen year, e.g. --year
            // 2023 gives 01.01.2023 to 31.12.2023; with them, --year does not change these dates.
            QDate from(year, 1, 1);
            QDate to(year, 12, 31);
            if (range) {
                from = dates::parse(opt.value(QStringLiteral("--from")));
                to = dates::parse(opt.value(QStringLiteral("--to")));
            }
            // The list is sorted before the running balance is computed over it.
            list.sortBy(table, fields::date);
            totals = computeRunningBalance(table, list, CalculationPeriod(), opt.now);
            layout = std::make_unique<BookingListLayout>(table, list, from, to, opt.now);
        } else {
            // The EÜR path is given the raw --year text, possibly empty, not the checked number.
            report::showReport(data, table, yearText, opt.now.date(), assets::kDefaultMethod,
                               opt.has(QStringLiteral("--small-business")));
            layout = std::make_unique<EuerListLayout>(report::shownRows(data), yearText, opt.now, data.withIncome);
        }
        // An empty result from renderPdf is written as an empty file rather than treated as an
        // error.
        const std::optional<QByteArray> pdf = renderPdf(*layout, layout->documentName());
        writePdfFile(target, pdf.value_or(QByteArray()));
    } catch (const ZwError& e) {
        return failWith(e.text());
    }
    // The page count is read from the layout after rendering.
    const int pages = layout->pageCount();
    out() << (pages == 1 ? QStringLiteral("1 Seite: %1").arg(target)
                         : QStringLiteral("%1 Seiten: %2").arg(pages).arg(target))
          << '\n';
    out().flush();
    // The balances printed leave these bookings out.
    const QString left = unreadableText(totals);
    if (!left.isEmpty())
        cli::fail(left);
    return 0;
}

} // namespace cli
