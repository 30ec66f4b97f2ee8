// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ScriptedPrompts.h"
#include "core/accounting/Book.h"
#include "commands/BookingCommands.h"
#include "core/model/LedgerFile.h"

#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

// A book on a temporary ledger file, with a scripted prompt.
struct DialogFixture
{
    using Fields = std::initializer_list<std::pair<const char*, QString>>;

    QTemporaryDir dir;
    Book book;
    ScriptedPrompts prompts;
    QDateTime now{QDate(2011, 12, 31), QTime(12, 0)};

    DialogFixture()
    {
        ledger::newLedger(book.table);
        book.fileName = dir.filePath(QStringLiteral("test.zwk"));
        book.dataDir = dir.path();
        book.lastBookingDate = QDate(2011, 5, 2);
    }
    int add(Fields fields)
    {
        QString line;
        for (const auto& [name, value] : fields)
            book.table.appendValue(line, QLatin1String(name), value);
        book.table.appendRow(line);
        return book.table.rowCount() - 1;
    }
    // The list and the balance as the main window has them after loading.
    void calc()
    {
        book.sorted.sortBy(book.table, QStringLiteral("Datum"));
        bookings::recalc(book, now);
    }
    QString value(const char* field, int row) const { return book.table.value(QLatin1String(field), row); }
};
