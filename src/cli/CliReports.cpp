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
    "Aufruf: zettelwerk-cli evaluate BUCHDATEI [--preset TEXT] [--from TT.MM.JJJJ --to TT.MM.JJJJ]\n"
    "        [--categories TEXT] [--select KAT,KAT,...] [--gross] [--today TT.MM.JJJJ]\n";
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

void printEvaluation(const evaluation::Result& r)
{
    printLine({QStringLiteral("Aktiv"), QStringLiteral("Kategorie"), QStringLiteral("Betrag")});
    for (const evaluation::CategoryEntry& e : r.view.entries)
        printLine({e.ticked ? QStringLiteral("1") : QStringLiteral("0"), e.name, e.sum});
    out() << '\n';
    printLine({QStringLiteral("lbAuswertungSumme"), r.view.sumLabel});
    printLine({QStringLiteral("title"), r.view.title});
    out() << '\n';
    for (const evaluation::Bar& b : r.view.bars)
        printLine({QStringLiteral("bar"), b.label, QString::number(b.height), b.colourName});
    out() << '\n';
    printLine({QStringLiteral("Beleg"), QStringLiteral("Datum"), QStringLiteral("Buchungstext"),
               QStringLiteral("Kategorie"), QStringLiteral("Summe")});
    for (qsizetype i = 0; i < r.rows.size(); ++i)
        printLine(r.rows.cells(i));
    out() << '\n';
    out().flush();
}

} // namespace

int report(const QStringList& args)
{
    Options opt;
    QString problem;
    assets::Method method;
    if (!parseOptions(args, {QStringLiteral("--year")},
                      kMethodFlags + QStringList{QStringLiteral("--afa-all-years"), QStringLiteral("--small-business")},
                      1, opt, problem)
        || !methodOf(opt, method, problem))
        return usageWith(kReportUsage, problem);
    const bool allYears = opt.has(QStringLiteral("--afa-all-years"));
    TableFile table;
    if (!loadLedgerFile(opt.positional[0], table))
        return 1;
    report::ReportData data;
    QString error;
    try {
        const QString year = opt.value(QStringLiteral("--year"));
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
    if (!parseOptions(args, valueOptions, {QStringLiteral("--gross")}, 1, opt, problem))
        return usageWith(kEvaluateUsage, problem);

    evaluation::Input in;
    in.now = opt.now;
    in.net = !opt.has(QStringLiteral("--gross"));
    in.preset = opt.value(QStringLiteral("--preset"), in.preset);
    if (!periods::evaluationPresets().contains(in.preset))
        return usageWith(kEvaluateUsage, QStringLiteral("Unbekannter Zeitraum: %1\n").arg(in.preset));
    const bool range = in.preset == periods::evaluationPresets().last();
    if (range != (opt.has(QStringLiteral("--from")) && opt.has(QStringLiteral("--to")))
        || (!range && (opt.has(QStringLiteral("--from")) || opt.has(QStringLiteral("--to")))))
        return usageWith(kEvaluateUsage, QStringLiteral("--from und --to gehören zu --preset Zeitraum...\n"));
    in.vonZeit = opt.value(QStringLiteral("--from"));
    in.bisZeit = opt.value(QStringLiteral("--to"));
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
    printEvaluation(r);
    if (r.stopped)
        return fail(r.error);
    return 0;
}

int assets(const QStringList& args)
{
    Options opt;
    QString problem;
    assets::Method method;
    if (!parseOptions(args, {QStringLiteral("--year")}, kMethodFlags, 1, opt, problem)
        || !methodOf(opt, method, problem))
        return usageWith(kAssetsUsage, problem);
    TableFile table;
    if (!loadLedgerFile(opt.positional[0], table))
        return 1;
    assets::YearRegister reg;
    try {
        reg = assets::registerFor(table, opt.value(QStringLiteral("--year")), opt.now.date(), method);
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
