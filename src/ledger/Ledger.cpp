// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/Ledger.h"

#include "platform/Numbers.h"

namespace ledger {

namespace {

// The usual ID, up to 18 plain digits, read without building a text first.
bool plainNumber(QByteArrayView text, qint64& value)
{
    // At most 18 digits keep v below 10^18, inside qint64. Signs, spaces and longer texts are left
    // to the slower conversion.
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
    // Built once on first call. The order is the field order of a new ledger.
    static const QStringList fields{
        QStringLiteral("Beleg"),    QStringLiteral("Datum"),         QStringLiteral("Kategorie"),
        QStringLiteral("Buchungstext"), QStringLiteral("Aus"),       QStringLiteral("Netto"),
        QStringLiteral("MWSt"),     QStringLiteral("MWStProz"),      QStringLiteral("Bestand"),
        QStringLiteral("ID"),       QStringLiteral("EUER"),          QStringLiteral("AfA"),
        QStringLiteral("Splittbuchung"), QStringLiteral("Datalink"), QStringLiteral("Bildliste"),
        QStringLiteral("Empfaenger")};
    return fields;
}

QString requiredFieldList()
{
    // The 0x01-separated form is what NewTable and LoadFromFile take as their field list.
    return requiredFields().join(QChar(0x01));
}

void newLedger(TcsvList& table)
{
    table.NewTable(requiredFieldList());
}

bool loadLedger(TcsvList& table, const QString& fileName)
{
    return table.LoadFromFile(fileName, requiredFieldList());
}

void scanIds(const TcsvList& table, qint64& lastId, const std::function<void(const QString& bookingText)>& onBadId)
{
    const TcsvList::FieldRef id = table.fieldRef(QStringLiteral("ID"));
    for (int row = 0; row < table.rowCount(); ++row) {
        const QByteArrayView text = table.valueView(id, row);
        qint64 value = 0;
        // The fast path handles plain IDs without building a QString. Example: "0042" gives 42.
        // Other forms are converted by num::tryStrToInt.
        if (plainNumber(text, value) || num::tryStrToInt(QString::fromUtf8(text), value)) {
            // lastId only ever grows, so a higher start value from the caller is kept.
            if (value > lastId)
                lastId = value;
        } else if (onBadId) {
            // The booking text is looked up by field name, and only for rows whose ID is rejected.
            onBadId(table.GetValue(QStringLiteral("Buchungstext"), row));
        }
    }
}

QString withLedgerExtension(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot counts as an extension only after the last "/". Example: "/a.b/c" gives "/a.b/c.zwk",
    // "/x/y.txt" gives "/x/y.zwk", ".zwk" alone stays ".zwk".
    const QString base = dot > slash ? fileName.left(dot) : fileName;
    return base + QStringLiteral(".zwk");
}

bool SaveLedger(TcsvList& table, QString& fileName, const QString& dataDir, const SaveCallbacks& callbacks)
{
    // Only the exact name "unbenannt" opens the dialog.
    if (fileName == u"unbenannt") {
        // A missing askFileName callback counts as a cancelled dialog.
        const std::optional<QString> chosen = callbacks.askFileName ? callbacks.askFileName(dataDir) : std::nullopt;
        if (!chosen)
            return false;
        // The caller's fileName changes before SaveToFile runs, whatever the outcome of the save.
        fileName = withLedgerExtension(*chosen);
        if (callbacks.setCaption)
            callbacks.setCaption(kDesignCaption + QStringLiteral(" - ") + fileName);
    }
    return table.SaveToFile(fileName);
}

} // namespace ledger
