// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Hands files, folders and help pages to the desktop's own opener.
namespace desktop {

enum class DesktopKind { Other, Kde, Gnome };

// What the opener looks at and does. Tests replace the parts; the program uses system().
struct DesktopEnv
{
    std::function<QString(const QString& variable)> variable;    // environment lookup
    std::function<bool(const QString& program)> installed;       // found on PATH
    std::function<bool(const QString& program, const QStringList& arguments)> starter; // detached start

    static DesktopEnv system();
};

struct OpenCommand
{
    QString program;
    QStringList arguments; // the target is always one argument of its own
    bool operator==(const OpenCommand&) const = default;
};

// GNOME when GNOME_DESKTOP_SESSION_ID is set or DESKTOP_SESSION is "gnome"; KDE when
// KDE_FULL_SESSION is set or DESKTOP_SESSION is "kde"; other otherwise (checked in that order).
DesktopKind detectDesktop(const DesktopEnv& env);

// The command that opens the target, or nothing when the target is neither an existing file or
// folder nor an address of a help or web page. Without a GNOME or KDE opener, xdg-open is used.
std::optional<OpenCommand> openCommand(const QString& target, const DesktopEnv& env);

// Starts the opener without waiting for it; nothing is reported.
void openDocument(const QString& target, const DesktopEnv& env = DesktopEnv::system());

// "file:///home/<user>/quellmark/Zettelwald/Resources/html/<page>"
QString helpPageAddress(const QString& userName, const QString& page);
void openHelpPage(const QString& page, const QString& userName, const DesktopEnv& env = DesktopEnv::system());

// The file of a help page ("EURTexte.htm#07") in the folder "html" of the resources folder,
// without its anchor.
QString helpPageFile(const QString& resourcesDir, const QString& page);
// Opens a help page of the resources folder as "file://" + its file and anchor. FileError with a
// German message for the user when the page is not installed, no opener is installed or the
// opener could not be started.
void openHelp(const QString& resourcesDir, const QString& page, const DesktopEnv& env = DesktopEnv::system());

} // namespace desktop
