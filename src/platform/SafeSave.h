// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file with data through a temporary file in the same folder; the old file stays
// as it was on any failure. Returns an empty text on success, otherwise the reason.
QString saveFileSafely(const QString& fileName, const QByteArray& data);
