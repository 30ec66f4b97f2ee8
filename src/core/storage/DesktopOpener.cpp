// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/DesktopOpener.h"

#include "core/base/Errors.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace desktop {

// Each part works on the live process: a variable is looked up in the system environment at every
// call, installed means QStandardPaths finds the name on PATH, and starter starts the program
// detached and returns whether it started, without waiting for it.
DesktopEnv DesktopEnv::system()
{
    DesktopEnv env;
    env.variable = [](const QString& name) { return QProcessEnvironment::systemEnvironment().value(name); };
    env.installed = [](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); };
    env.starter = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return env;
}

DesktopKind detectDesktop(const DesktopEnv& env)
{
    // DESKTOP_SESSION is read once for both tests; GNOME is tested first, so a session with both
    // GNOME_DESKTOP_SESSION_ID and KDE_FULL_SESSION set counts as GNOME.
    const QString session = env.variable(QStringLiteral("DESKTOP_SESSION"));
    if (!env.variable(QStringLiteral("GNOME_DESKTOP_SESSION_ID")).isEmpty() || session == QLatin1String("gnome"))
        return DesktopKind::Gnome;
    if (!env.variable(QStringLiteral("KDE_FULL_SESSION")).isEmpty() || session == QLatin1String("kde"))
        return DesktopKind::Kde;
    return DesktopKind::Other;
}

namespace {

// The opener gets the target as one argument of its own: no shell, so blanks and shell
// characters in file names stay part of the name. Current desktops often lack gnome-open and
// kfmclient; xdg-open is the freedesktop opener they all ship.
OpenCommand opener(const QString& target, const DesktopEnv& env)
{
    // The desktop's own opener is used only when it is on PATH; otherwise the case breaks out to
    // xdg-open, so KDE without kfmclient gives {"xdg-open", {target}}.
    switch (detectDesktop(env)) {
    case DesktopKind::Gnome:
        if (env.installed(QStringLiteral("gnome-open")))
            return {QStringLiteral("gnome-open"), {target}};
        break;
    case DesktopKind::Kde:
        // kfmclient takes the word "exec" as its first argument, with the target as a second
        // argument of its own.
        if (env.installed(QStringLiteral("kfmclient")))
            return {QStringLiteral("kfmclient"), {QStringLiteral("exec"), target}};
        break;
    case DesktopKind::Other:
        break;
    }
    return {QStringLiteral("xdg-open"), {target}};
}

bool isPageAddress(const QString& target)
{
    // Case-insensitive substring tests anywhere in the text: "Hilfe.HTM#07" matches, and ".htm"
    // also matches ".html".
    const QString lower = target.toLower();
    return lower.contains(QLatin1String(".htm")) || lower.contains(QLatin1String(".de"))
        || lower.contains(QLatin1String(".txt"));
}

} // namespace

std::optional<OpenCommand> openCommand(const QString& target, const DesktopEnv& env)
{
    // An empty target gives no command, so no opener is ever started with an empty argument.
    if (target.isEmpty())
        return std::nullopt;
    const QFileInfo info(target);
    if ((info.exists() && !info.isDir()) || isPageAddress(target) || info.isDir())
        return opener(target, env);
    return std::nullopt;
}

void openDocument(const QString& target, const DesktopEnv& env)
{
    if (const auto command = openCommand(target, env))
        env.starter(command->program, command->arguments);
}

QString helpPageAddress(const QString& userName, const QString& page)
{
    // The page keeps any anchor, so "seite.htm#07" ends the address with "#07".
    return QStringLiteral("file:///home/") + userName + QStringLiteral("/quellmark/Zettelwald/Resources/html/") + page;
}

void openHelpPage(const QString& page, const QString& userName, const DesktopEnv& env)
{
    openDocument(helpPageAddress(userName, page), env);
}

QString helpPageFile(const QString& resourcesDir, const QString& page)
{
    // The anchor names a place inside the page, not part of the file name: for "EURTexte.htm#07"
    // the '#' is at index 12, and left(12) gives "EURTexte.htm".
    const qsizetype anchor = page.indexOf(QLatin1Char('#'));
    return resourcesDir + QStringLiteral("/html/") + (anchor < 0 ? page : page.left(anchor));
}

void openHelp(const QString& resourcesDir, const QString& page, const DesktopEnv& env)
{
    const QString file = helpPageFile(resourcesDir, page);
    // Checked before any opener is looked at, so a page that is not installed gets the install
    // message rather than an opener failure.
    if (!QFileInfo(file).isFile())
        throw FileError(QStringLiteral("Die Hilfeseite \"%1\" ist nicht installiert: %2 fehlt.\n\n"
                              "Installieren Sie Zettelwerk mit \"bash scripts/run.sh\" oder \"cmake --install build\"; "
                              "die Hilfeseiten kommen dann in den Ordner %3/html.")
            .arg(QFileInfo(file).fileName(), file, resourcesDir));
    // Unlike the file checked above, the address keeps the anchor so that the browser jumps to it.
    const QString address = QStringLiteral("file://") + resourcesDir + QStringLiteral("/html/") + page;
    const std::optional<OpenCommand> command = openCommand(address, env);
    // opener() returns xdg-open without checking it, so the chosen program is checked here; a page
    // whose name none of the page tests match gives no command, and the message then names
    // xdg-open.
    if (!command || !env.installed(command->program))
        throw FileError(QStringLiteral("Zum Öffnen der Hilfe wurde kein Programm gefunden (%1 fehlt; unter Debian im Paket "
                              "xdg-utils).\n\nSie können die Hilfeseite %2 auch selbst im Browser öffnen.")
            .arg(command ? command->program : QStringLiteral("xdg-open"), file));
    // starter gives false when the process could not be started at all.
    if (!env.starter(command->program, command->arguments))
        throw FileError(QStringLiteral("Die Hilfeseite konnte nicht geöffnet werden: %1 ließ sich nicht starten.\n\n"
                              "Sie können die Hilfeseite %2 auch selbst im Browser öffnen.")
            .arg(command->program, file));
}

} // namespace desktop
