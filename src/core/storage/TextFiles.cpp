// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/TextFiles.h"

#include "core/base/Cp1252.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/storage/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Each separator closes a field, and a text not ending in one has one more field: "a;b" gives 1 +
// 1 = 2, "a;b;" gives 2, ";" gives 1 (one empty field) and an empty text gives 0.
int countFields(QChar separator, const QString& text)
{
    int n = int(text.count(separator));
    if (!text.isEmpty() && text.back() != separator)
        ++n;
    return n;
}

// Walks from separator to separator, counting fields from 1; n below 1 or past the last field
// gives an empty string, so an empty result does not tell a missing field from an empty one.
QString nthField(QChar separator, const QString& text, int n)
{
    if (n < 1)
        return QString();
    qsizetype start = 0;
    for (int field = 1;; ++field) {
        const qsizetype end = text.indexOf(separator, start);
        // With no separator left, the rest of the text is field n only if the count has just
        // reached n. For "a;b;" and n = 3 the rest after the last separator is empty.
        if (end < 0)
            return field == n ? text.mid(start) : QString();
        if (field == n)
            return text.mid(start, end - start);
        start = end + 1;
    }
}

// Adds a separator only where the list does not already end with one, so "a;" and "a" both become
// "a;b"; the result never ends with a separator unless value does.
void appendField(QChar separator, QString& list, const QString& value)
{
    if (list.isEmpty())
        list = value;
    else if (list.back() == separator)
        list += value;
    else
        list += separator + value;
}

QString twoDigits(int value)
{
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

QString padLeft(const QString& text, QChar fill, int width)
{
    // Never shortens: a text already at or over width comes back unchanged.
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), fill) + text;
}

bool isValidDate(const QString& text)
{
    return dates::isValidDate(text);
}

qint64 fileSizeOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.exists() ? info.size() : -1;
}

QString loadTextFile(const QString& fileName, QString* encoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(fileName, file.errorString()));
    // readAll() can stop part-way on a failing device, so the error state is checked before the
    // bytes are used.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(fileName, file.errorString()));
    // The encoding is not detected: it is reported as cp1252 whatever the bytes are.
    if (encoding)
        *encoding = QStringLiteral("cp1252");
    return cp1252::toUnicode(bytes);
}

void saveTextFile(const QString& fileName, const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines) {
        data += cp1252::fromUnicode(line);
        data += '\n';
    }
    writeFileSafely(fileName, data);
}

void fitScale(int boxWidth, int boxHeight, double& width, double& height)
{
    // f is the larger of the two ratios, so both sides are scaled by it and the picture keeps its
    // proportions while it just fits. For example, 400×200 in a 200×200 box gives f = 2 and
    // 200×100, and 50×50 in 200×100 gives f = 0.5 and 100×100, so it also enlarges.
    const double f = std::max(width / boxWidth, height / boxHeight);
    // An empty box or picture has no scale; dividing by it would give NaN sizes.
    if (!std::isfinite(f) || f <= 0)
        return;
    width = double(num::roundHalfEven(width / f));
    height = double(num::roundHalfEven(height / f));
}

QString withTrailingSlash(const QString& folder)
{
    // An empty folder stays empty rather than becoming "/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}
