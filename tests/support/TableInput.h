// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Cp1252.h"
#include "core/base/Errors.h"
#include "core/storage/TableFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <vector>

// The lines of a file split the plain way, at LF, CRLF or a lone CR, without chunks: what the
// reader must yield however its reads cut the file.
inline QList<QByteArray> plainLines(const QByteArray& input)
{
    QList<QByteArray> lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i] != '\n' && input[i] != '\r')
            continue;
        lines.append(input.mid(begin, i - begin));
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    if (begin < input.size())
        lines.append(input.mid(begin));
    return lines;
}

// A loaded table holds the input's lines after the first data marker as its rows, the lines
// before it as its header (plus required definitions), and the stamp of exactly these bytes
// (the hash is taken only where the stamp's time cannot tell a change).
inline bool loadedAsSplit(const TableFile& t, const QByteArray& input)
{
    const QList<QByteArray> lines = plainLines(input);
    const qsizetype marker = lines.indexOf(QByteArray(TableFile::kDataMarker));
    if (marker < 0 || t.rows.size() != lines.size() - marker - 1 || t.headerLines.size() < marker)
        return false;
    for (qsizetype i = 0; i < t.rows.size(); ++i)
        if (t.rows[i] != cp1252::toUtf8(lines[marker + 1 + i]))
            return false;
    return t.headerLines.first() == cp1252::toUnicode(lines.first())
           && t.fileStamp().size == input.size()
           && (t.fileStamp().hash.isEmpty()
               || t.fileStamp().hash == QCryptographicHash::hash(input, QCryptographicHash::Md5));
}

// Runs one input through the table reader and the record-line access, as the fuzzer and the
// corpus test do. fileName is a scratch file the input is written to. Returns false when the
// input broke a promise of the reader (a table that holds other lines than the file, or one
// that does not survive save and load).
inline bool runTableInput(const QByteArray& input, const QString& fileName, const QString& copyName)
{
    {
        QFile f(fileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(input) != input.size())
            return true; // nothing to test without the file
    }
    TableFile t;
    try {
        if (!t.loadFromFile(fileName, QStringLiteral("Beleg\x01" "Datum\x01" "ID")))
            return true;
    } catch (const FileError&) {
        return true;
    }
    if (!loadedAsSplit(t, input))
        return false;
    const QString names = t.fieldNameList();
    QStringList fields = names.isEmpty() ? QStringList() : names.split(QChar(0x01));
    // A ledger has sixteen fields; a header of a thousand empty definition lines would make every
    // input cost seconds below (rows times fields times the lookup of a field) and find nothing new.
    if (fields.size() > 40)
        fields.resize(40);
    // The one-pass lookup of several fields finds what the single lookups find, and a value
    // set through the fast path (in place when its length stays) reads back.
    std::vector<TableFile::FieldRef> refs;
    for (const QString& f : fields)
        refs.push_back(t.fieldRef(f));
    std::vector<QByteArrayView> views(refs.size());
    for (int row = 0; row < t.rowCount(); ++row) {
        t.lineValueViews(t.rows.at(row), refs.data(), int(refs.size()), views.data());
        for (size_t i = 0; i < refs.size(); ++i)
            if (views[i] != t.valueView(refs[i], row))
                return false;
    }
    for (int row = 0; row < t.rowCount() && row < 8; ++row) {
        for (const TableFile::FieldRef& ref : refs) {
            if (!ref.isValid())
                continue; // a definition without a number has no values to set
            const QByteArray old = t.valueView(ref, row).toByteArray();
            try {
                for (const QByteArray& v : {QByteArray(old.size(), 'y'), old + "z", old}) {
                    t.setValueUtf8(ref, v, row);
                    if (t.valueView(ref, row) != v)
                        return false;
                }
            } catch (const ZwError&) {
                // the old value may hold the value separator: refused
            }
        }
    }
    // Every value of every row, and a change of each field in the first rows.
    for (int row = 0; row < t.rowCount(); ++row) {
        for (const QString& f : fields) {
            const QString v = t.value(f, row);
            if (row < 8) {
                try {
                    t.setValue(f, v + QStringLiteral("x"), row);
                    QString line = t.rowText(row);
                    t.setLineValue(line, f, v);
                    t.appendValue(line, f, v);
                } catch (const ZwError&) {
                    // a value read from the row may hold the value separator: refused
                }
            }
        }
    }
    // What loaded, saves and loads back the same.
    try {
        t.saveToFile(copyName);
        TableFile back;
        if (!back.loadFromFile(copyName))
            return false;
        return back.headerLines == t.headerLines && back.rows == t.rows;
    } catch (const FileError&) {
        return true;
    }
}
