// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// zettelwerk-cli run as its own process, as a user calls it. Tests that include this define
// ZW_CLI as the path of the program.
struct CliRun
{
    int code = -1; // -1 when it did not finish or crashed
    QString out;
    QString err;
};

// The environment of the test with HOME at home: the program makes its folders there.
inline QProcessEnvironment cliEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

inline CliRun runCli(const QStringList& args, const QProcessEnvironment& env, const QString& workDir = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(ZW_CLI), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}
