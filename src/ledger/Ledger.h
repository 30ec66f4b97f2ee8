// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tablefile/qm_csv.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ledger {

inline const QString kSplitCategory = QStringLiteral("Splittbuchung");
inline const QString kWrongFormat = QStringLiteral("Datei hat falsches Datenformat!");
inline const QString kDefaultFileName = QStringLiteral("Zettelwald.zwk");
inline const QString kCaptionPrefix = QStringLiteral("EÜR Zettelwerk 2011 - ");
inline const QString kCaptionPrefixReopen = QStringLiteral("EÜR Zettelwald 2011 - ");
inline const QString kDesignCaption = QStringLiteral("EÜR - Zettelwerk 2011");

// The sixteen fields every ledger has, in their order in a new ledger.
const QStringList& requiredFields();
// The same names joined by 0x01.
QString requiredFieldList();

// Makes the table a new, empty ledger.
void newLedger(TcsvList& table);

// Loads a ledger: false when the file is no table file (the table is then unchanged);
// FileError when it cannot be read.
bool loadLedger(TcsvList& table, const QString& fileName);

// Raises lastId to the largest numeric ID. A row whose ID is no number is reported with
// its booking text.
void scanIds(const TcsvList& table, qint64& lastId, const std::function<void(const QString& bookingText)>& onBadId);

// Changes the extension to ".zwk" (adds one when there is none).
QString withLedgerExtension(const QString& fileName);

struct SaveCallbacks
{
    // Asked only for the name "unbenannt": the save dialog, starting in the data folder.
    std::function<std::optional<QString>(const QString& dataDir)> askFileName;
    // Told the new caption when the file name changed.
    std::function<void(const QString& caption)> setCaption;
};

// Writes the open ledger to fileName (which "unbenannt" first replaces through the save dialog).
// Returns false when the dialog was cancelled; throws FileError when the file cannot be written,
// leaving table and old file unchanged.
bool SaveLedger(TcsvList& table, QString& fileName, const QString& dataDir, const SaveCallbacks& callbacks);

} // namespace ledger
