// SPDX-License-Identifier: GPL-3.0-or-later
// The calls of zettelwerk and zettelwerk-cli as a shell user makes them: help, version, unknown
// options, and what reaches standard error when a file cannot be read.
#include "support/LedgerBuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Holds the result of one program run. code is -1 when the process timed out or did not exit
// normally, and both streams are decoded as UTF-8.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class TestCliArguments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void calls_data();
    void calls();
    void everyCommandHasHelp_data();
    void everyCommandHasHelp();
    void qtWarningsStayHidden_data();
    void qtWarningsStayHidden();

private:
    // An empty env means the system environment. In either case HOME is pointed at the temporary
    // folder.
    Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {});
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced in init, so files one test writes do not reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliArguments::init()
{
    // Assigning a new QTemporaryDir destroys the previous one, which removes its folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // buch.zwk holds one booking dated 05.03.2011. The rows in calls read it wherever they name
    // "@/buch.zwk".
    ledgerOf({{{"Beleg", "1"}, {"Datum", "05.03.2011"}, {"Kategorie", "Büro"}, {"Buchungstext", "Briefmarken"},
               {"Aus", "11,90"}, {"Netto", "10,00"}, {"MWSt", "1,90"}, {"ID", "1"}}})
        .saveToFile(path(QStringLiteral("buch.zwk")));
    // falsch.zwk holds one plain text line that is no ledger. The file is closed when wrong goes
    // out of scope at the end of init, before any run reads it.
    QFile wrong(path(QStringLiteral("falsch.zwk")));
    QVERIFY(wrong.open(QIODevice::WriteOnly));
    wrong.write("Beleg;Datum\n");
}

Run TestCliArguments::run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    QProcessEnvironment e = env.isEmpty() ? QProcessEnvironment::systemEnvironment() : env;
    e.insert(QStringLiteral("HOME"), m_dir->path()); // the program makes its folders there
    p.setProcessEnvironment(e);
    QStringList a;
    // Every '@' in every argument is replaced, not only a leading one, so data rows can name files
    // without knowing the folder path.
    for (const QString& arg : args)
        a << QString(arg).replace(QLatin1Char('@'), m_dir->path());
    // ZW_CLI and ZW_APP supply the two program paths. Any program value other than "cli" runs the
    // app.
    p.start(program == u"cli" ? QStringLiteral(ZW_CLI) : QStringLiteral(ZW_APP), a);
    Run r;
    // After 30 seconds the process is killed and reaped. The Run keeps code -1 and empty streams,
    // so every comparison on it fails.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    // A crash gives -1. No data row expects -1, so a crash always fails the row.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// '@' is replaced in out and err too, inside calls. An empty expectation means the stream must be
