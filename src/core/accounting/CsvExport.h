// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/SortedBookingList.h"
#include "core/storage/TableFile.h"

#include <QByteArray>
#include <QString>

// The CSV export of all bookings: every field in the order of the field definitions, the
// bookings in the order the booking grid shows them, Windows-1252, each line ending with LF.
namespace csvexport {

inline const QString kNoFileName = QStringLiteral("Bitte geben Sie einen Dateinamen an.");

// The message for a file name the export refuses (empty), else empty.
QString checkFileName(const QString& fileName);
// A plain file name (without "/") lies in that folder; a name with a folder stays as it is.
QString inFolder(const QString& fileName, const QString& folder);
// The name written: the extension replaced by ".csv", or ".csv" appended.
QString csvFileName(const QString& fileName);

// The file's bytes. Every value, the field names included, is followed by the separator. Every
// control character in a value (U+0000-U+001F, U+007F and U+0080-U+009F, the tab included) is
// written as one blank. A value holding the separator or a double quote is put in double quotes
// with its quotes doubled, so that it stays one column. A text that a spreadsheet would take for
// a formula (starting with "=", "+", "-" or "@", and not a plain number such as "-119,00") gets a
// leading apostrophe. The separators of a booking's lists are no exception: a split booking's
// parts follow it as rows of their own, marked in the column "Splittbuchung" ("Teil 1 von 2"),
// with the booking's Beleg, Datum, ID and Empfaenger; the attachments are joined by " | ".
QByteArray csvText(const TableFile& table, const SortedBookingList& list, char separator);

struct ExportResult
{
    int count = 0;
    QString fileName; // the name actually written
    QString message;  // "Es wurden ... exportiert."
};

// Writes the export to csvFileName(fileName), replacing an existing file only when the whole
// text was written. FileError when it cannot be written. The file name must pass checkFileName.
ExportResult exportBookings(const TableFile& table, const SortedBookingList& list, const QString& fileName,
                            char separator);

} // namespace csvexport
