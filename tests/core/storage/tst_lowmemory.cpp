// SPDX-License-Identifier: GPL-3.0-or-later
// Too little memory while a ledger is read: the German message for the file and the table as
// it was, never a crash. The test starts itself again as a child that reads a ledger under an
// address space limit a little above what it uses already, so that the read runs out at each
// of its allocations in turn: the blocks of rows, the row list as it grows, the read buffer.
#include "core/model/LedgerFile.h"
#include "core/base/Errors.h"
#include "core/storage/TableFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/resource.h>

namespace {

constexpr int kBookings = 250000;

// The process's address space in bytes, as RLIMIT_AS counts it.
qint64 addressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// The child: reads the ledger with `room` bytes more than it has and says what happened.
[[noreturn]] void loadWithRoom(const QString& file, qint64 room)
{
    TableFile table;
    ledger::newLedger(table);
    table.appendRow(QStringLiteral("4\x08vorher"));
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(addressSpace() + room);
    setrlimit(RLIMIT_AS, &limit);
    const char* answer = "?";
    try {
        answer = ledger::loadLedger(table, file) && table.rowCount() == kBookings ? "geladen" : "falsch geladen";
    } catch (const FileError& e) {
        // The same table as before the load.
        const bool kept = table.rowCount() == 1 && table.rowText(0) == QStringLiteral("4\x08vorher");
        answer = e.text() == TableFile::outOfMemoryText(file) && kept ? "Meldung" : "andere Meldung";
    }
    std::fputs(answer, stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

class TestLowMemory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tooLittleMemoryEndsInTheMessage_data();
    void tooLittleMemoryEndsInTheMessage();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void TestLowMemory::initTestCase()
{
    // About 30 MB.
    m_file = m_dir.filePath(QStringLiteral("gross.zwk"));
    QByteArray data = "@csv-quellmark-file\n@csv-fielddef\nFeldname\x08" "Datum\x01Nr\x08" "1\n"
                      "Feldname\x08" "Buchungstext\x01Nr\x08" "2\n@csv-datalist\n";
    for (int i = 0; i < kBookings; ++i)
        data += "1\x08" "03.01.2011\x01" "2\x08" "Eine Buchung mit einem langen Text, Nummer " + QByteArray::number(i)
                + " \xFC" "ber B\xFC" "romaterial und Porto, Fahrtkosten und Bewirtung\n";
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

void TestLowMemory::tooLittleMemoryEndsInTheMessage_data()
{
    QTest::addColumn<int>("roomMiB");
    // Finer where the row list grows: there the list used to be filled without a look at its
    // allocation, which ended the process.
    for (int mib : {0, 2, 4, 8, 16, 24, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 44, 48, 64, 96})
        QTest::addRow("%d MiB", mib) << mib;
}

void TestLowMemory::tooLittleMemoryEndsInTheMessage()
{
    QFETCH(int, roomMiB);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--load"), m_file, QString::number(qint64(roomMiB) * 1024 * 1024)});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray answer = child.readAllStandardOutput();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QStringLiteral("ended by signal or with %1: %2").arg(child.exitCode()).arg(QString::fromUtf8(child.readAllStandardError()))));
    // With hardly any room the ledger cannot fit; with more it may or may not, never more.
    if (roomMiB <= 8)
        QCOMPARE(answer, QByteArray("Meldung"));
    else
        QVERIFY2(answer == "Meldung" || answer == "geladen", answer.constData());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == u"--load")
        loadWithRoom(args.at(2), args.at(3).toLongLong());
    TestLowMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lowmemory.moc"
