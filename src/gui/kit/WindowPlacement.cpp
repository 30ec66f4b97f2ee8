// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/WindowPlacement.h"

#include "core/storage/WindowPositions.h"

#include <QWidget>

bool restoreWindowPlacement(QWidget* window, const QString& settingsFile, const QString& hostName, const QString& key)
{
    // found false means nothing is stored under the key. found but not valid still returns true,
    // so the caller treats it as stored while the window is left as it is.
    const RestoredPlacement restored = restoreWindowPosition(settingsFile, hostName, key);
    if (!restored.found)
        return false;
    if (!restored.valid)
        return true;
    const WinPlacement& p = restored.placement;
    // Bounds with no positive width or height are skipped, but the state below is still applied.
    if (p.right > p.left && p.bottom > p.top)
        window->setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    // 3 maximises, 2 minimises, 1 returns to the normal state; any other value leaves the window's
    // state alone.
    if (p.state == 3)
        window->setWindowState(Qt::WindowMaximized);
    else if (p.state == 2)
        window->setWindowState(Qt::WindowMinimized);
    else if (p.state == 1)
        window->setWindowState(Qt::WindowNoState);
    return true;
}

void storeWindowPlacement(const QWidget* window, const QString& settingsFile, const QString& hostName,
                          const QString& key, const std::function<void(const QString&)>& message)
{
    // A maximised window keeps its normal bounds, so that leaving the maximised state later
    // gives a sensible size.
    const QRect g = window->isMaximized() ? window->normalGeometry() : window->geometry();
    WinPlacement placement;
    placement.left = g.left();
    placement.top = g.top();
    // right and bottom lie just past the window: left 10 and width 800 give right 810, which
    // restore turns back into width 800.
    placement.right = g.left() + g.width();
    placement.bottom = g.top() + g.height();
    // Only 3 (maximised) or 1 is written; a minimised window is stored as 1.
    placement.state = window->isMaximized() ? 3 : 1;
    saveWindowPosition(settingsFile, hostName, key, placement, message);
}
