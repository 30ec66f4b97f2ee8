// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/FastValues.h"

#include "platform/Numbers.h"

#include <charconv>
#include <cmath>

namespace fastvalues {

// Reads a decimal-comma amount. Spaces and tabs around it are dropped, one leading sign is
// allowed, and then only digits with at most one comma. A dot, a second comma or an exponent
// fails. Example: " -12,50 " becomes buf "-12.50", which reads as -12.5.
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
    // buf keeps a sign and up to 62 more characters; longer text goes to the general reader with
    // the untrimmed original.
    if (e - b > qsizetype(sizeof buf) - 2) // rare: let the general reader decide
        return num::tryStrToFloat(QString::fromUtf8(text), value);
    bool digits = false, comma = false;
    for (qsizetype i = b; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            buf[n++] = c;
            digits = true;
        } else if (c == ',' && !comma) {
            buf[n++] = '.';
            comma = true;
        } else {
            return false;
        }
    }
    // A lone sign or a lone comma has no digits and fails here.
    if (!digits)
        return false;
    long double v = 0;
    const auto res = std::from_chars(buf, buf + n, v, std::chars_format::fixed);
    // The whole converted text must be consumed, or the amount counts as unreadable.
    if (res.ec != std::errc() || res.ptr != buf + n)
        return false;
    value = v;
    return true;
}

// Lenient: empty or unreadable text counts as 0.
long double amountOrZero(QByteArrayView text)
{
    long double v = 0;
    return tryAmount(text, v) ? v : 0;
}

bool tryDate(QByteArrayView text, QDate& date)
{
    auto digit = [&](int i) { return text[i] >= '0' && text[i] <= '9'; };
    // Fast path only for exactly dd.mm.yyyy in digits. A well-shaped but impossible date such as
    // "31.02.2024", or year 0000, fails without trying the general parser.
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

void formatFixed2(long double value, QByteArray& out)
{
    // Far from a half cent, the whole number of cents is the answer of the 15-digit rounding;
    // anything closer, larger or odd goes the long way.
    if (std::isfinite(value) && std::fabs(value) < 1e12L) {
        const long double x = value * 100;
        const long double r = std::nearbyint(x);
        // 1234.56 gives x≈123456, which is near r, so cents is 123456 and the text is "1234,56".
        // 12.345 gives x=1234.5, half a cent from r, and takes num::formatFixed.
        if (std::fabs(x - r) < 1e-3L) {
            long long cents = static_cast<long long>(r);
            out.clear();
            if (cents < 0) {
                out += '-';
                cents = -cents;
            }
            out += QByteArray::number(cents / 100);
            out += ',';
            // Cents are always two digits, so -5 cents gives "-0,05".
            out += char('0' + (cents % 100) / 10);
            out += char('0' + cents % 10);
            return;
        }
    }
    out = num::formatFixed(value, 2).toUtf8();
}

} // namespace fastvalues
