// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/LedgerFile.h"

#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/model/Booking.h"
#include "core/storage/SafeFileWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace ledger {

namespace {

// The usual ID, up to 18 plain digits, read without building a text first.
bool plainNumber(QByteArrayView text, qint64& value)
{
    // At most 18 digits, so v stays below 10^18 and cannot overflow a qint64; empty text, signs,
    // blanks or more digits return false and leave value untouched for the slower fallback.
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

} // namespace

const QStringList& requiredFields()
{
    // The fields every ledger must have, in the order a new table gets them; built once.
    static const QStringList fields{
        fields::receipt, fields::date,       fields::category, fields::text,     fields::expense,
        fields::net,     fields::vat,        fields::vatRate,  fields::balance,  fields::id,
        fields::euer,    fields::usefulLife, fields::parts,    fields::dataLink, fields::attachments,
        fields::payee};
    return fields;
}

QString requiredFieldList()
{
    // Joined with the character 0x01, the form in which newTable and loadFromFile both receive the
    // list.
    return requiredFields().join(QChar(0x01));
}

void newLedger(TableFile& table)
{
    table.newTable(requiredFieldList());
}

bool loadLedger(TableFile& table, const QString& fileName, const TableFile::RowFilterMaker& makeFilter)
{
    return table.loadFromFile(fileName, requiredFieldList(), makeFilter);
}

namespace {

// Raises lastId to the row's ID, or calls onBad when the ID is no number.
template <class OnBad>
void scanId(QByteArrayView idText, qint64& lastId, OnBad&& onBad)
{
    qint64 value = 0;
    // The digit loop handles the usual case without building a QString; only other texts are
    // converted and handed to num::tryStrToInt. lastId only ever rises: starting at 5, rows "12"
    // and "3" leave it at 12.
    if (plainNumber(idText, value) || num::tryStrToInt(QString::fromUtf8(idText), value)) {
        if (value > lastId)
            lastId = value;
    } else {
        onBad();
    }
}

// Bad IDs are listed by booking text; beyond this many, only the remaining count is named.
constexpr int kBadIdsShown = 10;

QString badIdsMessage(int count, const QStringList& texts)
{
    // No bad IDs gives an empty message, which callers can test with isEmpty.
    if (count == 0)
        return QString();
    QString message = count == 1 ? QStringLiteral("Eine Buchung hat keine gültige ID:\n")
                                 : QStringLiteral("%1 Buchungen haben keine gültige ID:\n").arg(count);
    message += texts.join(u'\n');
    // With 13 bad IDs, the heading names 13, ten texts follow, then "… und 3 weitere".
    if (count > kBadIdsShown)
        message += QStringLiteral("\n… und %1 weitere").arg(count - kBadIdsShown);
    return message;
}

void addBadId(int& count, QStringList& texts, const QString& text)
{
    // The count rises for every bad ID, but a text is kept only for the first ten; an empty
    // booking text is shown as a placeholder.
    if (++count <= kBadIdsShown)
        texts << (text.isEmpty() ? QStringLiteral("(ohne Buchungstext)") : text);
}

} // namespace

void scanIds(const TableFile& table, qint64& lastId, const std::function<void(const QString& bookingText)>& onBadId)
{
    // The ID field is looked up once; the booking text is fetched by name only for a row whose ID
    // is bad, and only when onBadId is set.
    const TableFile::FieldRef id = table.fieldRef(fields::id);
    for (int row = 0; row < table.rowCount(); ++row)
        scanId(table.valueView(id, row), lastId, [&] {
            if (onBadId)
                onBadId(table.value(fields::text, row));
        });
}

QString scanIdsMessage(const TableFile& table, qint64& lastId)
{
    int count = 0;
    QStringList texts;
    // Collects bad rows through the same helpers IdScan uses, so both produce the same message for
    // the same rows.
    scanIds(table, lastId, [&](const QString& text) { addBadId(count, texts, text); });
    return badIdsMessage(count, texts);
}

// Both field references are resolved once, so each added line is read without a lookup by name.
IdScan::IdScan(const TableFile& table)
    : m_table(table)
    , m_id(table.fieldRef(fields::id))
    , m_text(table.fieldRef(fields::text))
{
}

void IdScan::add(QByteArrayView line)
{
    // Reads the ID and, on failure, the booking text straight from the raw line; lastId rises as
    // in scanIds, and message() reports the bad rows once all lines are added.
    scanId(m_table.lineValueView(m_id, line), lastId,
           [&] { addBadId(m_bad, m_texts, QString::fromUtf8(m_table.lineValueView(m_text, line))); });
}

QString IdScan::message() const
{
    return badIdsMessage(m_bad, m_texts);
}

QString withLedgerExtension(const QString& fileName)
{
    // A dot counts as an extension only after the last "/": "konto.alt/kasse" gives
    // "konto.alt/kasse.zwk", "kasse.txt" gives "kasse.zwk".
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot > slash ? fileName.left(dot) : fileName;
    return base + QStringLiteral(".zwk");
}

QString backupFolder(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("Sicherungen"));
}

QString readOnlyText(const QString& fileName)
{
    return QStringLiteral("Die Datei %1 ist nur zum Lesen geöffnet, weil ein anderes Zettelwerk-Fenster sie "
                          "bearbeitet. %2")
        .arg(fileName, kNotStored);
}

