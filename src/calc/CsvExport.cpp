// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvExport.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/SafeSave.h"

#include <vector>

namespace csvexport {

namespace {

// Scans for the separator, a double quote, LF or CR. Without any of them the text goes straight
// into Windows-1252. With one, it is wrapped in quotes and its quotes are doubled, so with ';' the
// value a"b;c becomes "a""b;c";. The separator is always appended, so every line ends with one
// before its LF.
void appendValue(QByteArray& out, QByteArrayView utf8, char separator)
{
    bool quote = false;
    for (char c : utf8) {
        if (c == separator || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        cp1252::appendFromUtf8(out, utf8);
    } else {
        out += '"';
        QByteArray doubled(utf8.data(), utf8.size());
        doubled.replace("\"", "\"\"");
        cp1252::appendFromUtf8(out, doubled);
        out += '"';
    }
    out += separator;
}

} // namespace

// Only a '/' counts as a folder, so a bare name such as "buch.csv" is refused.
QString checkFileName(const QString& fileName)
{
    if (fileName.isEmpty())
        return kNoFileName;
    if (!fileName.contains(QLatin1Char('/')))
        return kNoFolder;
    return {};
}

QString csvFileName(const QString& fileName)
{
    // A dot counts as an extension only when it comes after the last slash. "/a/b.tcsv" gives
    // "/a/b.csv", but "/a.d/b" gives "/a.d/b.csv".
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash ? fileName.left(dot) : fileName;
    return base + QStringLiteral(".csv");
}

QByteArray csvText(const TcsvList& table, const SortedBookingList& list, char separator)
{
    QByteArray out;
    std::vector<TcsvList::FieldRef> refs;
    // Header names and field refs are collected in the same order, so each data column lines up
    // with its heading.
    for (const TCSVFieldDef& def : table.FieldDefs) {
        appendValue(out, def.Name.toUtf8(), separator);
        refs.push_back(table.fieldRef(def.Name));
    }
    out += '\n';
    for (int gridRow = 0; gridRow < list.count(); ++gridRow) {
        // Grid positions are mapped to table rows, so the file follows the grid's order rather
        // than the table's.
        const QByteArray& line = table.Rows.at(list.rowOfGridRow(gridRow));
        for (const TcsvList::FieldRef& ref : refs)
            appendValue(out, table.lineValueView(ref, line), separator);
        out += '\n';
    }
    return out;
}

ExportResult exportBookings(const TcsvList& table, const SortedBookingList& list, const QString& fileName,
                            char separator)
{
    ExportResult result;
    result.fileName = csvFileName(fileName);
    result.count = list.count();
    const QByteArray text = csvText(table, list, separator);

    // An empty reply means the file was written. Otherwise it holds the reason, which goes into
    // the FileError text.
    const QString why = saveFileSafely(result.fileName, text);
    if (!why.isEmpty())
        throw FileError(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(result.fileName, why));
    result.message = QStringLiteral("Es wurden %1 Buchungen nach %2 exportiert.").arg(result.count).arg(result.fileName);
    return result;
}

} // namespace csvexport
