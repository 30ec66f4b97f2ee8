// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "core/model/LedgerFile.h"
#include "core/base/ByteWords.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/storage/TableFile.h"

#include <QFileInfo>

#include <optional>

#include <cstdio>

namespace cli {

// The stream is created on the first call and shared afterwards; the encoding is set again on
// every call.
QTextStream& out()
{
    static QTextStream s(stdout);
    // The encoding is set every time the stream is fetched, not only when it is created.
    s.setEncoding(QStringConverter::Utf8);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    s.setEncoding(QStringConverter::Utf8);
    return s;
}

// Works on UTF-16 units, each padded to two upper-case hex digits. "a\tb" becomes "a\x09b" and a
// backslash becomes "\x5C"; everything above U+009F is kept.
QString escape(const QString& value)
{
    QString r;
    r.reserve(value.size());
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == u'\\')
            r += QStringLiteral("\\x") + QStringLiteral("%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            r += c;
    }
    return r;
}

// One input byte gives at most four output bytes ("\xNN"), and a C1 pair gives four from two, so
// kEscapedGrowth bytes per input byte always suffice. Returns the end of what was written.
char* writeEscaped(char* out, QByteArrayView utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    auto put = [&](unsigned code) {
        *out++ = '\\';
        *out++ = 'x';
        *out++ = hex[code >> 4];
        *out++ = hex[code & 15];
    };
    using namespace bytewords;
    const qsizetype n = utf8.size();
    const char* const d = utf8.data();
    qsizetype i = 0;
    while (i < n) {
        // Words without a control character, a backslash or a C1 lead byte are copied whole;
        // storing all eight bytes is safe, the room is four times the rest of the input.
        if (n - i >= 8) {
            const Word w = load(d + i);
            // 0xC2 leads U+0080 to U+00BF, so it is only a candidate; the byte path below decides
            // whether it is a C1 control.
            const Word marks = bytesBelow(w, 0x20) | bytesEqual(w, 0x7F) | bytesEqual(w, '\\') | bytesEqual(w, 0xC2);
            store(out, w);
            if (marks == 0) {
                out += 8;
                i += 8;
                continue;
            }
            // The bytes before the first marked one were already stored, so only the pointers
            // advance, and the marked byte falls through to the single-byte path.
            const int k = firstMarked(marks);
            out += k;
            i += k;
        }
        const auto c = static_cast<unsigned char>(d[i]);
        // The bytes C2 85 become "\x85", the same as escape() gives for U+0085. A 0xC2 at the end,
        // or one followed by 0xA0 or more, is copied unchanged.
        const bool c1 = c == 0xC2 && i + 1 < n && static_cast<unsigned char>(d[i + 1]) >= 0x80
                        && static_cast<unsigned char>(d[i + 1]) <= 0x9F;
        if (c1) { // U+0080..U+009F, the C1 controls
            put(static_cast<unsigned char>(d[i + 1]));
            i += 2;
        } else if (c < 0x20 || c == 0x7F || c == '\\') {
            put(c);
            ++i;
        } else {
            *out++ = char(c);
            ++i;
        }
    }
    return out;
}

// The string grows to the worst case first, then shrinks to what was written: "a\b" reserves 12
// bytes and keeps the 6 of "a\x5Cb".
void appendEscaped(std::string& out, QByteArrayView utf8)
{
    const size_t start = out.size();
    out.resize(start + size_t(kEscapedGrowth * utf8.size()));
    char* const end = writeEscaped(out.data() + start, utf8);
    out.resize(size_t(end - out.data()));
}

void writeOut(QByteArrayView bytes)
{
    // Flushed first, so text queued in out() comes before the raw bytes written by fwrite.
    out().flush();
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
}

QString wrongFormatText(const QString& fileName, const QString& kind)
{
    // The known sentence first, then the file that could not be read.
    return QStringLiteral("Datei hat falsches Datenformat! Die Datei \"%1\" ist keine Zettelwerk-%2 oder beschädigt.")
        .arg(fileName, kind);
}

// Every message other than a fatal one is dropped.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // A fatal one ends the program: the user is told why before it goes.
    if (type == QtFatalMsg) {
        err() << message << '\n';
        err().flush();
    }
}

int usage(const QString& text)
{
    err() << text;
    err().flush();
    return 2;
}

int fail(const QString& message)
{
    // Lines are split before escaping, so line breaks stay breaks while other control characters
    // become \xNN.
    for (const QString& line : message.split(u'\n'))
        err() << escape(line) << '\n';
    err().flush();
    return 1;
}

