// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Cp1252.h"

#include "core/base/ByteWords.h"

#include <cstring>

namespace {

// 0x80..0x9F; undefined positions map to the C1 control of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only bytes 0x80 to 0x9F differ from Latin-1 and go through kHigh; every other byte is its own
// code point, so 0xE4 gives U+00E4.
char16_t decodeByte(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHigh[b - 0x80];
    return b;
}

// Makes the same tests in the same order as encodeChar, so it is true exactly when encodeChar
// would not fall back to "?". A lone surrogate fails every test.
bool isEncodable(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return true;
    return false;
}

// Calls f(position, length, code point) for each character; a lone surrogate is a character
// of its own.
template<typename F>
void forEachCharacter(QStringView text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype length = 1;
        // A high surrogate joins the next unit only when that unit is a low surrogate; otherwise
        // it is passed on alone as its own surrogate value.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        f(i, length, c);
        // Together with the loop's ++i this moves past both units of a pair.
        i += length - 1;
    }
}

// The inverse of decodeByte: the first test covers ASCII and Latin-1, and kHigh is searched
// linearly for the rest.
char encodeChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return '?';
}

char* writeUtf8Char(char* out, char16_t c)
{
    // Takes only values below 0x10000, which is all decodeByte gives, so it writes one to three
    // bytes and never four.
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

namespace cp1252 {

QString toUnicode(QByteArrayView bytes)
{
    // Every decoded byte is a single UTF-16 unit, so the string has exactly one unit per byte and
    // is filled in place.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = decodeByte(static_cast<unsigned char>(bytes[i]));
    return out;
}

qsizetype utf8Size(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // Starts from one output byte per input byte and adds the extra ones: a decoded value below
    // 0x800 needs one more byte, anything above needs two more.
    qsizetype size = bytes.size();
    while (p < end) {
        // A word with no high bit is eight ASCII bytes and adds nothing.
        if (end - p >= 8 && (bytewords::load(p) & bytewords::kHighBits) == 0) {
            p += 8;
            continue;
        }
        const unsigned char u = static_cast<unsigned char>(*p++);
        if (u >= 0x80)
            size += decodeByte(u) < 0x800 ? 1 : 2;
    }
    return size;
}

} // namespace cp1252

namespace {

// The one conversion to UTF-8. Words of plain ASCII (and, when splitting lines, no line end)
// are copied whole; every other byte goes through decodeByte. A word is always stored whole:
// the room behind out is at least the rest of the input (UTF-8 is never shorter) or, when
// splitting lines, kLineRoom.
template<bool kLines>
qsizetype convertToUtf8(char*& outRef, const char* limit, QByteArrayView bytes)
{
    using namespace bytewords;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    char* out = outRef;
    qsizetype i = 0;
    while (i < n) {
        if constexpr (kLines) {
            // Checked before every step: one step writes at most ten bytes from out (an eight-byte
            // word store, then up to three bytes at most seven bytes further on), which is well
            // below kLineRoom.
            if (limit - out < cp1252::kLineRoom)
                break;
        }
        if (n - i >= 8) {
            const Word w = load(p + i);
            Word special = w & kHighBits;
            if constexpr (kLines)
                special |= bytesEqual(w, '\n') | bytesEqual(w, '\r');
            // Stored before the test. The bytes before the first marked one are plain ASCII and
            // stay; those after it are written again by later steps.
            store(out, w);
            if (special == 0) {
                out += 8;
                i += 8;
                continue;
            }
            // Only the first mark is exact (see bytesEqual), so only its position is used.
            const int k = firstMarked(special);
            out += k;
            i += k;
        }
        const unsigned char b = p[i];
        if constexpr (kLines) {
            // The line end is neither read nor written: the returned count points at it and the
            // caller deals with CR and LF.
            if (b == '\n' || b == '\r')
                break;
        }
        out = b < 0x80 ? (*out = char(b), out + 1) : writeUtf8Char(out, decodeByte(b));
        ++i;
    }
    outRef = out;
    return i;
}

} // namespace

namespace cp1252 {

char* writeUtf8(char* out, QByteArrayView bytes)
{
    // Without line splitting the limit is never looked at; the caller must supply utf8Size(bytes)
    // bytes of room.
    convertToUtf8<false>(out, nullptr, bytes);
    return out;
}

qsizetype writeUtf8UntilLineEnd(char*& out, const char* limit, QByteArrayView bytes)
{
    return convertToUtf8<true>(out, limit, bytes);
}

void appendUtf8(QByteArray& out, QByteArrayView bytes)
{
    const qsizetype start = out.size();
    // Grown to the exact final size before writing, so the word stores of writeUtf8 stay inside
    // the array.
    out.resize(start + utf8Size(bytes));
    writeUtf8(out.data() + start, bytes);
}

QByteArray toUtf8(QByteArrayView bytes)
{
    QByteArray out(utf8Size(bytes), Qt::Uninitialized);
    writeUtf8(out.data(), bytes);
    return out;
}

QByteArray fromUnicode(QStringView text)
{
    QByteArray out;
    // Each character, including a surrogate pair, becomes exactly one byte, so text.size() is an
    // upper bound.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.append(encodeChar(c));
    }
    return out;
}

char* writeFromUtf8(char* out, QByteArrayView utf8)
{
    using namespace bytewords;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n) {
        // Words of plain ASCII are copied whole. Storing all eight bytes is safe: what is
        // written never runs ahead of what is read, and the room is the input's size.
        if (n - i >= 8) {
            const Word w = load(p + i);
            const Word high = w & kHighBits;
            store(out, w);
            if (high == 0) {
                out += 8;
                i += 8;
                continue;
            }
            const int k = firstMarked(high);
            out += k;
            i += k;
        }
        unsigned char b = p[i];
        if (b < 0x80) {
            *out++ = char(b);
            ++i;
            continue;
        }
        // Decode one UTF-8 sequence; a malformed byte becomes "?".
        int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        // Whether the lead byte is malformed or its sequence is cut off by the end, only the lead
        // byte is consumed, so each following byte is read again on its own.
        if (len == 0 || i + len > n) {
            *out++ = '?';
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three of them for sequences of
        // two, three or four bytes.
        char32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // A sequence broken by a byte that is not a continuation consumes only its lead byte, so
        // the breaking byte starts a fresh step.
        if (!ok) {
            *out++ = '?';
            ++i;
            continue;
        }
        *out++ = encodeChar(c);
        i += len;
    }
    return out;
}

void appendFromUtf8(QByteArray& out, QByteArrayView utf8)
{
    // Never longer than the UTF-8 text: every sequence becomes one byte.
    const qsizetype start = out.size();
    out.resize(start + utf8.size());
    char* const end = writeFromUtf8(out.data() + start, utf8);
    // Shrinks the array from the upper bound to the bytes actually written.
    out.resize(end - out.constData());
}

QStringList unencodableCharacters(QStringView text)
{
    QStringList found;
    forEachCharacter(text, [&](qsizetype at, qsizetype length, char32_t c) {
        if (isEncodable(c))
            return;
        // mid(at, length) keeps a surrogate pair together as one entry. The contains check keeps
        // the first occurrence and its order.
        const QString character = text.mid(at, length).toString();
        if (!found.contains(character))
            found.append(character);
    });
    return found;
}

QString withoutUnencodable(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    forEachCharacter(text, [&](qsizetype at, qsizetype length, char32_t c) {
        // A lone surrogate is not encodable, so it is dropped as well.
        if (isEncodable(c))
            kept += text.mid(at, length);
    });
    return kept;
}

QString unencodableMessage(const QStringList& characters)
{
    if (characters.isEmpty())
        return {};
    QStringList named;
    for (const QString& character : characters) {
        // A two-unit entry can only be a surrogate pair from unencodableCharacters, and it is
        // joined back into its code point.
        const char32_t c = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                 : char32_t(character[0].unicode());
        // Upper-case hex, padded to at least four digits: 0x2192 gives "2192" and 0x1F600 gives
        // "1F600".
        const QString code = QString::number(c, 16).toUpper().rightJustified(4, u'0');
        named.append(QStringLiteral("„%1“ (U+%2)").arg(character, code));
    }
    QString list = named.last();
    // Gives "A", "A und B" or "A, B und C".
    if (named.size() > 1)
        list = named.mid(0, named.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + list;
    // Said in the user's terms: what the files can hold, and that "€" and umlauts are fine.
    return (characters.size() == 1 ? QStringLiteral("Das Zeichen %1 kann nicht gespeichert werden")
                                   : QStringLiteral("Die Zeichen %1 können nicht gespeichert werden"))
               .arg(list)
           + QStringLiteral(": Zettelwerk-Dateien kennen nur die Zeichen des westeuropäischen Zeichensatzes "
                            "Windows-1252 (Buchstaben mit Umlauten und Akzenten, „€“ und die üblichen Satzzeichen).");
}

} // namespace cp1252
