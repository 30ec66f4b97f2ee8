// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LedgerBuilder.h"
#include "commands/AttachmentCommands.h"
#include "core/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks that attachments::store() writes the ledger at once, and that a failed or cancelled save
// leaves the list in memory as it was.
class TestAttachmentList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeSavesAtOnce();
    void failedSaveKeepsTheOldList();
};

void TestAttachmentList::storeSavesAtOnce()
{
    QTemporaryDir dir;
    Book book;
    book.table = ledgerOf({{{"ID", "1"}, {"Buchungstext", "Porto"}, {"Bildliste", "/b/a.jpg"}}});
    book.fileName = dir.filePath(QStringLiteral("x.zwk"));
    book.dataDir = dir.path();
    // Even an unchanged list is written.
    QVERIFY(attachments::store(book, 0, QStringLiteral("/b/a.jpg"), {}));
    QVERIFY(QFile::exists(book.fileName));

    // Paths in Bildliste are joined with 0x03. The reloaded file holds both paths and keeps the
    // row's other fields.
    QVERIFY(attachments::store(book, 0, QStringLiteral("/b/a.jpg\x03/b/c.pdf"), {}));
    TableFile onDisk;
    QVERIFY(onDisk.loadFromFile(book.fileName, ledger::requiredFieldList()));
    QCOMPARE(onDisk.value(QStringLiteral("Bildliste"), 0), QStringLiteral("/b/a.jpg\x03/b/c.pdf"));
    QCOMPARE(onDisk.value(QStringLiteral("Buchungstext"), 0), QStringLiteral("Porto"));
}

void TestAttachmentList::failedSaveKeepsTheOldList()
{
    QTemporaryDir dir;
    Book book;
    book.table = ledgerOf({{{"ID", "1"}, {"Bildliste", "/b/a.jpg"}}});
    // A folder that does not exist cannot take the file.
    book.fileName = dir.filePath(QStringLiteral("fehlt/x.zwk"));
    book.dataDir = dir.path();
    // A save into a missing folder throws FileError rather than returning false.
    QVERIFY_THROWS_EXCEPTION(FileError, attachments::store(book, 0, QString(), {}));
    QCOMPARE(book.table.value(QStringLiteral("Bildliste"), 0), QStringLiteral("/b/a.jpg"));

    // The unnamed ledger whose save dialog is cancelled keeps its list as well.
    book.fileName = QStringLiteral("unbenannt");
    bookings::Env env;
    // An empty answer from askFileName means the dialog was cancelled; store() then returns false
    // without throwing.
    env.save.askFileName = [](const QString&) { return std::optional<QString>(); };
    QVERIFY(!attachments::store(book, 0, QString(), env));
    QCOMPARE(book.table.value(QStringLiteral("Bildliste"), 0), QStringLiteral("/b/a.jpg"));
}

QTEST_GUILESS_MAIN(TestAttachmentList)
#include "tst_attachmentcommands.moc"
