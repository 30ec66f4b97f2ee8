// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/WindowPositions.h"

#include "core/base/Errors.h"
#include "core/storage/IniFile.h"
#include "core/base/Numbers.h"
#include "core/storage/TextFiles.h"

#include <limits>

namespace {

QString winPosSection(const QString& hostName)
{
    // The section name carries the host name, so each host keeps its own window positions in the
    // same settings file.
    return hostName + QStringLiteral(":WinPos");
}

bool toInt(const QString& text, int& value)
{
    // Parses into 64 bits first so that a number outside the int range is refused instead of being
    // cut down.
    qint64 v = 0;
    if (!num::tryStrToInt(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

} // namespace

QString winPosValue(const WinPlacement& p)
{
    // A minimised window is stored as a normal one.
    const int state = p.state == 3 ? 3 : 1;
    // For example, a maximised window at 10,20 to 810,620 gives "10^20^810^620^3^", with the
    // trailing separator that nthField accepts.
    return QStringLiteral("%1^%2^%3^%4^%5^").arg(p.left).arg(p.top).arg(p.right).arg(p.bottom).arg(state);
}

void saveWindowPosition(const QString& settingsFile, const QString& hostName, const QString& key,
                        const WinPlacement& placement, const std::function<void(const QString&)>& message)
{
    IniFile ini(settingsFile);
    ini.writeString(winPosSection(hostName), key, winPosValue(placement));
    try {
        ini.save();
    } catch (const FileError&) {
        if (message)
            message(QStringLiteral("Nach ") + settingsFile
                    + QStringLiteral(" konnte nicht geschrieben werden!\r\rMöglicherweise bestehen keine Schreibrechte "
                                     "des Anwenders."));
    }
}

RestoredPlacement restoreWindowPosition(const QString& settingsFile, const QString& hostName, const QString& key)
{
    RestoredPlacement r;
    const QString value = IniFile(settingsFile).readString(winPosSection(hostName), key);
    // No entry leaves both found and valid false.
    if (value.isEmpty())
        return r;
    // found is set before parsing, so a malformed entry gives found = true and valid = false, and
    // the caller can tell the two cases apart.
    r.found = true;
    int v[5] = {};
    for (int i = 0; i < 5; ++i) {
        // A missing field reads as an empty string from nthField, and if any of the five does not
        // parse, placement keeps its defaults.
        if (!toInt(nthField(QLatin1Char('^'), value, i + 1), v[i]))
            return r;
    }
    r.valid = true;
    r.placement = WinPlacement{v[0], v[1], v[2], v[3], v[4]};
    return r;
}
