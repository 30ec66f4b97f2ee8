// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ledger/Ledger.h"
#include "tablefile/qm_csv.h"

#include <QStringList>

// A ledger with the required fields and "Ein", one booking per entry; an entry reads
// "Field=value|Field=value" and leaves every other field empty.
inline TcsvList textLedger(const QStringList& bookings)
{
    TcsvList t;
    ledger::newLedger(t);
    t.AddFieldDef(QStringLiteral("Feldname\bEin\x01Nr\b17"));
    for (const QString& b : bookings) {
        QString line;
        for (const QString& item : b.split(u'|', Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(u'=');
            t.AppendValue(line, item.left(eq), item.mid(eq + 1));
        }
        t.appendRow(line);
    }
    return t;
}
