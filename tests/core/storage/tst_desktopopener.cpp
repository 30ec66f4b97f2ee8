// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/DesktopOpener.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using desktop::DesktopEnv;
using desktop::OpenCommand;

namespace {

// Environment "NAME=value;NAME=value", programs "a,b" on PATH; started commands are recorded.
DesktopEnv fakeEnv(const QString& variables, const QString& programs, QList<OpenCommand>* started = nullptr)
{
    // Each pair is split at its first '='; taking the section from field 1 onward keeps any
    // further '=' in the value.
    QHash<QString, QString> vars;
    for (const QString& pair : variables.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        vars.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    const QStringList onPath = programs.split(QLatin1Char(','), Qt::SkipEmptyParts);
    DesktopEnv env;
    // Each callback captures its own copy of the parsed data, so the returned env does not depend
    // on this function's locals.
    env.variable = [vars](const QString& name) { return vars.value(name); };
    env.installed = [onPath](const QString& program) { return onPath.contains(program); };
    // The starter records the program and its arguments when a list was passed, and always reports
    // a successful start.
    env.starter = [started](const QString& program, const QStringList& arguments) {
        if (started)
            started->append({program, arguments});
        return true;
    };
    return env;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private:
    // The temporary folder is a member, so the file made in initTestCase lasts for all the tests.
    QTemporaryDir m_dir;
    QString m_file;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Blanks and shell characters must reach the opener untouched.
        m_file = m_dir.filePath(QStringLiteral("Beleg 1; rm -rf ~ $(x).pdf"));
        // Opening for writing creates the file empty; the command rows need it to exist.
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    void detection_data()
    {
        QTest::addColumn<QString>("variables");
        QTest::addColumn<int>("kind");
        // Any value of GNOME_DESKTOP_SESSION_ID means GNOME, while DESKTOP_SESSION must match in
        // lower case.
        QTest::newRow("GNOME session id") << "GNOME_DESKTOP_SESSION_ID=this-is-deprecated" << int(desktop::DesktopKind::Gnome);
        QTest::newRow("session gnome") << "DESKTOP_SESSION=gnome" << int(desktop::DesktopKind::Gnome);
        QTest::newRow("session GNOME in upper case is other") << "DESKTOP_SESSION=GNOME" << int(desktop::DesktopKind::Other);
        QTest::newRow("KDE full session") << "KDE_FULL_SESSION=true" << int(desktop::DesktopKind::Kde);
        QTest::newRow("session kde") << "DESKTOP_SESSION=kde" << int(desktop::DesktopKind::Kde);
        // GNOME is checked before KDE, so when both are set the result is GNOME.
        QTest::newRow("GNOME wins over KDE") << "GNOME_DESKTOP_SESSION_ID=1;KDE_FULL_SESSION=true"
                                             << int(desktop::DesktopKind::Gnome);
        QTest::newRow("nothing set") << "" << int(desktop::DesktopKind::Other);
        QTest::newRow("session xfce") << "DESKTOP_SESSION=xfce" << int(desktop::DesktopKind::Other);
    }
    void detection()
    {
        QFETCH(QString, variables);
        QFETCH(int, kind);
        QCOMPARE(int(desktop::detectDesktop(fakeEnv(variables, QString()))), kind);
    }

    void command_data()
    {
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QString>("programs");
        QTest::addColumn<QString>("target"); // "FILE" and "DIR" stand for the temporary file and folder
        QTest::addColumn<QStringList>("command"); // program then arguments; empty: nothing is started

        // The help page address is built by the opener itself, and the row expects it to be passed
        // on unchanged.
        const QString page = desktop::helpPageAddress(QStringLiteral("anna"), QStringLiteral("index.htm"));
        QTest::newRow("gnome opens a file as one argument")
            << "DESKTOP_SESSION=gnome" << "gnome-open,xdg-open" << "FILE" << QStringList{"gnome-open", "FILE"};
        QTest::newRow("kde opens with exec and the file")
            << "KDE_FULL_SESSION=true" << "kfmclient,xdg-open" << "FILE" << QStringList{"kfmclient", "exec", "FILE"};
        QTest::newRow("gnome without gnome-open falls back to xdg-open")
            << "DESKTOP_SESSION=gnome" << "xdg-open" << "FILE" << QStringList{"xdg-open", "FILE"};
        QTest::newRow("kde without kfmclient falls back to xdg-open")
            << "DESKTOP_SESSION=kde" << "xdg-open" << "FILE" << QStringList{"xdg-open", "FILE"};
        QTest::newRow("another desktop uses xdg-open")
            << "DESKTOP_SESSION=xfce" << "gnome-open,xdg-open" << "FILE" << QStringList{"xdg-open", "FILE"};
        QTest::newRow("a folder opens too") << "DESKTOP_SESSION=gnome" << "gnome-open" << "DIR"
                                            << QStringList{"gnome-open", "DIR"};
        QTest::newRow("a help page address that is no file")
            << "DESKTOP_SESSION=gnome" << "gnome-open" << page << QStringList{"gnome-open", page};
        // With no variables and no installed programs xdg-open is still started, so its presence
        // on PATH is not checked.
        QTest::newRow("a web address with .de") << "" << "" << "www.example.de" << QStringList{"xdg-open", "www.example.de"};
        // The path does not exist, so it is opened because of its extension, compared without
        // case; a missing .pdf below opens nothing.
        QTest::newRow("upper-case extension counts") << "" << "" << "/nirgends/LIESMICH.TXT"
                                                     << QStringList{"xdg-open", "/nirgends/LIESMICH.TXT"};
        QTest::newRow("a missing file opens nothing") << "DESKTOP_SESSION=gnome" << "gnome-open" << "/nirgends/beleg.pdf"
                                                      << QStringList{};
        QTest::newRow("an empty target opens nothing") << "DESKTOP_SESSION=gnome" << "gnome-open" << "" << QStringList{};
    }
    void command()
    {
        QFETCH(QString, variables);
        QFETCH(QString, programs);
        QFETCH(QString, target);
        QFETCH(QStringList, command);
        // FILE and DIR are replaced in both the target and the expected command, so the expected
        // arguments hold the real temporary paths.
        const auto resolve = [this](QString s) {
            return s == QLatin1String("FILE") ? m_file : s == QLatin1String("DIR") ? m_dir.path() : s;
        };
        target = resolve(target);
        for (QString& part : command)
            part = resolve(part);

        QList<OpenCommand> started;
        desktop::openDocument(target, fakeEnv(variables, programs, &started));
        if (command.isEmpty()) {
            QVERIFY(started.isEmpty());
            return;
        }
        // Exactly one program is started, and the target arrives as a single argument with its
        // blanks and shell characters intact.
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().program, command.first());
        QCOMPARE(started.first().arguments, command.mid(1));
    }

    void helpPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("address");
        // Help pages are addressed as file URLs under the user's home and the html folder of the
        // resources, with any #anchor kept.
        QTest::newRow("contents") << "index.htm" << "file:///home/anna/quellmark/Zettelwald/Resources/html/index.htm";
        QTest::newRow("field 7 anchor") << "EURTexte.htm#07"
                                        << "file:///home/anna/quellmark/Zettelwald/Resources/html/EURTexte.htm#07";
    }
    void helpPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, address);
        QList<OpenCommand> started;
        // openHelpPage builds the address for the given user and page, then hands it to the opener
        // as one argument.
        desktop::openHelpPage(page, QStringLiteral("anna"), fakeEnv(QStringLiteral("DESKTOP_SESSION=gnome"),
                                                                    QStringLiteral("gnome-open"), &started));
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().arguments, QStringList{address});
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktopopener.moc"