QString noLockText(const QString& fileName, const QString& cause)
{
    return QStringLiteral("Die Datei %1 ist nur zum Lesen geöffnet, weil ihre Sperrdatei nicht angelegt werden kann "
                          "(%2). %3")
        .arg(fileName, cause, kNotStored);
}

QString ledgerCode(const QString& fileName)
{
    const QFileInfo ledger(fileName);
    // The canonical path is empty for a file that does not exist; the absolute path is used then.
    const QString canonical = ledger.canonicalFilePath();
    const QString path = canonical.isEmpty() ? ledger.absoluteFilePath() : canonical;
    // The first 8 hex digits of the path's SHA-256, so equally named ledgers in different folders
    // get different backup names.
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

QString backupFileName(const QString& fileName, const QDate& day)
{
    // The base name without its last suffix, the day as yyyy-MM-dd and the ledger code, joined by
    // blanks, so names of one ledger sort by day.
    return QFileInfo(fileName).completeBaseName() + u' ' + day.toString(QStringLiteral("yyyy-MM-dd")) + u' '
           + ledgerCode(fileName) + QStringLiteral(".zwk");
}

void makeDailyBackup(const QString& fileName, const QString& dataDir, const QDate& today)
{
    const QFileInfo ledger(fileName);
    // Without a data folder there is no place for backups (tools and tests that write ledgers).
    if (!ledger.exists() || dataDir.isEmpty())
        return;
    const QString folder = backupFolder(dataDir);
    const QString target = QDir(folder).filePath(backupFileName(fileName, today));
    // One backup per ledger and day: a backup already made that day is kept and not refreshed.
    if (QFileInfo::exists(target))
        return;
    if (!QDir().mkpath(folder))
        throw FileError(writeFailureText(target, QStringLiteral("Der Ordner kann nicht angelegt werden")));

    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(fileName, in.errorString()));
    SafeFileWriter out(target);
    // Copied in 4 MiB chunks, so a large ledger is never held in memory whole; the copy is
    // finished by commit.
    QByteArray buf(4 * 1024 * 1024, Qt::Uninitialized);
    while (true) {
        const qint64 got = in.read(buf.data(), buf.size());
        if (got < 0)
            throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(fileName, in.errorString()));
        if (got == 0)
            break;
        out.write(QByteArrayView(buf.constData(), got));
    }
    out.commit();

    // Only this ledger's backups count; the names sort by date.
    const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(ledger.completeBaseName())
                                 + QStringLiteral(" \\d{4}-\\d{2}-\\d{2} ") + ledgerCode(fileName)
                                 + QStringLiteral("\\.zwk$"));
    QStringList backups;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (own.match(name).hasMatch())
            backups << name;
    backups.sort();
    // Deletes from the oldest until kBackupsKept remain: with two files more than that, indices 0
    // and 1 are removed.
    for (qsizetype i = 0; i + kBackupsKept < backups.size(); ++i)
        QFile::remove(QDir(folder).filePath(backups.at(i)));
}

bool saveLedger(TableFile& table, QString& fileName, const QString& dataDir, const SaveCallbacks& callbacks)
{
    // A read-only window never saves; the caller's own message takes precedence over the standard
    // text.
    if (callbacks.readOnly)
        throw FileError(callbacks.readOnlyMessage.isEmpty() ? readOnlyText(fileName) : callbacks.readOnlyMessage);
    if (fileName == u"unbenannt") {
        // An unnamed ledger needs a name first; a missing callback or a cancelled choice returns
        // false without writing anything.
        const std::optional<QString> chosen = callbacks.askFileName ? callbacks.askFileName(dataDir) : std::nullopt;
        if (!chosen)
            return false;
        fileName = withLedgerExtension(*chosen);
        if (callbacks.setCaption)
            callbacks.setCaption(kDesignCaption + QStringLiteral(" - ") + fileName);
    }
    try {
        // Checked before the backup and the write, so a file changed outside is neither backed up
        // nor overwritten; the caller is told, then the error propagates.
        table.checkUnchangedOnDisk(fileName);
    } catch (const ChangedOutsideError&) {
        if (callbacks.changedOutside)
            callbacks.changedOutside();
        throw;
    }
    // The caller may supply the day; otherwise the system date is used.
    const QDate today = callbacks.today ? callbacks.today() : QDate::currentDate();
    try {
        makeDailyBackup(fileName, dataDir, today);
    } catch (const FileError& e) {
        // Reported once per ledger and day; the save itself must not depend on it.
        static QSet<QString> reported;
        // The key joins the absolute path and the ISO day; the set lives for the whole process and
        // is shared by all ledgers.
        const QString key = QFileInfo(fileName).absoluteFilePath() + u'|' + today.toString(Qt::ISODate);
        if (!reported.contains(key)) {
            reported.insert(key);
            if (callbacks.backupFailed)
                callbacks.backupFailed(
                    QStringLiteral("Die tägliche Sicherung konnte nicht angelegt werden.\n%1").arg(e.text()));
        }
    }
    // Returns what saveToFile returns; beforeRow is handed through unchanged.
    return table.saveToFile(fileName, callbacks.beforeRow);
}

} // namespace ledger
