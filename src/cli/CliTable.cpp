// SPDX-License-Identifier: GPL-3.0-or-later
// zettelwerk-cli table: looks into any table file and changes single values.
#include "Cli.h"

#include "core/storage/LedgerLock.h"
#include "core/base/Cp1252.h"
#include "core/base/Errors.h"
#include "core/storage/SafeFileWriter.h"
#include "core/storage/TableFile.h"

#include <QFileInfo>

namespace cli {
namespace {

const char kTableUsage[] = "Aufruf: zettelwerk-cli table fields DATEI\n"
                           "       zettelwerk-cli table dump DATEI\n"
                           "       zettelwerk-cli table get DATEI FELD ZEILE\n"
                           "       zettelwerk-cli table set DATEI FELD ZEILE WERT\n"
                           "       zettelwerk-cli table resave DATEI ZIEL [--require NAME,NAME,...]\n"
                           "Zeilen zählen ab 0.\n";

int tableUsage()
{
    return usage(QString::fromUtf8(kTableUsage));
}

int fail(const QString& message)
{
    err() << message << '\n';
    err().flush();
    return 1;
}

// Loads without required fields unless given; prints the problem and returns false.
bool loadTable(const QString& fileName, TableFile& table, const QString& required = QString())
{
    if (!QFileInfo::exists(fileName)) {
        fail(QStringLiteral("Datei nicht gefunden: %1").arg(fileName));
        return false;
    }
    try {
        if (!table.loadFromFile(fileName, required)) {
            fail(wrongFormatText(fileName, QStringLiteral("Tabellendatei")));
            return false;
        }
    } catch (const ZwError& e) {
        fail(e.text());
        return false;
    }
    return true;
}

bool parseRow(const QString& text, int& row)
{
    bool ok = false;
    row = text.toInt(&ok);
    return ok && row >= 0 && !text.startsWith(QLatin1Char('+'));
}

QStringList fieldNames(const TableFile& table)
{
    const QString list = table.fieldNameList();
    return list.isEmpty() ? QStringList() : list.split(QChar(0x01));
}

int fields(const TableFile& table)
{
    for (const QString& name : fieldNames(table))
        out() << escape(table.fieldNumber(name)) << '\t' << escape(name) << '\n';
    out().flush();
    return 0;
}

int dump(const TableFile& table)
{
    const QStringList names = fieldNames(table);
    QStringList header;
    std::vector<TableFile::FieldRef> refs;
    for (const QString& name : names) {
        header << escape(name);
        refs.push_back(table.fieldRef(name));
    }
    out() << header.join(QLatin1Char('\t')) << '\n';
    for (int row = 0; row < table.rowCount(); ++row) {
        for (std::size_t i = 0; i < refs.size(); ++i) {
            if (i)
                out() << '\t';
            out() << escape(QString::fromUtf8(table.valueView(refs[i], row)));
        }
        out() << '\n';
    }
    out().flush();
    return 0;
}

// Checks the field and row that get and set address. setValue on a row outside the table
// would write past its end, and a value of an undefined field is silently dropped.
bool checkCell(const TableFile& table, const QString& field, int row)
{
    if (table.fieldNumber(field).isEmpty()) {
        fail(QStringLiteral("Das Feld \"%1\" gibt es in der Datei nicht.").arg(field));
        return false;
    }
    if (row >= table.rowCount()) {
        fail(QStringLiteral("Die Zeile %1 gibt es nicht; die Datei hat %2 Zeilen.").arg(row).arg(table.rowCount()));
        return false;
    }
    return true;
}

// A window or another run that has the file open would overwrite this change with its next
// save, or lose its own: refuse at once instead of waiting.
bool lockFile(LedgerLock& lock, const QString& fileName)
{
    switch (lock.tryLock(fileName)) {
    case LedgerLock::Result::Locked:
        removeStaleTemporaries(fileName);
        return true;
    case LedgerLock::Result::HeldByOther:
        fail(QStringLiteral("Die Datei \"%1\" ist in einem Zettelwerk-Fenster oder einem anderen Aufruf geöffnet "
                            "und wird nicht geändert. Ist das nicht der Fall, so ist die Sperrdatei \"%2\" übrig "
                            "geblieben; löschen Sie sie, wenn kein Zettelwerk läuft.")
                 .arg(fileName, LedgerLock::lockFileName(fileName)));
        return false;
    case LedgerLock::Result::NotPossible:
        // Unlocked, a window could open the file for writing while this writes it.
        fail(QStringLiteral("Die Sperrdatei \"%1\" kann nicht angelegt werden: %2. Die Datei \"%3\" wird nicht "
                            "geändert.")
                 .arg(LedgerLock::lockFileName(fileName), lock.failure(), fileName));
        return false;
    }
    return false;
}

int save(const TableFile& table, const QString& fileName)
{
    try {
        table.saveToFile(fileName);
    } catch (const ZwError& e) {
        return fail(e.text());
    }
    return 0;
}

} // namespace

int table(const QStringList& args)
{
    if (args.size() < 2)
        return tableUsage();
    const QString& command = args.at(0);
    const QString& file = args.at(1);
    TableFile t;
    if ((command == u"fields" || command == u"dump") && args.size() == 2) {
        if (!loadTable(file, t))
            return 1;
        return command == u"fields" ? fields(t) : dump(t);
    }
    if (command == u"get" || command == u"set") {
        int row = 0;
        if (args.size() != (command == u"get" ? 4 : 5) || !parseRow(args.at(3), row))
            return tableUsage();
        LedgerLock lock;
        if (command == u"set" && !lockFile(lock, file))
            return 1;
        if (!loadTable(file, t) || !checkCell(t, args.at(2), row))
            return 1;
        if (command == u"get") {
            out() << t.value(args.at(2), row) << '\n';
            out().flush();
            return 0;
        }
        // The file holds Windows-1252: any other character would be written as "?".
        const QStringList unstorable = cp1252::unencodableCharacters(args.at(4));
        if (!unstorable.isEmpty()) {
            err() << cp1252::unencodableMessage(unstorable) << QStringLiteral(" Die Datei wurde nicht geändert.")
                  << '\n';
            err().flush();
            return 2;
        }
        try {
            t.setValue(args.at(2), args.at(4), row);
        } catch (const ZwError& e) {
            // A line break or separator in the value: a wrong argument, nothing is written.
            err() << e.text() << '\n';
            err().flush();
            return 2;
        }
        return save(t, file);
    }
    if (command == u"resave") {
        QString required;
        if (args.size() == 5 && args.at(3) == u"--require")
            required = args.at(4).split(QLatin1Char(','), Qt::SkipEmptyParts).join(QChar(0x01));
        else if (args.size() != 3)
            return tableUsage();
        LedgerLock lock;
        if (!lockFile(lock, args.at(2)))
            return 1;
        if (!loadTable(file, t, required))
            return 1;
        return save(t, args.at(2));
    }
    return tableUsage();
}

} // namespace cli
