// SPDX-License-Identifier: GPL-3.0-or-later
// zw-genledger N FILE [SEED]: writes a generated ledger of N bookings.
#include "LedgerGenerator.h"

#include "core/base/Errors.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool okN = false;
    bool okSeed = true;
    const int n = args.size() >= 3 ? args.at(1).toInt(&okN) : 0;
    const quint32 seed = args.size() == 4 ? args.at(3).toUInt(&okSeed) : 1;
    if (args.size() < 3 || args.size() > 4 || !okN || n < 0 || !okSeed) {
        std::fputs("Aufruf: zw-genledger ANZAHL DATEI [STARTWERT]\n", stderr);
        return 2;
    }
    try {
        generateLedger(args.at(2), n, seed);
    } catch (const ZwError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
