// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Separated lists: a separator ends each field; the one after the last field may be missing.
int CountFields(QChar separator, const QString& text);
QString NthField(QChar separator, const QString& text, int n); // n from 1
void AppendField(QChar separator, QString& list, const QString& value);

QString TwoDigits(int value);
QString PadLeft(const QString& text, QChar fill, int width);
bool IsValidDate(const QString& text);
qint64 FileSizeOf(const QString& fileName); // bytes, or -1 when there is no such file
// Reads a whole Windows-1252 file; throws FileError when it cannot be read.
QString LoadTextFile(const QString& fileName, QString* encoding = nullptr);
// Writes lines as Windows-1252, each ending with a line feed, through a temporary file;
// throws FileError.
void SaveTextFile(const QString& fileName, const QStringList& lines);
void FitScale(int boxWidth, int boxHeight, double& width, double& height);
QString IncludeSlash(const QString& folder);