// empty; any other value must appear as a substring.
void TestCliArguments::calls_data()
{
    QTest::addColumn<QString>("program"); // "cli" or "app"
    QTest::addColumn<QStringList>("args"); // "@" stands for the temporary folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a part of standard output; empty: nothing at all
    QTest::addColumn<QString>("err"); // a part of standard error; empty: nothing at all

    // The rows follow the rule this text states: 2 for a bad call such as an unknown option, 1 for
    // a file that cannot be read or a refusal, and 0 otherwise.
    const QString exitCodes = QStringLiteral("Rückgabewerte: 0 erledigt, 1 abgelehnt oder fehlgeschlagen, 2 falscher Aufruf.");
    // The overview lists each command on a line indented by two spaces. everyCommandHasHelp_data
    // relies on that layout.
    QTest::newRow("cli --help lists the commands and the exit codes")
        << "cli" << QStringList{"--help"} << 0 << QStringLiteral("  check BUCHDATEI\n") << QString();
    QTest::newRow("cli -h") << "cli" << QStringList{"-h"} << 0 << exitCodes << QString();
    QTest::newRow("cli --version") << "cli" << QStringList{"--version"} << 0
                                   << QStringLiteral("zettelwerk-cli " ZW_VERSION "\n") << QString();
    QTest::newRow("cli unknown option names itself")
        << "cli" << QStringList{"--farbe"} << 2 << QString() << QStringLiteral("Unbekannte Option: --farbe\n");
    QTest::newRow("cli unknown option of a command")
        << "cli" << QStringList{"report", "@/buch.zwk", "--farbe"} << 2 << QString()
        << QStringLiteral("Unbekannte Option: --farbe\n");
    // An unknown command writes both the error and the usage line to standard error, and nothing
    // to standard output.
    QTest::newRow("cli names an unknown command")
        << "cli" << QStringList{"frobnicate", "@/buch.zwk"} << 2 << QString()
        << QStringLiteral("Unbekannter Befehl: frobnicate\nAufruf: zettelwerk-cli BEFEHL ...\n");
    // "--today" is a general option: before the command as well as among its arguments.
    QTest::newRow("cli --today before the command")
        << "cli" << QStringList{"--today", "05.03.2011", "list", "@/buch.zwk"} << 0
        << QStringLiteral("\nZeitraum:            2011, Alle Quartale\n") << QString();
    QTest::newRow("cli --today before a command that needs no date")
        << "cli" << QStringList{"--today", "05.03.2011", "table", "fields", "@/buch.zwk"} << 0
        << QStringLiteral("1\tBeleg\n") << QString();
    // print reports the page count and the output path on standard output. The '@' in the expected
    // text is replaced with the folder before comparing.
    QTest::newRow("cli --today before print")
        << "cli"
        << QStringList{"--today", "05.03.2011", "print", "@/buch.zwk", "--list", "bookings", "--out", "@/l.pdf"} << 0
        << QStringLiteral("1 Seite: @/l.pdf\n") << QString();
    // A bad --today value is a bad call, so the exit code is 2, not the 1 used for file errors.
    QTest::newRow("cli a bad --today before the command")
        << "cli" << QStringList{"--today", "gestern", "list", "@/buch.zwk"} << 2 << QString()
        << QStringLiteral("Ungültiges Datum für --today: gestern\n");
    QTest::newRow("cli export --help names the separator it replaces")
        << "cli" << QStringList{"export", "--help"} << 0
        << QStringLiteral("  --semicolon          Semikolon statt Tabulator als Trennzeichen\n") << QString();
    QTest::newRow("cli list --help says which way --downsort sorts")
        << "cli" << QStringList{"list", "--help"} << 0
        << QStringLiteral("  --downsort true|false    aufsteigend (Vorgabe) oder absteigend anzeigen\n") << QString();
    QTest::newRow("cli report --help names the half-year rule before 2004 as the default")
        << "cli" << QStringList{"report", "--help"} << 0
        << QStringLiteral("  --monthly            AfA auch für Anschaffungen vor 2004 monatsgenau "
                          "(Vorgabe: für sie die\n                       Halbjahresregel, ab 2004 immer monatsgenau")
        << QString();
    // Without arguments the usage goes to standard error with code 2, and standard output stays
    // empty.
    QTest::newRow("cli without arguments shows the commands as before, as a bad call")
        << "cli" << QStringList{} << 2 << QString() << QStringLiteral("Aufruf: zettelwerk-cli BEFEHL ...\n");
    // A --help after the command's arguments still prints that command's help and exits 0,
    // although --year was given.
    QTest::newRow("cli --help after a command's arguments")
        << "cli" << QStringList{"report", "@/buch.zwk", "--year", "2011", "--help"} << 0
        << QStringLiteral("Aufruf: zettelwerk-cli report BUCHDATEI") << QString();
    // "--help" as the value a table cell is set to is a value, not a question for help.
    QTest::newRow("cli --help as a value")
        << "cli" << QStringList{"table", "set", "@/fehlt.zwk", "Beleg", "0", "--help"} << 1 << QString()
        << QStringLiteral("Datei nicht gefunden: @/fehlt.zwk");
    QTest::newRow("cli names a missing file") << "cli" << QStringList{"list", "@/fehlt.zwk"} << 1 << QString()
                                              << QStringLiteral("Datei nicht gefunden: @/fehlt.zwk");
    QTest::newRow("cli names a file of the wrong format")
        << "cli" << QStringList{"report", "@/falsch.zwk"} << 1 << QString()
        << QStringLiteral("Datei hat falsches Datenformat! Die Datei \"@/falsch.zwk\" ist keine "
                          "Zettelwerk-Buchungsdatei oder beschädigt.\n");
    // Only the quoted folder path has to appear on standard error; the rest of the wording is
    // free.
    QTest::newRow("cli names a folder given as file") << "cli" << QStringList{"table", "dump", "@"} << 1 << QString()
                                                      << QStringLiteral("\"@\"");

    QTest::newRow("app --help") << "app" << QStringList{"--help"} << 0
                                << QStringLiteral("Aufruf: zettelwerk [BUCHDATEI]\n") << QString();
    QTest::newRow("app -h names the exit codes") << "app" << QStringList{"-h"} << 0
                                                 << QStringLiteral("Rückgabewerte: 0 erledigt") << QString();
    QTest::newRow("app --version") << "app" << QStringList{"--version"} << 0
                                   << QStringLiteral("zettelwerk " ZW_VERSION "\n") << QString();
    QTest::newRow("app unknown option names itself")
        << "app" << QStringList{"--farbe"} << 2 << QString() << QStringLiteral("Unbekannte Option: --farbe\n");
    // Two ledger paths make a bad call, with code 2.
    QTest::newRow("app opens one ledger at a time")
        << "app" << QStringList{"@/buch.zwk", "@/falsch.zwk"} << 2 << QString()
        << QStringLiteral("eine Buchungsdatei auf einmal");
}

