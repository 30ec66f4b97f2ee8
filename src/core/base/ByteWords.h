// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <bit>
#include <cstring>

// Byte scans eight bytes at a time: ledger text is mostly plain ASCII and its items are short,
// so a word that holds nothing of interest is passed over in one step.
namespace bytewords {

using Word = quint64;
constexpr Word kOnes = 0x0101010101010101ULL;
constexpr Word kHighBits = 0x8080808080808080ULL;

// The first byte in memory is the lowest byte of the word on every machine.
inline Word load(const void* p)
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

// Up to eight bytes from [p, end), the missing ones zero.
inline Word loadUpTo(const char* p, const char* end)
{
    if (end - p >= 8)
        return load(p);
    unsigned char tmp[8] = {};
    std::memcpy(tmp, p, size_t(end - p));
    return load(tmp);
}

inline void store(void* out, Word w)
{
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    std::memcpy(out, &w, sizeof w);
}

// The high bit set in each byte equal to b. Bytes above the first match may be marked wrongly
// (the borrow runs on), so only the first mark counts: see firstMarked.
inline Word bytesEqual(Word w, unsigned char b)
{
    const Word x = w ^ (kOnes * b);
    return (x - kOnes) & ~x & kHighBits;
}

// The high bit set in each byte below b (b at most 0x80); again only the first mark is exact.
inline Word bytesBelow(Word w, unsigned char b)
{
    return (w - kOnes * b) & ~w & kHighBits;
}

// The position (0..7) of the first marked byte; marks must not be zero.
inline int firstMarked(Word marks)
{
    return std::countr_zero(marks) / 8;
}

// The first byte equal to b in [p, end), or end.
inline const char* find(const char* p, const char* end, char b)
{
    while (end - p >= 8) {
        if (const Word m = bytesEqual(load(p), static_cast<unsigned char>(b)))
            return p + firstMarked(m);
        p += 8;
    }
    while (p < end && *p != b)
        ++p;
    return p;
}

} // namespace bytewords
