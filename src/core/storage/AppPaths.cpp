// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/AppPaths.h"

#include "core/base/Errors.h"
#include "core/storage/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

Environment Environment::fromSystem()
{
    Environment env;
    env.home = QDir::homePath();
    env.userNameVar = qEnvironmentVariable("USERNAME");
    env.userVar = qEnvironmentVariable("USER");
    // Without either variable (a service or cron environment) the account name stands in,
    // so the program folder never becomes "/home//...".
    if (env.userNameVar.isEmpty() && env.userVar.isEmpty()) {
        if (const passwd* pw = getpwuid(getuid()))
            env.userVar = QString::fromLocal8Bit(pw->pw_name);
    }
    env.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    env.hostName = QSysInfo::machineHostName();
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                     : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    env.exeName = QFileInfo(exe).completeBaseName();
    const QString shared = QFileInfo(exe).absolutePath() + QStringLiteral("/../share/zettelwerk");
    if (QFileInfo(shared).isDir())
        env.packageDataDir = QDir::cleanPath(shared);
    env.workingDir = QDir::currentPath();
    return env;
}

QString Environment::userName() const
{
    return userNameVar.isEmpty() ? userVar : userNameVar;
}

AppPaths AppPaths::compute(const Environment& env)
{
    AppPaths p;
    p.userName = env.userName();
    p.hostName = env.hostName;
    p.workingDir = env.workingDir;
    // These two follow the installed layout below /home, wherever the home folder really is.
    const QString base = QStringLiteral("/home/") + p.userName + QStringLiteral("/quellmark/Zettelwald");
    p.programDir = base + QStringLiteral("/App");
    p.resourcesDir = base + QStringLiteral("/Resources");
    // A program installed from a package (in /usr/bin, say) finds nothing below /home: it takes
    // its template and help pages from where the package put them.
    if (!env.packageDataDir.isEmpty())
        p.programDir = p.resourcesDir = env.packageDataDir;
    const QString configHome =
        withTrailingSlash(env.xdgConfigHome.isEmpty() ? withTrailingSlash(env.home) + QStringLiteral(".config") : env.xdgConfigHome);
    p.configDir = configHome + env.exeName + QLatin1Char('/');
    p.settingsFile = configHome + env.exeName + QStringLiteral(".cfg");
    p.dataDir = withTrailingSlash(env.home) + QStringLiteral("Dokumente/Zettelwald");
    return p;
}

void AppPaths::createFolders() const
{
    QString first;
    for (const QString& dir : {configDir, dataDir}) {
        if (!QDir().mkpath(dir) && first.isEmpty())
            first = QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(dir);
    }
    if (!first.isEmpty())
        throw FileError(first);
}
