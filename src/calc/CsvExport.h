// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/SortedList.h"
#include "tablefile/qm_csv.h"

#include <QByteArray>
#include <QString>

// The CSV export of all bookings: every field in the order of the field definitions, the
// bookings in the order the booking grid shows them, Windows-1252, each line ending with LF.
namespace csvexport {

inline const QString kNoFileName = QStringLiteral("Bitte geben Sie einen Dateinamen an.");
inline const QString kNoFolder = QStringLiteral("Bitte geben Sie einen Dateipfad an.");

// The message for a file name the export refuses (empty, or without a folder), else empty.
QString checkFileName(const QString& fileName);
// The name written: the extension replaced by ".csv", or ".csv" appended.
QString csvFileName(const QString& fileName);

// The file's bytes. Every value, the field names included, is followed by the separator; a
// value holding the separator, a double quote or a line break is put in double quotes with its
// quotes doubled, so that it stays one column.
QByteArray csvText(const TcsvList& table, const SortedBookingList& list, char separator);

struct ExportResult
{
    int count = 0;
    QString fileName; // the name actually written
    QString message;  // "Es wurden ... exportiert."
};

// Writes the export to csvFileName(fileName), replacing an existing file only when the whole
// text was written. FileError when it cannot be written. The file name must pass checkFileName.
ExportResult exportBookings(const TcsvList& table, const SortedBookingList& list, const QString& fileName,
                            char separator);

} // namespace csvexport
