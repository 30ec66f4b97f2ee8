// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's current printer: the one printouts go to unless the print dialog picks another.
// It starts as the system's default printer; the print commands and the options dialog switch it
// to the stored standard printer when that is installed.
namespace printers {

// Names of the installed printers in the platform's order.
QStringList installed();
// The current printer's name; empty when no printer is installed.
QString current();
// Makes an installed printer current; false (and nothing changed) for any other name.
bool select(const QString& name);
// Reads "Drucken"/"ActivePrinter" from the settings file and selects that printer when it is
// installed.
void selectStored(const QString& settingsFile);

// Tests stand in a list of installed printers (nullopt: the real ones again).
void setInstalledForTests(const std::optional<QStringList>& names);

} // namespace printers
