// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/AppPaths.h"
#include "core/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compute_data();
    void compute();
    void environmentFromSystem();
    void installedFromAPackage();
    void createsFoldersWithParents();
    void reportsFolderThatCannotBeCreated();
};

void TestPaths::compute_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("configDir");
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<QString>("dataDir");
    // The program folder is built from the user name under /home, not from home, so with home
    // under /srv it still lies under /home and the user name.
    QTest::newRow("USER when USERNAME is unset, home elsewhere")
        << "/srv/anna" << "" << "anna" << "" << "/home/anna/quellmark/Zettelwald/App"
        << "/srv/anna/.config/zettelwerk/" << "/srv/anna/.config/zettelwerk.cfg" << "/srv/anna/Dokumente/Zettelwald";
    // USERNAME is used when it is set, and USER only when USERNAME is empty. A trailing slash on
    // home is not doubled in the paths built from it.
    QTest::newRow("USERNAME wins over USER")
        << "/home/bert/" << "bert" << "root" << "" << "/home/bert/quellmark/Zettelwald/App"
        << "/home/bert/.config/zettelwerk/" << "/home/bert/.config/zettelwerk.cfg" << "/home/bert/Dokumente/Zettelwald";
    // XDG_CONFIG_HOME replaces home/.config for both the configuration folder and the settings
    // file; the data folder stays under home.
    QTest::newRow("XDG_CONFIG_HOME")
        << "/home/c" << "" << "c" << "/tmp/cfg" << "/home/c/quellmark/Zettelwald/App"
        << "/tmp/cfg/zettelwerk/" << "/tmp/cfg/zettelwerk.cfg" << "/home/c/Dokumente/Zettelwald";
    // A trailing slash on XDG_CONFIG_HOME is dropped before the names are appended.
    QTest::newRow("XDG_CONFIG_HOME with slash")
        << "/home/c" << "" << "c" << "/tmp/cfg/" << "/home/c/quellmark/Zettelwald/App"
        << "/tmp/cfg/zettelwerk/" << "/tmp/cfg/zettelwerk.cfg" << "/home/c/Dokumente/Zettelwald";
}

void TestPaths::compute()
{
    QFETCH(QString, home);
    QFETCH(QString, userName);
    QFETCH(QString, user);
    QFETCH(QString, xdg);
    Environment env;
    env.home = home;
    env.userNameVar = userName;
    env.userVar = user;
    env.xdgConfigHome = xdg;
    env.hostName = QStringLiteral("pc");
    env.exeName = QStringLiteral("zettelwerk");
    env.workingDir = QStringLiteral("/opt");
    const AppPaths p = AppPaths::compute(env);
    QTEST(p.programDir, "programDir");
    QTEST(p.configDir, "configDir");
    QTEST(p.settingsFile, "settingsFile");
    QTEST(p.dataDir, "dataDir");
    // The resources folder replaces the last three characters of the program folder, App, with
    // Resources.
    QCOMPARE(p.resourcesDir, p.programDir.chopped(3) + QStringLiteral("Resources"));
    QCOMPARE(p.hostName, QStringLiteral("pc"));
    QCOMPARE(p.workingDir, QStringLiteral("/opt"));
}

void TestPaths::environmentFromSystem()
{
    // qputenv changes this process's environment, which fromSystem reads. An empty USERNAME makes
    // userName fall back to USER.
    qputenv("USERNAME", "");
    qputenv("USER", "anna");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg");
    const Environment env = Environment::fromSystem();
    QCOMPARE(env.userName(), QStringLiteral("anna"));
    QCOMPARE(env.xdgConfigHome, QStringLiteral("/tmp/xdg"));
    // The program name comes from the running test binary.
    QCOMPARE(env.exeName, QStringLiteral("tst_apppaths"));
    QCOMPARE(env.workingDir, QDir::currentPath());
    QVERIFY(!env.home.isEmpty());
    // fromSystem reads the environment again on each call, so the USERNAME set just now wins.
    qputenv("USERNAME", "bert");
    QCOMPARE(Environment::fromSystem().userName(), QStringLiteral("bert"));
}

void TestPaths::installedFromAPackage()
{
    // The program in <prefix>/bin takes the template and the help pages from
    // <prefix>/share/zettelwerk; the user's own folders stay where they are.
    const QString shared = QStringLiteral("/usr/share/zettelwerk");

    Environment env;
    env.home = QStringLiteral("/srv/anna");
    env.userVar = QStringLiteral("anna");
    env.exeName = QStringLiteral("zettelwerk");
    env.packageDataDir = shared;
    const AppPaths p = AppPaths::compute(env);
    QCOMPARE(p.programDir, shared);
    QCOMPARE(p.resourcesDir, shared);
    QCOMPARE(p.dataDir, QStringLiteral("/srv/anna/Dokumente/Zettelwald"));
    QCOMPARE(p.settingsFile, QStringLiteral("/srv/anna/.config/zettelwerk.cfg"));

    // Looked for beside the running program only: a test in the build tree has none.
    QCOMPARE(Environment::fromSystem().packageDataDir, QString());
}

void TestPaths::createsFoldersWithParents()
{
    // Home points into a temporary folder that is deleted when the test ends.
    QTemporaryDir dir;
    Environment env;
    env.home = dir.path();
    env.userVar = QStringLiteral("anna");
    env.exeName = QStringLiteral("zettelwerk");
    const AppPaths p = AppPaths::compute(env);
    // Neither Dokumente nor .config exists yet, so createFolders has to make the parent folders as
    // well.
    p.createFolders();
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Dokumente/Zettelwald"))).isDir());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral(".config/zettelwerk"))).isDir());
    // Only folders are made; the settings file is not written.
    QVERIFY(!QFileInfo::exists(p.settingsFile));
    // A second call, with every folder already present, must not throw.
    p.createFolders();
}

void TestPaths::reportsFolderThatCannotBeCreated()
{
    QTemporaryDir dir;
    // A plain file with the name of the data folder's parent makes creating the data folder fail.
    QFile blocker(dir.filePath(QStringLiteral("Dokumente")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Environment env;
    env.home = dir.path();
    env.userVar = QStringLiteral("anna");
    env.exeName = QStringLiteral("zettelwerk");
    const AppPaths p = AppPaths::compute(env);
    QString message;
    try {
        p.createFolders();
        QFAIL("the folder was reported as made");
    } catch (const FileError& e) {
        message = e.text();
    }
    // The FileError text must name the folder that could not be made and contain the German
    // failure wording.
    QVERIFY2(message.contains(p.dataDir), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("konnte nicht angelegt werden")), qPrintable(message));
    // The configuration folder is made all the same.
    QVERIFY(QFileInfo(p.configDir).isDir());
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_apppaths.moc"
