// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Booking.h"
#include "core/storage/TableFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ledger {

// The category of a split booking; the same text names the field of its parts.
inline constexpr char kSplitCategoryText[] = "Splittbuchung";
inline const QString kSplitCategory = QLatin1String(kSplitCategoryText);
inline const QString kWrongFormat = QStringLiteral("Datei hat falsches Datenformat!");
inline const QString kDefaultFileName = QStringLiteral("Zettelwald.zwk");
inline const QString kCaptionPrefix = QStringLiteral("EÜR Zettelwerk 2011 - ");
inline const QString kCaptionPrefixReopen = QStringLiteral("EÜR Zettelwald 2011 - ");
inline const QString kDesignCaption = QStringLiteral("EÜR - Zettelwerk 2011");
// The end of every message about a change that a refused or failed save did not store.
inline const QString kNotStored = QStringLiteral("Die Änderung wurde nicht gespeichert.");

// The sixteen fields every ledger has, in their order in a new ledger.
const QStringList& requiredFields();
// The same names joined by 0x01.
QString requiredFieldList();

// Makes the table a new, empty ledger.
void newLedger(TableFile& table);

// Loads a ledger: false when the file is no table file (the table is then unchanged);
// FileError when it cannot be read. With makeFilter only the rows it passes, and the table
// refuses every save (TableFile::loadFromFile).
bool loadLedger(TableFile& table, const QString& fileName, const TableFile::RowFilterMaker& makeFilter = {});

// Raises lastId to the largest numeric ID. A row whose ID is no number is reported with
// its booking text.
void scanIds(const TableFile& table, qint64& lastId, const std::function<void(const QString& bookingText)>& onBadId);
// The same scan with one message for all rows without a numeric ID: their count and the first
// ten booking texts. Empty when every ID is a number.
QString scanIdsMessage(const TableFile& table, qint64& lastId);

// That scan one record line at a time, for a load that keeps only some rows: made with the
// table being loaded (TableFile::RowFilterMaker), it sees every line.
class IdScan
{
public:
    explicit IdScan(const TableFile& table);
    void add(QByteArrayView line);
    qint64 lastId = 1;
    // What scanIdsMessage says of the lines seen.
    QString message() const;

private:
    const TableFile& m_table;
    TableFile::FieldRef m_id, m_text;
    int m_bad = 0;
    QStringList m_texts;
};

// Changes the extension to ".zwk" (adds one when there is none).
QString withLedgerExtension(const QString& fileName);

struct SaveCallbacks
{
    // Asked only for the name "unbenannt": the save dialog, starting in the data folder.
    std::function<std::optional<QString>(const QString& dataDir)> askFileName;
    // Told the new caption when the file name changed.
    std::function<void(const QString& caption)> setCaption;
    // Called when another program wrote the file since it was loaded or last saved, while the
    // change in memory is still there (the window asks whether to load the file again). The
    // save then throws ChangedOutsideError; nothing is written.
    std::function<void()> changedOutside;
    // The day of the daily backup; the system date when not set.
    std::function<QDate()> today;
    // Told when the daily backup failed, once per ledger and day; the save goes on.
    std::function<void(const QString& message)> backupFailed;
    // The ledger is open only for reading (another window holds it, or no lock can be made):
    // every save is refused, with readOnlyMessage, or readOnlyText() when that is empty.
    bool readOnly = false;
    QString readOnlyMessage;
    // Called with each row's index just before the row is written (TableFile::saveToFile): the
    // running balance puts the row's new Bestand in.
    std::function<void(int row)> beforeRow;
};

// The folder of the daily backups: "Sicherungen" in the data folder.
QString backupFolder(const QString& dataDir);
// Eight characters worked out from the ledger's full path: they tell ledgers of one name in
// different folders apart.
QString ledgerCode(const QString& fileName);
// The name of a ledger's backup of that day: "<name> <yyyy-mm-dd> <code>.zwk", the code being
// ledgerCode(), so that ledgers of one name in different folders keep backups of their own.
QString backupFileName(const QString& fileName, const QDate& day);
// Copies the file as it is now to its backup of the day in the backup folder unless that
// backup exists already, and keeps the newest kBackupsKept of this ledger; backups of other
// ledgers, and those named without the code by earlier versions, stay. Does nothing when the
// file does not exist or dataDir is empty. FileError when the copy fails.
void makeDailyBackup(const QString& fileName, const QString& dataDir, const QDate& today);
inline constexpr int kBackupsKept = 30;
// "Die Datei <name> ist nur zum Lesen geöffnet, weil ein anderes Zettelwerk-Fenster sie bearbeitet ..."
QString readOnlyText(const QString& fileName);
// The same when no lock file can be made there, with the cause ("Keine Berechtigung", ...).
QString noLockText(const QString& fileName, const QString& cause);

// Writes the open ledger to fileName (which "unbenannt" first replaces through the save dialog).
// The first save of a day first makes the daily backup. Returns false when the dialog was
// cancelled; throws FileError when the file cannot be written (ChangedOutsideError when another
// program wrote it), leaving table and old file unchanged.
bool saveLedger(TableFile& table, QString& fileName, const QString& dataDir, const SaveCallbacks& callbacks);

} // namespace ledger
