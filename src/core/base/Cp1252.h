// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Windows-1252 on disk, Unicode in memory. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so that every byte
// survives a load and a save. A character the code page cannot represent is written as "?".
namespace cp1252 {

QString toUnicode(QByteArrayView bytes);
// The UTF-8 form of Windows-1252 bytes, allocated to its exact size.
QByteArray toUtf8(QByteArrayView bytes);
// Appends the UTF-8 form of the Windows-1252 bytes to out.
void appendUtf8(QByteArray& out, QByteArrayView bytes);
// The length of the UTF-8 form, and the conversion into room of that length: returns the end.
qsizetype utf8Size(QByteArrayView bytes);
char* writeUtf8(char* out, QByteArrayView bytes);
// For splitting a file into lines while converting it: converts bytes up to the first LF or CR
// (not consumed) or the end of bytes, but stops early when less than kLineRoom bytes of room
// are left before limit, so that a caller with that much room always gets on. Returns how
// many bytes were read; out is moved past what was written.
constexpr qsizetype kLineRoom = 32;
qsizetype writeUtf8UntilLineEnd(char*& out, const char* limit, QByteArrayView bytes);
QByteArray fromUnicode(QStringView text);
// The characters of the text that the code page cannot represent, each once, in the order they
// first occur (a surrogate pair counts as one character). Empty when the text can be stored.
QStringList unencodableCharacters(QStringView text);
// The text without those characters.
QString withoutUnencodable(QStringView text);
// The German message that names them ("Das Zeichen „→“ (U+2192) kann nicht gespeichert
// werden: ..."); empty for an empty list.
QString unencodableMessage(const QStringList& characters);
// Appends the Windows-1252 form of UTF-8 text to out.
void appendFromUtf8(QByteArray& out, QByteArrayView utf8);
// The same into room of at least utf8.size() bytes; returns the end.
char* writeFromUtf8(char* out, QByteArrayView utf8);

} // namespace cp1252
