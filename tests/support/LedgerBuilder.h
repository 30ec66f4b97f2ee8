// SPDX-License-Identifier: GPL-3.0-or-later
// Small ledgers for the calculation tests, built field by field.
#pragma once

#include "core/model/LedgerFile.h"
#include "core/storage/TableFile.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <initializer_list>

using Fields = std::initializer_list<QPair<QString, QString>>;

inline void addBooking(TableFile& table, Fields fields)
{
    QString line;
    for (const auto& [name, value] : fields)
        table.appendValue(line, name, value);
    table.appendRow(line);
}

inline TableFile ledgerOf(std::initializer_list<Fields> bookings)
{
    TableFile table;
    ledger::newLedger(table);
    for (const Fields& b : bookings)
        addBooking(table, b);
    return table;
}

// A ledger that also defines the income field "Ein", as older ledgers may.
inline TableFile ledgerWithEinOf(std::initializer_list<Fields> bookings)
{
    TableFile table;
    table.newTable(ledger::requiredFieldList() + QChar(1) + QStringLiteral("Ein"));
    for (const Fields& b : bookings)
        addBooking(table, b);
    return table;
}

// The parts list of a split booking: each part's eight cells joined by 0x05, parts by 0x06.
inline QString partsOf(std::initializer_list<QStringList> parts)
{
    QStringList joined;
    for (const QStringList& p : parts)
        joined << p.join(QChar(5));
    return joined.join(QChar(6));
}
