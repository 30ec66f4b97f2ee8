// SPDX-License-Identifier: GPL-3.0-or-later
// A save that is killed at any moment leaves the ledger as it was or as it was to become,
// byte for byte, and nothing else behind once the ledger is opened again.
//
// The test starts itself again as a child that saves a 50,000-booking ledger over and over,
// kills it at a random moment and looks at the file. ZW_KILLS sets how many times (default 10;
// long runs by hand).
#include "core/storage/SafeFileWriter.h"
#include "core/storage/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kBookings = 50000;

// Two versions of a ledger of kBookings rows that differ in every row's Bestand.
void writeVersion(const QString& fileName, int version)
{
    TableFile t;
    t.newTable(QStringLiteral("Beleg\x01" "Datum\x01" "Buchungstext\x01" "Aus\x01" "Bestand\x01" "ID"));
    for (int i = 0; i < kBookings; ++i) {
        QString line;
        t.appendValue(line, QStringLiteral("Beleg"), QString::number(1000 + i));
        t.appendValue(line, QStringLiteral("Datum"), QStringLiteral("%1.03.2011").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        t.appendValue(line, QStringLiteral("Buchungstext"), QStringLiteral("Büromaterial Nummer %1").arg(i));
        t.appendValue(line, QStringLiteral("Aus"), QStringLiteral("%1,50").arg(i % 500));
        t.appendValue(line, QStringLiteral("Bestand"), QStringLiteral("-%1,%2").arg(i * 3 + version).arg(version * 11));
        t.appendValue(line, QStringLiteral("ID"), QString::number(i + 2));
        t.appendRow(line);
    }
    t.saveToFile(fileName);
}

QByteArray readAll(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList temporaries(const QString& dir)
{
    QStringList names;
    for (const QString& n : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (isSafeSaveTemporary(n, QStringLiteral("Buch.zwk")))
            names << n;
    return names;
}

// The child: loads each version in turn, the new one first, and saves it over the target
// until it is killed.
[[noreturn]] void saveForever(const QString& a, const QString& b, const QString& target)
{
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        TableFile t;
        t.loadFromFile(i % 2 ? a : b);
        t.saveToFile(target);
    }
}

} // namespace

class TestKillSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedSaveLeavesOldOrNew();
};

void TestKillSave::killedSaveLeavesOldOrNew()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.zwk"));
    const QString b = dir.filePath(QStringLiteral("b.zwk"));
    const QString target = dir.filePath(QStringLiteral("Buch.zwk"));
    writeVersion(a, 1);
    writeVersion(b, 2);
    const QByteArray versionA = readAll(a);
    const QByteArray versionB = readAll(b);
    QVERIFY(versionA != versionB);
    QVERIFY(QFile::copy(a, target));

    const int kills = qEnvironmentVariableIntValue("ZW_KILLS") > 0 ? qEnvironmentVariableIntValue("ZW_KILLS") : 10;
    int sawA = 0, sawB = 0, leftNamed = 0;
    for (int k = 0; k < kills; ++k) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-forever"), a, b, target});
        QVERIFY(child.waitForReadyRead(30000));
        // Anywhere in the first saves: loading, writing, syncing, renaming.
        QTest::qSleep(int(QRandomGenerator::global()->bounded(700)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));

        const QByteArray now = readAll(target);
        QVERIFY2(now == versionA || now == versionB, qPrintable(QStringLiteral("kill %1: %2 bytes of neither version")
                                                                    .arg(k)
                                                                    .arg(now.size())));
        (now == versionA ? sawA : sawB)++;
        // Unnamed temporary files vanish with the process; a named one exists only between
        // giving it its name and the rename, and opening the ledger removes it.
        leftNamed += int(temporaries(dir.path()).size());
        removeStaleTemporaries(target);
        QCOMPARE(temporaries(dir.path()), QStringList());
    }
    qInfo("%d kills: old version %d times, new version %d times, named temporary files left %d times", kills, sawA,
          sawB, leftNamed);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == u"--save-forever")
        saveForever(args.at(2), args.at(3), args.at(4));
    TestKillSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killsave.moc"
