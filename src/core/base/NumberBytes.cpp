// SPDX-License-Identifier: GPL-3.0-or-later
// The byte-level part of the number family: the readers and writers of Numbers.h on stored
// UTF-8 bytes. Common values take a short way; the rest goes through the QString versions.
#include "core/base/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace num {

QString formatCents(qint64 cents)
{
    // Written backwards into a buffer: the asset register formats four amounts per row.
    char buf[32];
    char* p = buf + sizeof buf;
    quint64 m = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    *--p = char('0' + m % 10);
    m /= 10;
    *--p = char('0' + m % 10);
    m /= 10;
    *--p = ',';
    do {
        *--p = char('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (cents < 0)
        *--p = '-';
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

namespace bytes {

bool tryAmount(QByteArrayView text, long double& value)
{
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    if (b == e)
        return false;
    char buf[64];
    qsizetype n = 0;
    if (text[b] == '+' || text[b] == '-') {
        if (text[b] == '-')
            buf[n++] = '-';
        ++b;
    }
    if (e - b > qsizetype(sizeof buf) - 2) // rare: let the general reader decide
        return tryStrToFloat(QString::fromUtf8(text), value);
    bool digits = false, comma = false;
    // Up to 18 digits fit a 64-bit integer exactly, and so does every power of ten up to
    // 10^27: one division then rounds exactly once, as the general reader does.
    quint64 mantissa = 0;
    int significant = 0, decimals = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            buf[n++] = c;
            digits = true;
            if (mantissa != 0 || c != '0')
                ++significant;
            mantissa = mantissa * 10 + quint64(c - '0');
            if (comma)
                ++decimals;
        } else if (c == ',' && !comma) {
            buf[n++] = '.';
            comma = true;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    if (significant <= 18 && decimals <= 27) {
        static const long double powers[28] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                               1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                               1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
        const long double m = static_cast<long double>(mantissa);
        value = buf[0] == '-' ? -(m / powers[decimals]) : m / powers[decimals];
        return true;
    }
    long double v = 0;
    const auto res = std::from_chars(buf, buf + n, v, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != buf + n)
        return false;
    value = v;
    return true;
}

long double amountOrZero(QByteArrayView text)
{
    long double v = 0;
    return tryAmount(text, v) ? v : 0;
}

void formatFixed2(long double value, QByteArray& out)
{
    // Far from a half cent, the whole number of cents is the answer of the 15-digit rounding;
    // anything closer, larger or odd goes the long way.
    if (std::isfinite(value) && std::fabs(value) < 1e12L) {
        const long double x = value * 100;
        // Within 1e-3 of a whole number, rounding to the nearest and rounding half away from
        // zero agree; llrintl rounds without switching the x87 rounding mode for each value.
        const long long r = std::llrintl(x);
        if (std::fabs(x - static_cast<long double>(r)) < 1e-3L) {
            char buf[32];
            char* p = buf + sizeof buf;
            unsigned long long cents = static_cast<unsigned long long>(r < 0 ? -r : r);
            *--p = char('0' + cents % 10);
            *--p = char('0' + cents / 10 % 10);
            *--p = ',';
            cents /= 100;
            do {
                *--p = char('0' + cents % 10);
                cents /= 10;
            } while (cents != 0);
            if (r < 0)
                *--p = '-';
            const qsizetype len = buf + sizeof buf - p;
            out.resize(len);
            std::memcpy(out.data(), p, size_t(len));
            return;
        }
    }
    out = formatFixed(value, 2).toUtf8();
}

bool tryCents(QByteArrayView text, qint64& cents)
{
    long double value = 0;
    if (!tryAmount(text, value))
        return false;
    QByteArray shown;
    formatFixed2(value, shown);
    shown.remove(shown.size() - 3, 1); // the decimal comma
    bool ok = false;
    cents = shown.toLongLong(&ok);
    return ok;
}

} // namespace bytes
} // namespace num

namespace dates::bytes {

bool tryParse(QByteArrayView text, QDate& date)
{
    auto digit = [&](int i) { return text[i] >= '0' && text[i] <= '9'; };
    if (text.size() == 10 && text[2] == '.' && text[5] == '.' && digit(0) && digit(1) && digit(3) && digit(4)
        && digit(6) && digit(7) && digit(8) && digit(9)) {
        auto two = [&](int i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
        const int year = two(6) * 100 + two(8);
        const QDate d(year, two(3), two(0));
        if (year < 1 || !d.isValid())
            return false;
        date = d;
        return true;
    }
    return dates::tryParse(QString::fromUtf8(text), date);
}

} // namespace dates::bytes
