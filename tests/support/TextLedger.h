// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/LedgerFile.h"
#include "core/storage/TableFile.h"

#include <QStringList>

// A ledger with the required fields and "Ein", one booking per entry; an entry reads
// "Field=value|Field=value" and leaves every other field empty.
inline TableFile textLedger(const QStringList& bookings)
{
    TableFile t;
    ledger::newLedger(t);
    t.requireField(QStringLiteral("Ein")); // number 17, with its header line, so that it saves
    for (const QString& b : bookings) {
        QString line;
        for (const QString& item : b.split(u'|', Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(u'=');
            t.appendValue(line, item.left(eq), item.mid(eq + 1));
        }
        t.appendRow(line);
    }
    return t;
}