QString euros(long double amount)
{
    return num::formatNumber(amount) + QStringLiteral(" €");
}

QString badTodayText(const QString& text)
{
    return QStringLiteral("Ungültiges Datum für --today: %1\n").arg(text);
}

// Without --year this returns true with yearText empty. A value of up to four digits is kept as
// typed: "0042" passes, since toInt gives 42, while "0" and "0000" fail.
bool yearOption(const Options& options, QString& yearText, QString& error)
{
    yearText.clear();
    if (!options.has(QStringLiteral("--year")))
        return true;
    const QString text = options.value(QStringLiteral("--year"));
    bool digits = !text.isEmpty() && text.size() <= 4;
    for (const QChar c : text)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits || text.toInt() < 1) {
        error = QStringLiteral("Ungültiges Jahr: %1 (erwartet wird eine Jahreszahl wie 2026)\n").arg(text);
        return false;
    }
    yearText = text;
    return true;
}

// Options is reset first. Every argument not starting with "--" is positional. --today is never
// stored in values, and a repeated flag is appended again.
bool parseOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions,
                  int positionalCount, Options& options, QString& error)
{
    options = Options();
    QString today;
    bool todayGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (!a.startsWith(QStringLiteral("--"))) {
            options.positional << a;
            continue;
        }
        if (flagOptions.contains(a)) {
            options.flags << a;
            continue;
        }
        if (a != u"--today" && !valueOptions.contains(a)) {
            error = QStringLiteral("Unbekannte Option: %1\n").arg(a);
            return false;
        }
        // The next argument is taken as the value whatever it is, so "--sort --tsv" sorts by
        // "--tsv".
        if (i + 1 >= args.size()) {
            error = QStringLiteral("Option %1 braucht einen Wert\n").arg(a);
            return false;
        }
        // Which of two values counts would be a guess: the call is refused.
        if (options.values.contains(a) || (a == u"--today" && todayGiven)) {
            error = QStringLiteral("Die Option %1 ist doppelt angegeben.\n").arg(a);
            return false;
        }
        if (a == u"--today") {
            today = args.at(++i);
            todayGiven = true;
        } else {
            options.values.insert(a, args.at(++i));
        }
    }
    // The count is compared only after every argument has been read, so an option error is
    // reported first.
    if (options.positional.size() != positionalCount) {
        error = QStringLiteral("Falsche Anzahl von Argumenten\n");
        return false;
    }
    if (!todayGiven) {
        options.now = QDateTime::currentDateTime();
    } else {
        QDate d;
        if (!dates::tryParse(today, d)) {
            error = badTodayText(today);
            return false;
        }
        // Noon: a fixed time of day keeps reports reproducible.
        options.now = QDateTime(d, QTime(12, 0));
    }
    return true;
}

// With both a filter and scan set, the maker is wrapped. It creates the IdScan from the table
// being loaded and feeds each line to it before the filter decides, so dropped rows are scanned
// too. ids is captured by reference and lives only for this call.
bool loadLedgerFile(const QString& fileName, TableFile& table, bool scan, const TableFile::RowFilterMaker& makeFilter)
{
    // A load that keeps only some rows scans the IDs of all on the way.
    std::optional<ledger::IdScan> ids;
    TableFile::RowFilterMaker filter = makeFilter;
    if (makeFilter && scan)
        filter = [&](const TableFile& loading) {
            ids.emplace(loading);
            return [&ids, keep = makeFilter(loading)](QByteArrayView line) {
                ids->add(line);
                return keep(line);
            };
        };
    try {
        // Checked first, so a missing file gets its own message instead of the wrong-format one.
        if (!QFileInfo::exists(fileName)) {
            err() << QStringLiteral("Datei nicht gefunden: %1\n").arg(fileName);
            err().flush();
            return false;
        }
        if (!ledger::loadLedger(table, fileName, filter)) {
            err() << wrongFormatText(fileName, QStringLiteral("Buchungsdatei")) << '\n';
            err().flush();
            return false;
        }
    } catch (const ZwError& e) {
        err() << e.text() << '\n';
        err().flush();
        return false;
    }
    if (scan) {
        qint64 lastId = 1;
        // One message for all bookings without a numeric ID, as the window shows it.
        const QString message = ids ? ids->message() : ledger::scanIdsMessage(table, lastId);
        // ID problems are printed but still return true; the ledger stays loaded.
        if (!message.isEmpty()) {
            for (const QString& line : message.split(u'\n'))
                err() << escape(line) << '\n';
            err().flush();
        }
    }
    return true;
}

} // namespace cli
