// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// A window's bounds and state as stored in the settings: "left^top^right^bottom^state^" under the
// section host name + ":WinPos". State 1 is normal (also minimised), 2 minimised, 3 maximised.
struct WinPlacement
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int state = 1;
};

QString winPosValue(const WinPlacement& p);

// Writes the entry. When the settings file cannot be written, message receives
// "Nach <file> konnte nicht geschrieben werden!\r\rMöglicherweise bestehen keine Schreibrechte des Anwenders."
void saveWindowPosition(const QString& settingsFile, const QString& hostName, const QString& key,
                        const WinPlacement& placement, const std::function<void(const QString&)>& message);

struct RestoredPlacement
{
    bool found = false; // an entry exists (the main window is then not centred)
    bool valid = false; // it is made of five integers; otherwise the window stays as it is
    WinPlacement placement;
};
RestoredPlacement restoreWindowPosition(const QString& settingsFile, const QString& hostName, const QString& key);
