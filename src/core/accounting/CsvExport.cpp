// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/CsvExport.h"

#include "core/base/Cp1252.h"
#include "core/base/Errors.h"
#include "core/model/Booking.h"
#include "core/storage/SafeFileWriter.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace csvexport {

namespace {

// The control characters U+0000-U+001F and U+007F, one byte each in UTF-8, and the lead byte of
// U+0080-U+009F (0xC2 followed by 0x80-0x9F).
bool isControlByte(char c)
{
    return uchar(c) < 0x20 || uchar(c) == 0x7F;
}

bool isC1At(QByteArrayView utf8, qsizetype i)
{
    return uchar(utf8[i]) == 0xC2 && i + 1 < utf8.size() && uchar(utf8[i + 1]) >= 0x80 && uchar(utf8[i + 1]) <= 0x9F;
}

bool hasControl(QByteArrayView utf8)
{
    for (qsizetype i = 0; i < utf8.size(); ++i)
        if (isControlByte(utf8[i]) || isC1At(utf8, i))
            return true;
    return false;
}

// Every control character becomes one blank: tabs, DEL and the C1 range alike.
QByteArray withBlanksForControls(QByteArrayView utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (isControlByte(utf8[i])) {
            out += ' ';
        } else if (isC1At(utf8, i)) {
            out += ' ';
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// "-119,00", "5", "0,5": what a spreadsheet reads as a number, never as a formula.
bool isPlainNumber(QByteArrayView v)
{
    qsizetype i = v.startsWith('-') ? 1 : 0;
    const qsizetype digitsFrom = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9')
        ++i;
    if (i == digitsFrom)
        return false;
    if (i < v.size() && v[i] == ',') {
        const qsizetype decimalsFrom = ++i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9')
            ++i;
        if (i == decimalsFrom)
            return false;
    }
    return i == v.size();
}

// Spreadsheets run a cell that starts with one of these as a formula (a tab or a carriage return
// first never reaches here: control characters are blanks by then).
bool looksLikeFormula(QByteArrayView v)
{
    if (v.isEmpty())
        return false;
    switch (v.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
        return !isPlainNumber(v);
    default:
        return false;
    }
}

void appendValue(QByteArray& out, QByteArrayView utf8, char separator)
{
    // Control characters make spreadsheets and file(1) take the whole file for binary data, and a
    // tab inside a value would split it in a tab-separated file.
    QByteArray cleaned;
    if (hasControl(utf8)) {
        cleaned = withBlanksForControls(utf8);
        utf8 = cleaned;
    }
    const bool guard = looksLikeFormula(utf8);
    bool quote = false;
    for (char c : utf8) {
        if (c == separator || c == '"') {
            quote = true;
            break;
        }
    }
    if (quote)
        out += '"';
    if (guard)
        out += '\'';
    if (!quote) {
        cp1252::appendFromUtf8(out, utf8);
    } else {
        QByteArray doubled(utf8.data(), utf8.size());
        doubled.replace("\"", "\"\"");
        cp1252::appendFromUtf8(out, doubled);
        out += '"';
    }
    out += separator;
}

// The pieces of a text joined by a separator character; an empty text has none, a trailing
// separator ends the last piece.
QList<QByteArrayView> piecesOf(QByteArrayView text, char separator)
{
    QList<QByteArrayView> pieces;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype at = text.indexOf(separator, from);
        if (at < 0)
            at = text.size();
        pieces.append(text.sliced(from, at - from));
        from = at + 1;
    }
    return pieces;
}

// What a part's row holds in a field: a cell of the part, the booking's own value, the part
// marker, or nothing.
constexpr int kFromBooking = -1;
constexpr int kPartMarker = -2;
constexpr int kNothing = -3;

int partSource(const QString& field)
{
    // The eight cells of a part: text, category, gross, net, VAT, VAT rate, EÜR field, useful life.
    static const QStringList cells{fields::text, fields::category, fields::expense, fields::net,
                                   fields::vat,  fields::vatRate,  fields::euer,    fields::usefulLife};
    static const QStringList fromBooking{fields::receipt, fields::date, fields::id, fields::payee};
    if (const qsizetype cell = cells.indexOf(field); cell >= 0)
        return int(cell);
    if (fromBooking.contains(field))
        return kFromBooking;
    if (field == fields::parts)
        return kPartMarker;
    return kNothing;
}

} // namespace

QString checkFileName(const QString& fileName)
{
    return fileName.isEmpty() ? kNoFileName : QString();
}

QString inFolder(const QString& fileName, const QString& folder)
{
    if (fileName.contains(QLatin1Char('/')))
        return fileName;
    return folder.endsWith(QLatin1Char('/')) ? folder + fileName : folder + QLatin1Char('/') + fileName;
}

QString csvFileName(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash ? fileName.left(dot) : fileName;
    return base + QStringLiteral(".csv");
}

QByteArray csvText(const TableFile& table, const SortedBookingList& list, char separator)
{
    QByteArray out;
    std::vector<TableFile::FieldRef> refs;
    std::vector<int> sources;
    int splitField = -1;
    int attachmentField = -1;
    for (const TableFieldDef& def : table.fieldDefs) {
        appendValue(out, def.name.toUtf8(), separator);
        if (def.name == fields::parts)
            splitField = int(refs.size());
        else if (def.name == fields::attachments)
            attachmentField = int(refs.size());
        refs.push_back(table.fieldRef(def.name));
        sources.push_back(partSource(def.name));
    }
    out += '\n';
    QByteArray cell;
    for (int gridRow = 0; gridRow < list.count(); ++gridRow) {
        const QByteArray& line = table.rows.at(list.rowOfGridRow(gridRow));
        const QList<QByteArrayView> parts
            = splitField < 0 ? QList<QByteArrayView>() : piecesOf(table.lineValueView(refs[splitField], line), '\x06');
        for (int f = 0; f < int(refs.size()); ++f) {
            const QByteArrayView value = table.lineValueView(refs[f], line);
            if (f == splitField && !parts.isEmpty()) {
                cell = parts.size() == 1 ? QByteArray("Splittbuchung mit 1 Teil")
                                         : "Splittbuchung mit " + QByteArray::number(parts.size()) + " Teilen";
                appendValue(out, cell, separator);
            } else if (f == attachmentField && value.contains('\x03')) {
                cell.clear();
                for (const QByteArrayView file : piecesOf(value, '\x03')) {
                    if (!cell.isEmpty())
                        cell += " | ";
                    cell += file;
                }
                appendValue(out, cell, separator);
            } else {
                appendValue(out, value, separator);
            }
        }
        out += '\n';
        for (int p = 0; p < parts.size(); ++p) {
            const QList<QByteArrayView> cells = piecesOf(parts[p], '\x05');
            for (int f = 0; f < int(refs.size()); ++f) {
                const int source = sources[size_t(f)];
                if (source >= 0) {
                    appendValue(out, cells.value(source), separator);
                } else if (source == kFromBooking) {
                    appendValue(out, table.lineValueView(refs[f], line), separator);
                } else if (source == kPartMarker) {
                    cell = "Teil " + QByteArray::number(p + 1) + " von " + QByteArray::number(parts.size());
                    appendValue(out, cell, separator);
                } else {
                    out += separator;
                }
            }
            out += '\n';
        }
    }
    return out;
}

ExportResult exportBookings(const TableFile& table, const SortedBookingList& list, const QString& fileName,
                            char separator)
{
    ExportResult result;
    result.fileName = csvFileName(fileName);
    result.count = list.count();
    const QByteArray text = csvText(table, list, separator);

    writeFileSafely(result.fileName, text);
    result.message = QStringLiteral("Es wurden %1 Buchungen nach %2 exportiert.").arg(result.count).arg(result.fileName);
    return result;
}

} // namespace csvexport
