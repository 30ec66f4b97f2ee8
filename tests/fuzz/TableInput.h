// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Errors.h"
#include "tablefile/qm_csv.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Runs one input through the table reader and the record-line access, as the fuzzer and the
// corpus test do. fileName is a scratch file the input is written to. Returns false when the
// input broke a promise of the reader (a loaded table that does not survive save and load).
inline bool runTableInput(const QByteArray& input, const QString& fileName, const QString& copyName)
{
    {
        QFile f(fileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(input) != input.size())
            return true; // nothing to test without the file
    }
    TcsvList t;
    try {
        if (!t.LoadFromFile(fileName, QStringLiteral("Beleg\x01" "Datum\x01" "ID")))
            return true;
    } catch (const FileError&) {
        return true;
    }
    // Every value of every row, and a change of each field in the first rows.
    const QString names = t.FieldNameList();
    const QStringList fields = names.isEmpty() ? QStringList() : names.split(QChar(0x01));
    for (int row = 0; row < t.rowCount(); ++row) {
        for (const QString& f : fields) {
            const QString v = t.GetValue(f, row);
            if (row < 8) {
                try {
                    t.SetValue(f, v + QStringLiteral("x"), row);
                    QString line = t.rowText(row);
                    t.SetLineValue(line, f, v);
                    t.AppendValue(line, f, v);
                } catch (const ZwError&) {
                    // a value read from the row may hold the value separator: refused
                }
            }
        }
    }
    // What loaded, saves and loads back the same.
    try {
        t.SaveToFile(copyName);
        TcsvList back;
        if (!back.LoadFromFile(copyName))
            return false;
        return back.HeaderLines == t.HeaderLines && back.Rows == t.Rows;
    } catch (const FileError&) {
        return true;
    }
}
