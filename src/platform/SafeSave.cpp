// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeSave.h"

#include <QSaveFile>

QString saveFileSafely(const QString& fileName, const QByteArray& data)
{
    QSaveFile file(fileName);
    // Unbuffered, so that a refused write is reported by write() itself: QSaveFile::commit() can
    // report success after its last buffered write failed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(data) != data.size() || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
