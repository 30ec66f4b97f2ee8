// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Numbers.h"

#include "core/base/Errors.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as blanks, so a line break or other whitespace around a number or
    // date makes the text invalid.
    return c == u' ' || c == u'\t';
}

QStringView trimmed(QStringView s)
{
    // Two indices close in from both ends; when every character is blank they meet and an empty
    // view comes back.
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// The value as 15 significant decimal digits and the exponent of the first one:
// value = 0.d1d2...d15 * 10^(exp10 + 1), as printf's "%.14Le" gives it.
struct Digits
{
    bool negative = false;
    std::string digits; // 15 digits
    int exp10 = 0;
};

// Reads the digits back from printf's scientific form, so rounding decisions work on the same 15
// decimal digits printf shows. For example, 2.675 prints as "2.67500000000000e+00", giving digits
// "267500000000000" and exp10 0.
Digits toDigits(long double v)
{
    Digits d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", v);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // printf always writes one digit before the point, including for zero, so this first push
    // needs no check.
    d.digits.push_back(*p++);
    if (*p == '.')
        ++p;
    while (*p >= '0' && *p <= '9')
        d.digits.push_back(*p++);
    if (*p == 'e' || *p == 'E')
        d.exp10 = std::atoi(p + 1);
    return d;
}

enum class Half { AwayFromZero, ToEven };

// Rounds the digits to `decimals` places after the decimal point and returns the result as a
// whole number of units of 10^-decimals, written in decimal (no sign).
std::string scaledInteger(const Digits& d, int decimals, Half half)
{
    // For 2.675 with two decimals, keep = 0 + 1 + 2 = 3, so "267" is kept and '5' decides the
    // rounding.
    const int keep = d.exp10 + 1 + decimals; // digits before the rounding position
    const int n = int(d.digits.size());
    std::string k;
    // All significant digits lie before the rounding position, so nothing is rounded and zeros pad
    // the value up to the unit. For example, 1e20 with two decimals gives keep 23, and 8 zeros
    // follow the 15 digits.
    if (keep >= n) {
        k = d.digits + std::string(keep - n, '0');
        return k;
    }
    // The first digit lies two or more places past the rounding position, so the value is below
    // half a unit. For example, 0.0004 with two decimals gives keep -1.
    if (keep < 0)
        return "0";
    k = d.digits.substr(0, keep);
    const char next = d.digits[keep];
    bool up = false;
    if (next > '5') {
        up = true;
    } else if (next == '5') {
        // A 5 followed by any nonzero digit is more than half, so it rounds up under both rules.
        // Only an exact half reaches the even test.
        bool restZero = d.digits.find_first_not_of('0', keep + 1) == std::string::npos;
        if (half == Half::AwayFromZero || !restZero) {
            up = true;
        } else {
            // With nothing kept (keep 0), the digit before is taken as 0, which is even. So 0.5
            // rounds half-even to 0 and 0.005 to 0.00.
            const char last = k.empty() ? '0' : k.back();
            up = ((last - '0') % 2) == 1;
        }
    }
    // When keep is 0 the kept string is empty; "0" gives the carry below a digit to raise, so
    // 0.006 with two decimals becomes "1", meaning 0,01.
    if (k.empty())
        k = "0";
    if (up) {
        int i = int(k.size()) - 1;
        // The carry runs from the right. For example, 9.995 keeps "999", carries to "000", and
        // runs out of digits, so a leading 1 makes "1000", which is 10,00.
        while (i >= 0) {
            if (k[i] == '9') {
                k[i] = '0';
                --i;
            } else {
                ++k[i];
                break;
            }
        }
        if (i < 0)
            k.insert(k.begin(), '1');
    }
    return k;
}

QString fixedFromScaled(std::string k, bool negative, int decimals, bool thousands)
{
    // Strip leading zeros but keep at least decimals + 1 digits.
    size_t lead = k.find_first_not_of('0');
    if (lead == std::string::npos)
        k = "0";
    else
        k = k.substr(lead);
    // Tested after stripping leading zeros, so a negative value that rounds to nothing prints as
    // "0,00" without a minus sign.
    const bool zero = k == "0";
    // Left padding gives the integer part at least one digit. For example, "5" with two decimals
    // becomes "005", which is 0,05.
    if (int(k.size()) < decimals + 1)
        k.insert(k.begin(), decimals + 1 - k.size(), '0');
    std::string intPart = k.substr(0, k.size() - decimals);
    std::string frac = k.substr(k.size() - decimals);
    if (thousands) {
        std::string grouped;
        int count = 0;
        // Walks the integer part from the right and puts a point before every third digit unless
        // it is the first. For example, "1234567" becomes "1.234.567".
        for (int i = int(intPart.size()) - 1; i >= 0; --i) {
            grouped.insert(grouped.begin(), intPart[i]);
            if (++count % 3 == 0 && i > 0)
                grouped.insert(grouped.begin(), '.');
        }
        intPart = grouped;
    }
    std::string out;
    if (negative && !zero)
        out.push_back('-');
    out += intPart;
    if (decimals > 0) {
        out.push_back(',');
        out += frac;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString nonFinite(long double v)
{
    if (std::isnan(v))
        return QStringLiteral("Nan");
    return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("+Inf");
}

bool parseDecimal(QStringView text, long double& value)
{
    const QStringView s = trimmed(text);
    if (s.isEmpty())
        return false;
    std::string ascii;
    ascii.reserve(s.size());
    qsizetype i = 0;
    // A plus sign is accepted but dropped, and a minus is passed on to from_chars. A sign with no
    // digits after it fails the digits check below.
    if (s[0] == u'+' || s[0] == u'-') {
        if (s[0] == u'-')
            ascii.push_back('-');
        ++i;
    }
    bool digits = false, comma = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            ascii.push_back(char(c.unicode()));
            digits = true;
        } else if (c == u',' && !comma) {
            ascii.push_back('.');
            comma = true;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    long double v = 0;
    const char* b = ascii.data();
    const char* e = b + ascii.size();
    // The fixed format refuses an exponent. The check of ptr against e also requires the whole
    // converted text to be used.
    auto res = std::from_chars(b, e, v, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != e)
        return false;
    value = v;
    return true;
}

} // namespace

namespace num {

bool tryStrToFloat(QStringView text, long double& value)
{
    return parseDecimal(text, value);
}

long double strToFloat(const QString& text)
{
    long double v = 0;
    if (!parseDecimal(text, v))
        throw ConvertError(QStringLiteral("\"%1\" is an invalid float").arg(text));
    return v;
}

long double strToFloatDef(QStringView text, long double def)
{
    long double v = 0;
    return parseDecimal(text, v) ? v : def;
}

namespace {

// The amount with its thousands points removed, when they stand in groups of three in front
// of the decimal comma; false when a point stands anywhere else.
bool withoutThousands(QStringView text, QString& plain)
{
    const QStringView s = trimmed(text);
    // Only the part before the first comma is searched for thousands points; a point after the
    // comma is left for parseDecimal to refuse.
    const qsizetype comma = s.indexOf(u',');
    const QStringView whole = comma < 0 ? s : s.left(comma);
    if (!whole.contains(u'.')) {
        plain = s.toString();
        return true;
    }
    // A sign stays outside the groups and is put back in front of the joined digits, so "-1.000"
    // becomes "-1000".
    qsizetype start = (!whole.isEmpty() && (whole[0] == u'+' || whole[0] == u'-')) ? 1 : 0;
    const QStringView digits = whole.mid(start);
    const QList<QStringView> groups = digits.split(u'.');
    // "0.500" groups nothing: a leading zero makes the point a decimal point.
    if (groups.first().isEmpty() || groups.first().size() > 3 || groups.first()[0] == u'0')
        return false;
    // Every group after the first must have exactly three digits. For example, "12.50" fails here
    // because "50" has two, while "1.428" passes.
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3)
            return false;
    }
    plain = s.left(start).toString();
    for (const QStringView g : groups)
        plain += g;
    if (comma >= 0)
        plain += s.mid(comma);
    return true;
}

} // namespace

bool tryParseAmount(QStringView text, long double& value)
{
    QString plain;
    if (!withoutThousands(text, plain))
        return false;
    // Cents are the smallest unit: a third decimal would be rounded away without a word, and
    // net and VAT would no longer add up to the stored amount.
    const qsizetype comma = plain.indexOf(u',');
    // Counts the decimals after trailing blanks are cut. "12,5" and "12,50" pass, and "12,345" is
    // refused before any parsing.
    if (comma >= 0 && trimmed(QStringView(plain).sliced(comma + 1)).size() > 2)
        return false;
    return parseDecimal(plain, value);
}

long double strToAmount(const QString& text)
{
    long double v = 0;
    if (!tryParseAmount(text, v))
        throw ConvertError(QStringLiteral("\"%1\" is an invalid float").arg(text));
    return v;
}

QString plainAmountText(const QString& text)
{
    long double value = 0;
    if (!tryParseAmount(text, value))
        return text;
    // Only the points go; blanks and signs stay as typed.
    return text.contains(u'.') ? QString(text).remove(u'.') : text;
}

bool tryStrToInt(QStringView text, qint64& value)
{
    const QStringView s = trimmed(text);
    if (s.isEmpty())
        return false;
    qsizetype i = 0;
    bool neg = false;
    if (s[0] == u'+' || s[0] == u'-') {
        neg = s[0] == u'-';
        ++i;
    }
    // A lone sign is not a number.
    if (i == s.size())
        return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c < u'0' || c > u'9')
            return false;
        // Refuses as soon as appending another digit could go past the qint64 maximum, so the
        // multiplication never overflows.
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10)
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    value = neg ? -v : v;
    return true;
}

