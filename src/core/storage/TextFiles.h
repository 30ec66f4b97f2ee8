// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Separated lists: a separator ends each field; the one after the last field may be missing.
int countFields(QChar separator, const QString& text);
QString nthField(QChar separator, const QString& text, int n); // n from 1
void appendField(QChar separator, QString& list, const QString& value);

QString twoDigits(int value);
QString padLeft(const QString& text, QChar fill, int width);
bool isValidDate(const QString& text);
qint64 fileSizeOf(const QString& fileName); // bytes, or -1 when there is no such file
// Reads a whole Windows-1252 file; throws FileError when it cannot be read.
QString loadTextFile(const QString& fileName, QString* encoding = nullptr);
// Writes lines as Windows-1252, each ending with a line feed, through a temporary file;
// throws FileError.
void saveTextFile(const QString& fileName, const QStringList& lines);
void fitScale(int boxWidth, int boxHeight, double& width, double& height);
QString withTrailingSlash(const QString& folder);
