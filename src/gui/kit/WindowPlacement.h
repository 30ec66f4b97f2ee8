// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Window bounds and state stored in the settings under the host name (see platform/WinPos.h).
// Restores the stored bounds and state; false when nothing is stored under the key.
bool restoreWindowPlacement(QWidget* window, const QString& settingsFile, const QString& hostName,
                            const QString& key);
// Stores the window's bounds (its normal ones when maximised) and state; message receives the
// text when the settings file cannot be written.
void storeWindowPlacement(const QWidget* window, const QString& settingsFile, const QString& hostName,
                          const QString& key, const std::function<void(const QString&)>& message);