// Where a substring check fails, the whole actual stream is printed, so the failure shows what the
// program really wrote.
void TestCliArguments::calls()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    out.replace(QLatin1Char('@'), m_dir->path());
    err.replace(QLatin1Char('@'), m_dir->path());
    const Run r = run(program, args);
    QCOMPARE(r.code, exitCode);
    if (out.isEmpty())
        QCOMPARE(r.out, QString());
    else
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
    if (err.isEmpty())
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

// Builds one row per command from the live --help output. A line counts as a command when it
// starts with exactly two spaces and its third character is neither a space nor '-'.
void TestCliArguments::everyCommandHasHelp_data()
{
    QTest::addColumn<QString>("command");
    // Every command of the overview.
    const Run overview = run(QStringLiteral("cli"), {QStringLiteral("--help")});
    const QStringList lines = overview.out.split(u'\n');
    int commands = 0;
    for (const QString& line : lines) {
        // For example, "  check BUCHDATEI" yields "check". Option lines like "  --x" and
        // continuation lines indented further are skipped.
        if (!line.startsWith(QStringLiteral("  ")) || line.at(2) == u' ' || line.at(2) == u'-')
            continue;
        const QString name = line.mid(2).section(u' ', 0, 0);
        QTest::newRow(qPrintable(name)) << name;
        ++commands;
    }
    // At least eight commands are required, so a changed overview layout cannot pass with zero
    // rows.
    QVERIFY(commands >= 8);
}

void TestCliArguments::everyCommandHasHelp()
{
    QFETCH(QString, command);
    // Both spellings must print a usage line that starts with the command name and a space, with
    // code 0 and nothing on standard error.
    for (const QString& ask : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Run r = run(QStringLiteral("cli"), {command, ask});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.startsWith(QStringLiteral("Aufruf: zettelwerk-cli ") + command + u' '), qPrintable(r.out));
        // More than the one line of the overview: what the command does.
        QVERIFY2(r.out.contains(QStringLiteral("\n\n")), qPrintable(r.out));
    }
}

// The second row uses a runtime folder with owner rwx and read and execute for others (mode 0705),
// which is open to others.
void TestCliArguments::qtWarningsStayHidden_data()
{
    QTest::addColumn<QString>("runtimeDir"); // empty: XDG_RUNTIME_DIR not set
    QTest::newRow("XDG_RUNTIME_DIR not set") << QString();
    QTest::newRow("XDG_RUNTIME_DIR open to all") << QStringLiteral("@/runtime");
}

void TestCliArguments::qtWarningsStayHidden()
{
    QFETCH(QString, runtimeDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_RUNTIME_DIR is removed first, so the first row really has none even when the test's own
    // environment sets one.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtimeDir.isEmpty()) {
        runtimeDir.replace(QLatin1Char('@'), m_dir->path());
        QVERIFY(QDir().mkpath(runtimeDir));
        QVERIFY(QFile::setPermissions(runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    }
    // Printing lays out text with fonts, the path on which Qt looks for its runtime folder.
    const Run r = run(QStringLiteral("cli"),
                      {QStringLiteral("print"), QStringLiteral("@/buch.zwk"), QStringLiteral("--list"),
                       QStringLiteral("bookings"), QStringLiteral("--out"), QStringLiteral("@/liste.pdf"),
                       QStringLiteral("--year"), QStringLiteral("2011")},
                      env);
    // Standard error is compared first, so a Qt warning shows up as the failure text rather than
    // as a bare exit code.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QVERIFY(QFile::exists(path(QStringLiteral("liste.pdf"))));
    // Our own messages still come through.
    const Run missing = run(QStringLiteral("cli"),
                            {QStringLiteral("print"), QStringLiteral("@/fehlt.zwk"), QStringLiteral("--list"),
                             QStringLiteral("bookings"), QStringLiteral("--out"), QStringLiteral("@/x.pdf")},
                            env);
    // The same environment must still let the program's own message through, word for word. Hiding
    // Qt's warnings must not silence the program's errors.
    QCOMPARE(missing.code, 1);
    QCOMPARE(missing.err, QStringLiteral("Datei nicht gefunden: %1\n").arg(path(QStringLiteral("fehlt.zwk"))));
}

QTEST_GUILESS_MAIN(TestCliArguments)
#include "tst_cliarguments.moc"
