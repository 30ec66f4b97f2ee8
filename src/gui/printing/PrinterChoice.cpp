// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/printing/PrinterChoice.h"

#include "core/storage/IniFile.h"

#include <QPrinterInfo>

namespace printers {
namespace {

// Function-local static: nullopt uses the platform's printers; tests set a list through
// setInstalledForTests.
std::optional<QStringList>& fakeInstalled()
{
    static std::optional<QStringList> names;
    return names;
}

// The selected name, empty until select succeeds; shared by the whole process.
QString& chosen()
{
    static QString name;
    return name;
}

QString defaultPrinter()
{
    // With a test list, its first entry counts as the default; an empty list gives an empty name.
    if (fakeInstalled())
        return fakeInstalled()->value(0);
    return QPrinterInfo::defaultPrinterName();
}

} // namespace

QStringList installed()
{
    if (fakeInstalled())
        return *fakeInstalled();
    return QPrinterInfo::availablePrinterNames();
}

// Checked in order: the chosen printer if it is still installed, then the default, then the first
// installed; empty when none exists.
QString current()
{
    const QStringList names = installed();
    if (!chosen().isEmpty() && names.contains(chosen()))
        return chosen();
    const QString fallback = defaultPrinter();
    if (!fallback.isEmpty())
        return fallback;
    return names.value(0);
}

bool select(const QString& name)
{
    if (name.isEmpty() || !installed().contains(name))
        return false;
    chosen() = name;
    return true;
}

void selectStored(const QString& settingsFile)
{
    select(IniFile(settingsFile).readString(QStringLiteral("Drucken"), QStringLiteral("ActivePrinter")));
}

void setInstalledForTests(const std::optional<QStringList>& names)
{
    fakeInstalled() = names;
    // Clears the choice as well, so each test starts from the default printer.
    chosen().clear();
}

} // namespace printers
