// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the start-up set-up looks at. Tests build one by hand; the program takes the real one.
struct Environment
{
    QString home;          // the home folder as the platform reports it
    QString userNameVar;   // $USERNAME
    QString userVar;       // $USER
    QString xdgConfigHome; // $XDG_CONFIG_HOME (empty: home + "/.config")
    QString hostName;
    QString exeName;       // executable file name without extension ("zettelwerk")
    QString workingDir;    // the process's working folder (category templates)
    // Installed by a package: the folder "share/zettelwerk" beside the program's "bin", which
    // holds the category template and the help pages; empty otherwise.
    QString packageDataDir;

    static Environment fromSystem();
    QString userName() const; // USERNAME, or USER when USERNAME is empty
};

// The program's folders and settings file. Folders have no trailing "/" except configDir.
struct AppPaths
{
    QString programDir;   // "/home/" + user + "/quellmark/Zettelwald/App", or the package's data folder
    QString resourcesDir; // "/home/" + user + "/quellmark/Zettelwald/Resources", or the package's data folder
    QString configDir;    // config home + "/" + exeName + "/"
    QString settingsFile; // config home + "/" + exeName + ".cfg"
    QString dataDir;      // home + "/Dokumente/Zettelwald"
    QString workingDir;
    QString hostName;
    QString userName;

    static AppPaths compute(const Environment& env);
    // Creates the configuration and data folders with their parents. FileError with the German
    // message of the first failure, after trying both.
    void createFolders() const;
};
