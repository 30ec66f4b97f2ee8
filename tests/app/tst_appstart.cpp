// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the desktop starts it: "zettelwerk LEDGER" from a file manager or a shell.
#include "support/LedgerBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the built program as a separate process and reads back which ledger it stored as the last
// file.
class TestAppStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ledgerBecomesTheLastOne_data();
    void ledgerBecomesTheLastOne();
};

void TestAppStart::ledgerBecomesTheLastOne_data()
{
    QTest::addColumn<QStringList>("args"); // "@" stands for the folder of the ledgers
    QTest::addColumn<QString>("lastFile"); // the stored last ledger afterwards
    // Without an argument the stored alt.zwk must stay. Every other row names buch.zwk, bare, as
    // an absolute path or after "--", and expects it to become the last file.
    QTest::newRow("no argument: the last ledger as before") << QStringList{} << "@/alt.zwk";
    QTest::newRow("a name in the working folder") << QStringList{"buch.zwk"} << "@/buch.zwk";
    QTest::newRow("a full path, as the desktop passes it") << QStringList{"@/buch.zwk"} << "@/buch.zwk";
    QTest::newRow("a name after --") << QStringList{"--", "buch.zwk"} << "@/buch.zwk";
}

void TestAppStart::ledgerBecomesTheLastOne()
{
    QFETCH(QStringList, args);
    QFETCH(QString, lastFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A private home with a .config folder keeps the program's settings file inside the temporary
    // directory.
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString folder = dir.filePath(QStringLiteral("Buecher"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/.config")));
    QVERIFY(QDir().mkpath(folder));
    // Both ledgers get one valid booking, so whichever the program opens can be loaded.
    for (const char* name : {"alt.zwk", "buch.zwk"})
        ledgerOf({{{"Beleg", "1"}, {"Datum", "05.03.2011"}, {"Buchungstext", "Porto"}, {"Aus", "1,00"}, {"ID", "1"}}})
            .saveToFile(folder + QLatin1Char('/') + QLatin1String(name));
    {
        QFile ini(home + QStringLiteral("/.config/zettelwerk.cfg"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Before the start the settings point at alt.zwk, so a changed value proves the argument
        // was taken.
        ini.write("[Optionen]\nLastfile=" + folder.toUtf8() + "/alt.zwk\n");
    }

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    // Without XDG_CONFIG_HOME the configuration folder is looked up under HOME, where the test
    // wrote the file.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // The test relies on this variable ending the program once started; otherwise waitForFinished
    // would run into its timeout.
    env.insert(QStringLiteral("ZW_QUIT_AFTER_START"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    // The working folder is the ledger folder, so a bare "buch.zwk" resolves to the file created
    // above.
    p.setWorkingDirectory(folder);
    for (QString& a : args)
        a.replace(QLatin1Char('@'), folder);
    // ZW_APP is a macro holding the program's path.
    p.start(QStringLiteral(ZW_APP), args);
    // A message box would wait for an answer: the start must get through without one.
    QVERIFY2(p.waitForFinished(60000), "the program did not quit after its start");
    // Both a normal exit and exit code 0 are required, so a crash or an error exit fails the row.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    QFile ini(home + QStringLiteral("/.config/zettelwerk.cfg"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray settings = ini.readAll();
    lastFile.replace(QLatin1Char('@'), folder);
    // The exact line with both line breaks is required, so a longer path that merely starts the
    // same does not match. On failure the whole settings text is printed.
    QVERIFY2(settings.contains("\nLastfile=" + lastFile.toUtf8() + '\n'), settings.constData());
    // The lock went with the window.
    QVERIFY(!QFileInfo::exists(lastFile + QStringLiteral(".lock")));
}

QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_appstart.moc"
