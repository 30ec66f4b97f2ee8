// SPDX-License-Identifier: GPL-3.0-or-later
// zw-genledger [--bestand=ohne|veraltet] [--einnahmen] N FILE [SEED]: writes a generated ledger of
// N bookings; with --bestand=ohne its rows carry no Bestand, with --bestand=veraltet "0,00" in
// every row; with --einnahmen a third of the bookings are income.
#include "LedgerGenerator.h"

#include "core/base/Errors.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    GeneratedBalances balances = GeneratedBalances::Current;
    bool okBalances = true;
    bool withIncome = false;
    if (args.size() >= 2 && args.at(1) == QLatin1String("--einnahmen")) {
        args.removeAt(1);
        withIncome = true;
    }
    if (args.size() >= 2 && args.at(1).startsWith(QLatin1String("--bestand="))) {
        const QString kind = args.takeAt(1).mid(10);
        if (kind == QLatin1String("ohne"))
            balances = GeneratedBalances::Missing;
        else if (kind == QLatin1String("veraltet"))
            balances = GeneratedBalances::Stale;
        else if (kind != QLatin1String("aktuell"))
            okBalances = false;
    }
    if (args.size() >= 2 && args.at(1) == QLatin1String("--einnahmen")) {
        args.removeAt(1);
        withIncome = true;
    }
    bool okN = false;
    bool okSeed = true;
    const int n = args.size() >= 3 ? args.at(1).toInt(&okN) : 0;
    const quint32 seed = args.size() == 4 ? args.at(3).toUInt(&okSeed) : 1;
    if (args.size() < 3 || args.size() > 4 || !okN || n < 0 || !okSeed || !okBalances) {
        std::fputs("Aufruf: zw-genledger [--bestand=aktuell|ohne|veraltet] [--einnahmen] ANZAHL DATEI [STARTWERT]\n", stderr);
        return 2;
    }
    try {
        generateLedger(args.at(2), n, seed, balances, withIncome);
    } catch (const ZwError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
