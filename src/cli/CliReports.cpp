// SPDX-License-Identifier: GPL-3.0-or-later
// zettelwerk-cli report, assets, evaluate and export: what the report page, the asset register,
// the evaluation page and the CSV export produce, printed as TAB-separated text. The ledger is never written.
#include "Cli.h"

#include "core/accounting/AssetRegister.h"
#include "core/accounting/RunningBalance.h"
#include "core/accounting/TotalsTexts.h"
#include "core/accounting/CsvExport.h"
#include "core/accounting/CategoryEvaluation.h"
#include "core/model/Booking.h"
#include "core/model/Periods.h"
#include "core/accounting/EuerReport.h"
#include "core/model/SortedBookingList.h"
#include "core/model/Categories.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/storage/AppPaths.h"
#include "core/storage/TableFile.h"

#include <QDir>

namespace cli {
namespace {

const char kReportUsage[] =
    "Aufruf: zettelwerk-cli report BUCHDATEI [--year JJJJ] [--afa-all-years] [--monthly] [--small-business]\n"
    "        [--today TT.MM.JJJJ]\n"
    "  --afa-all-years  AfA und Sammelposten früherer Jahre einbeziehen\n"
    "  --monthly        AfA auch für Anschaffungen vor 2004 monatsgenau (Vorgabe: für sie die Halbjahresregel)\n"
    "  --small-business Kleinunternehmer (§ 19 UStG): Einnahmen ohne gewählte Position auf deren Zeile\n";
const char kEvaluateUsage[] =
    "Aufruf: zettelwerk-cli evaluate BUCHDATEI [--preset TEXT | --from TT.MM.JJJJ --to TT.MM.JJJJ]\n"
    "        [--categories TEXT] [--select KAT,KAT,...] [--gross] [--tsv] [--today TT.MM.JJJJ]\n";
const char kAssetsUsage[] =
    "Aufruf: zettelwerk-cli assets BUCHDATEI [--year JJJJ] [--monthly] [--today TT.MM.JJJJ]\n"
    "  --monthly  AfA auch für Anschaffungen vor 2004 monatsgenau (Vorgabe: für sie die Halbjahresregel)\n";
const char kExportUsage[] = "Aufruf: zettelwerk-cli export BUCHDATEI DATEI [--semicolon] [--today TT.MM.JJJJ]\n";

int usageWith(const char* text, const QString& problem = QString())
{
    return usage(problem + QString::fromUtf8(text));
}

// The method of the depreciation: by default the rule of the year of acquisition (the half-year
// rule before 2004), with --monthly by months for those older acquisitions too. "--half-year"
// names the default and is still accepted.
const QStringList kMethodFlags{QStringLiteral("--half-year"), QStringLiteral("--monthly")};

bool methodOf(const Options& opt, assets::Method& method, QString& problem)
{
    if (opt.has(kMethodFlags[0]) && opt.has(kMethodFlags[1])) {
        problem = QStringLiteral("--half-year und --monthly schließen einander aus\n");
        return false;
    }
    method = opt.has(kMethodFlags[1]) ? assets::Method::Monthly : assets::Method::HalfYear;
    return true;
}

void printLine(const QStringList& cells)
{
    QStringList escaped;
    escaped.reserve(cells.size());
    for (const QString& c : cells)
        escaped << escape(c);
    out() << escaped.join(QLatin1Char('\t')) << '\n';
}

// The category list as the program has it after start-up and Open: the user's list from the
// data folder (seeded from the templates), merged with the ledger's categories.
bool loadUserCategories(CategoryList& list, const TableFile& table)
{
    const AppPaths paths = AppPaths::compute(Environment::fromSystem());
    try {
        QDir().mkpath(paths.dataDir);
        categories::loadCategories(list, paths.dataDir, paths.programDir, paths.workingDir);
    } catch (const ZwError& e) {
        fail(e.text());
        return false;
    }
    categories::mergeFromBookings(list, table);
    return true;
}

// An amount of the evaluation for a reader ("1.010,00") or, with --tsv, for programs ("1010,00").
QString amountText(const QString& stored, bool tsv)
{
    long double v = 0;
    if (!num::tryStrToFloat(stored, v))
        return stored;
    return tsv ? num::formatFixed(v) : num::formatNumber(v);
}

// What the evaluation page shows, without the chart: the title, the sum per category and in
// all, and the bookings that count. With --tsv the sum and the period are lines of name, TAB,
// value, and amounts have no thousands points.
void printEvaluation(const evaluation::Result& r, bool tsv)
{
    // The chart's title names what and when; its sum follows below the categories.
    const QString title = r.view.title;
    const qsizetype sumAt = title.lastIndexOf(QStringLiteral(" Summe: "));
    const QString heading = sumAt < 0 ? title : title.left(sumAt);
    if (!tsv && !heading.isEmpty())
        out() << escape(heading) << "\n\n";
    printLine({QStringLiteral("Kategorie"), QStringLiteral("Betrag")});
    for (const evaluation::CategoryEntry& e : r.view.entries)
        if (e.ticked)
            printLine({e.name, amountText(e.sum, tsv)});
    if (tsv) {
        out() << '\n';
        printLine({QStringLiteral("Summe"), r.stopped ? QString() : num::formatFixed(r.total)});
        printLine({QStringLiteral("Von"), r.first.isValid() ? dates::format(r.first) : QString()});
        printLine({QStringLiteral("Bis"), r.last.isValid() ? dates::format(r.last) : QString()});
    } else {
        out() << (r.stopped ? escape(r.view.sumLabel) : QStringLiteral("Summe: ") + euros(r.total)) << '\n';
    }
    out() << '\n';
    printLine({QStringLiteral("Beleg"), QStringLiteral("Datum"), QStringLiteral("Buchungstext"),
               QStringLiteral("Kategorie"), QStringLiteral("Summe")});
    for (qsizetype i = 0; i < r.rows.size(); ++i) {
        QStringList cells = r.rows.cells(i);
        if (tsv)
            cells[evaluation::ResultRows::Summe] = num::plainAmountText(cells[evaluation::ResultRows::Summe]);
        printLine(cells);
    }
    out().flush();
}

} // namespace

int report(const QStringList& args)
{
    Options opt;
    QString problem;
    QString year;
    assets::Method method;
    if (!parseOptions(args, {QStringLiteral("--year")},
                      kMethodFlags + QStringList{QStringLiteral("--afa-all-years"), QStringLiteral("--small-business")},
                      1, opt, problem)
        || !methodOf(opt, method, problem) || !yearOption(opt, year, problem))
        return usageWith(kReportUsage, problem);
    const bool allYears = opt.has(QStringLiteral("--afa-all-years"));
    TableFile table;
    if (!loadLedgerFile(opt.positional[0], table))
        return 1;
    report::ReportData data;
    QString error;
    try {
        const bool smallBusiness = opt.has(QStringLiteral("--small-business"));
        if (allYears)
            assets::showReportAllYears(data, table, year, opt.now.date(), method, smallBusiness);
        else
            report::showReport(data, table, year, opt.now.date(), method, smallBusiness);
    } catch (const ZwError& e) {
        error = e.text();
    }
    // A stopped report prints what the page would show.
    // With income: the income block above the expense lines, the result below them.
    if (!data.title.isEmpty() || !data.grid.isEmpty()) {
        out() << escape(data.title) << '\n';
        for (const QStringList& row : report::shownRows(data))
            printLine(row);
    }
    out().flush();
    if (!error.isEmpty())
        return fail(error);
    // As the report page says it; on standard error, so that the table stays as it was.
    const QString left = report::withoutFieldText(data);
    if (!left.isEmpty())
        fail(left);
    return 0;
}

int evaluate(const QStringList& args)
{
    Options opt;
    QString problem;
    const QStringList valueOptions{QStringLiteral("--preset"), QStringLiteral("--from"), QStringLiteral("--to"),
                                   QStringLiteral("--categories"), QStringLiteral("--select")};
    if (!parseOptions(args, valueOptions, {QStringLiteral("--gross"), QStringLiteral("--tsv")}, 1, opt, problem))
        return usageWith(kEvaluateUsage, problem);

    evaluation::Input in;
    in.now = opt.now;
    in.net = !opt.has(QStringLiteral("--gross"));
    // A date range is the free period; --preset "Zeitraum..." may name it as well.
    const QString freeRange = periods::evaluationPresets().last();
    const bool from = opt.has(QStringLiteral("--from")), to = opt.has(QStringLiteral("--to"));
    in.preset = opt.value(QStringLiteral("--preset"), from || to ? freeRange : in.preset);
    if (!periods::evaluationPresets().contains(in.preset))
        return usageWith(kEvaluateUsage, QStringLiteral("Unbekannter Zeitraum: %1\n").arg(in.preset));
    if (in.preset == freeRange && !(from && to))
        return usageWith(kEvaluateUsage, QStringLiteral("Ein freier Zeitraum braucht --from und --to.\n"));
    if (in.preset != freeRange && (from || to))
        return usageWith(
            kEvaluateUsage,
            QStringLiteral("--from und --to geben selbst den Zeitraum an, nicht zusammen mit --preset %1\n").arg(in.preset));
    if (from) {
        in.vonZeit = opt.value(QStringLiteral("--from"));
        in.bisZeit = opt.value(QStringLiteral("--to"));
        QDate first, last;
        if (!dates::tryParse(in.vonZeit, first))
            return usageWith(kEvaluateUsage, QStringLiteral("Ungültiges Datum für --from: %1\n").arg(in.vonZeit));
        if (!dates::tryParse(in.bisZeit, last))
            return usageWith(kEvaluateUsage, QStringLiteral("Ungültiges Datum für --to: %1\n").arg(in.bisZeit));
        if (last < first)
            return usageWith(kEvaluateUsage,
                             QStringLiteral("--to %1 liegt vor --from %2\n").arg(in.bisZeit, in.vonZeit));
    }
    const bool selection = opt.has(QStringLiteral("--select"));
    in.mode = opt.value(QStringLiteral("--categories"), selection ? evaluation::kSelection : evaluation::kAllMain);
    if (selection != (in.mode == evaluation::kSelection))
        return usageWith(kEvaluateUsage, QStringLiteral("--select gehört zu --categories Auswahl...\n"));

    TableFile table;
    if (!loadLedgerFile(opt.positional[0], table))
        return 1;
    CategoryList categories;
    if (!loadUserCategories(categories, table))
        return 1;
    if (!evaluation::modeChoices(categories).contains(in.mode))
        return usageWith(kEvaluateUsage, QStringLiteral("Unbekannte Kategorie: %1\n").arg(in.mode));

    evaluation::View view;
    if (in.mode == evaluation::kAllMain) {
        view.entries = evaluation::allMainEntries(categories);
    } else if (selection) {
        // The chooser returns its ticked categories in the order of the category list.
        const QStringList wanted = opt.value(QStringLiteral("--select")).split(QLatin1Char(','));
        QStringList chosen;
        for (const QString& c : categories.entries()) {
            if (wanted.contains(c))
                chosen << c;
        }
        view.entries = evaluation::entriesFor(chosen);
    } else {
        view.entries = evaluation::subcategoryEntries(categories, in.mode);
    }

    const evaluation::Result r = evaluation::run(table, in, view);
    printEvaluation(r, opt.has(QStringLiteral("--tsv")));
    if (r.stopped)
        return fail(r.error);
    return 0;
}

int assets(const QStringList& args)
{
    Options opt;
    QString problem;
    QString year;
    assets::Method method;
    if (!parseOptions(args, {QStringLiteral("--year")}, kMethodFlags, 1, opt, problem)
        || !methodOf(opt, method, problem) || !yearOption(opt, year, problem))
        return usageWith(kAssetsUsage, problem);
    TableFile table;
    if (!loadLedgerFile(opt.positional[0], table))
        return 1;
    assets::YearRegister reg;
    try {
        reg = assets::registerFor(table, year, opt.now.date(), method);
    } catch (const ZwError& e) {
        return fail(e.text());
    }
    printLine(assets::columnTitles());
    for (const assets::Row& row : reg.rows)
        printLine(row.cells);
    printLine(reg.total.cells);
    out().flush();
    return 0;
}

int exportCsv(const QStringList& args)
{
    Options opt;
    QString problem;
    if (!parseOptions(args, {}, {QStringLiteral("--semicolon")}, 2, opt, problem))
        return usageWith(kExportUsage, problem);
    const QString refused = csvexport::checkFileName(opt.positional[1]);
    if (!refused.isEmpty())
        return usageWith(kExportUsage, refused + QLatin1Char('\n'));
    // As any command line program: a name without a folder is in the current folder.
    const QString target = csvexport::inFolder(opt.positional[1], QDir::currentPath());

    TableFile table;
    if (!loadLedgerFile(opt.positional[0], table))
        return 1;
    // As right after start-up: listed by date, top-down, balances of the default period.
    SortedBookingList list;
    list.downSort = true;
    list.sortBy(table, fields::date);
    try {
        const BalanceTotals totals = computeRunningBalance(table, list, CalculationPeriod(), opt.now);
        const csvexport::ExportResult r = csvexport::exportBookings(
            table, list, target, opt.has(QStringLiteral("--semicolon")) ? ';' : '\t');
        out() << r.message << '\n';
        out().flush();
        // The bookings are all exported; the balance in Bestand leaves these out.
        const QString left = unreadableText(totals);
        if (!left.isEmpty())
            fail(left);
    } catch (const ZwError& e) {
        return fail(e.text());
    }
    return 0;
}

} // namespace cli
