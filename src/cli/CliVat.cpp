// SPDX-License-Identifier: GPL-3.0-or-later
// zettelwerk-cli vat: the figures of the advance VAT return for a month, a quarter or a year,
// one per line ("Kz 81: 1000"), as the window "Umsatzsteuer" shows them. The ledger is never written.
#include "Cli.h"

#include "core/accounting/VatReturn.h"
#include "core/base/Errors.h"
#include "core/storage/TableFile.h"

namespace cli {
namespace {

const char kVatUsage[] =
    "Aufruf: zettelwerk-cli vat BUCHDATEI --month JJJJ-MM | --quarter JJJJ-QN | --year JJJJ [--small-business]\n"
    "  --small-business  Kleinunternehmer (§ 19 UStG): keine Umsatzsteuer\n";

} // namespace

int vat(const QStringList& args)
{
    Options opt;
    QString problem;
    const QStringList periodOptions{QStringLiteral("--month"), QStringLiteral("--quarter"), QStringLiteral("--year")};
    if (!parseOptions(args, periodOptions, {QStringLiteral("--small-business")}, 1, opt, problem))
        return usage(problem + QString::fromUtf8(kVatUsage));
    int given = 0;
    for (const QString& o : periodOptions)
        given += opt.has(o) ? 1 : 0;
    if (given != 1)
        return usage(QStringLiteral("Genau einer von --month, --quarter und --year gehört dazu\n")
                     + QString::fromUtf8(kVatUsage));
    std::optional<vat::Period> period;
    QString text;
    if (opt.has(periodOptions[0]))
        period = vat::monthOf(text = opt.value(periodOptions[0]));
    else if (opt.has(periodOptions[1]))
        period = vat::quarterOf(text = opt.value(periodOptions[1]));
    else
        period = vat::yearOf(text = opt.value(periodOptions[2]));
    if (!period)
        return usage(QStringLiteral("Ungültiger Zeitraum: %1\n").arg(text) + QString::fromUtf8(kVatUsage));

    // A period is a small part of the ledger: only its bookings are kept in memory, with their
    // rows in the file for the messages.
    TableFile table;
    std::vector<int> fileRows;
    if (!loadLedgerFile(opt.positional[0], table, true, vat::rowsFor(*period, &fileRows)))
        return 1;
    vat::Figures figures;
    try {
        figures = vat::compute(table, *period, opt.has(QStringLiteral("--small-business")), &fileRows);
    } catch (const ZwError& e) {
        return fail(e.text());
    }
    for (const vat::Line& l : vat::lines(figures))
        out() << (l.label.isEmpty() ? l.value : l.label + QStringLiteral(": ") + l.value) << '\n';
    out().flush();
    const QString left = vat::unreadableText(figures);
    if (!left.isEmpty()) {
        err() << left << '\n';
        err().flush();
    }
    return 0;
}

} // namespace cli