qint64 strToInt(const QString& text)
{
    qint64 v = 0;
    if (!tryStrToInt(text, v))
        throw ConvertError(QStringLiteral("\"%1\" is an invalid integer").arg(text));
    return v;
}

QString formatFixed(long double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const Digits d = toDigits(value);
    // Commercial rounding: an exact half goes away from zero, as in 2.675 giving "2,68".
    return fixedFromScaled(scaledInteger(d, decimals, Half::AwayFromZero), d.negative, decimals, false);
}

QString formatNumber(long double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const Digits d = toDigits(value);
    return fixedFromScaled(scaledInteger(d, decimals, Half::AwayFromZero), d.negative, decimals, true);
}

QString formatGeneral(long double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0)
        return QStringLiteral("0");
    Digits d = toDigits(value);
    std::string digs = d.digits;
    // Trailing zeros of the 15 digits are dropped, and at least one digit stays.
    while (digs.size() > 1 && digs.back() == '0')
        digs.pop_back();
    std::string out;
    if (d.negative)
        out.push_back('-');
    const int e = d.exp10;
    // The scientific form is used for exponents of 15 and above, or below -5. For example, 1e15
    // gives "1E15" and 1.5e-7 gives "1,5E-7".
    if (e >= 15 || e < -5) {
        // Scientific form, as the shortest general format writes very large or small numbers.
        out.push_back(digs[0]);
        if (digs.size() > 1) {
            out.push_back(',');
            out += digs.substr(1);
        }
        out += "E" + std::to_string(e);
    } else if (e < 0) {
        out += "0,";
        out += std::string(-e - 1, '0');
        out += digs;
    } else {
        // The first e + 1 digits form the integer part. For example, 42.5 has digits "425" and e
        // 1, which gives "42,5"; 100 gives "1" padded to "100".
        const size_t intLen = size_t(e) + 1;
        if (digs.size() <= intLen) {
            out += digs + std::string(intLen - digs.size(), '0');
        } else {
            out += digs.substr(0, intLen);
            out.push_back(',');
            out += digs.substr(intLen);
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

long double roundTo2(long double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    const Digits d = toDigits(value);
    // Ties go to the even cent. For example, 0.125 has exp10 -1 and keeps "12"; the next digit is
    // 5 with only zeros after it, and 2 is even, so the result is 0.12.
    const std::string k = scaledInteger(d, 2, Half::ToEven);
    long double units = 0;
    std::from_chars(k.data(), k.data() + k.size(), units, std::chars_format::fixed);
    // Dividing the cent count again brings back binary noise, so the result is the nearest long
    // double to the rounded cents.
    const long double r = units / 100.0L;
    return d.negative ? -r : r;
}

qint64 roundHalfEven(long double value)
{
    if (!std::isfinite(value) || value == 0)
        return 0;
    const Digits d = toDigits(value);
    // With no decimals 2.5 keeps "2" and stays 2, and 3.5 keeps "3" and becomes 4.
    const std::string k = scaledInteger(d, 0, Half::ToEven);
    qint64 v = 0;
    std::from_chars(k.data(), k.data() + k.size(), v);
    return d.negative ? -v : v;
}

} // namespace num

namespace dates {

QString format(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {

enum class YearRule { AsWritten, Typed };

bool parseDate(QStringView text, QDate& date, int yearIfMissing, YearRule rule)
{
    const QStringView s = trimmed(text);
    int parts[3] = {0, 0, 0};
    int lens[3] = {0, 0, 0};
    int idx = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.') {
            // A third point means more than three parts. "1.2." counts as two points with an empty
            // year, which is the same as "1.2".
            if (++idx > 2)
                return false;
        } else if (c >= u'0' && c <= u'9') {
            // Each part is limited to four digits, so no part's accumulated value can overflow an
            // int.
            if (++lens[idx] > 4)
                return false;
            parts[idx] = parts[idx] * 10 + (c.unicode() - u'0');
        } else {
            return false;
        }
    }
    if (lens[0] == 0 || lens[0] > 2 || lens[1] == 0 || lens[1] > 2)
        return false;
    int year = parts[2];
    if (rule == YearRule::Typed) {
        // Under the typed rule, "5.3.24" becomes 5 March 2024. A year with no digits, or with one
        // or three digits, is refused.
        if (lens[2] == 2)
            year += 2000;
        else if (lens[2] != 4)
            return false;
    } else if (lens[2] == 0) {
        if (yearIfMissing == 0)
            return false;
        // A year written with one to four digits is used as written under this rule. For example,
        // "1.2.11" is the year 11.
        year = yearIfMissing;
    }
    if (year < 1)
        return false;
    // QDate takes year, month and day, and refuses impossible days such as 31.2.
    const QDate d(year, parts[1], parts[0]);
    if (!d.isValid())
        return false;
    date = d;
    return true;
}

} // namespace

bool tryParse(QStringView text, QDate& date, int yearIfMissing)
{
    return parseDate(text, date, yearIfMissing, YearRule::AsWritten);
}

bool tryParseTyped(QStringView text, QDate& date)
{
    return parseDate(text, date, 0, YearRule::Typed);
}

QDate parse(const QString& text, int yearIfMissing)
{
    QDate d;
    if (!tryParse(text, d, yearIfMissing))
        throw ConvertError(QStringLiteral("\"%1\" is not a valid date").arg(text));
    return d;
}

bool isValidDate(const QString& text)
{
    QDate d;
    return tryParse(text, d);
}

QString shortMonthName(int month)
{
    static const char16_t* const names[12] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                              u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
    if (month < 1 || month > 12)
        return QString();
    // Months outside 1 to 12, such as the 0 an invalid QDate reports, give an empty name.
    return QString::fromUtf16(names[month - 1]);
}

QString formatMonthYear(const QDate& date)
{
    // The year is zero-padded to four digits. For example, year 99 gives "0099".
    return shortMonthName(date.month()) + u' ' + QString::number(date.year()).rightJustified(4, u'0');
}

} // namespace dates
