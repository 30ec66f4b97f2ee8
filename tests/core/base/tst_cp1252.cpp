// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 conversions copy plain ASCII eight bytes at a time and take every other byte
// one by one. Both ways must give what the byte-by-byte rule gives, wherever a special byte falls
// within a word.
#include "core/base/Cp1252.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// What a save must write for UTF-8 text, one sequence after the other: a malformed byte
// becomes "?", a character Windows-1252 lacks becomes "?" as well.
QByteArray expectedFromUtf8(const QByteArray& utf8)
{
    QByteArray out;
    for (qsizetype i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        char32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= utf8.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto n = static_cast<unsigned char>(utf8[i + k]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        // Beyond U+FFFF (and beyond Unicode, as from F8..FF) there is nothing in the code page.
        out += c > 0xFFFF ? QByteArray("?") : cp1252::fromUnicode(QString(QChar(char16_t(c))));
        i += len;
    }
    return out;
}

QByteArray saved(const QByteArray& utf8)
{
    QByteArray out;
    cp1252::appendFromUtf8(out, utf8);
    return out;
}

// Random text that puts special bytes anywhere in a word: ASCII, the two separators, line ends,
// any byte from 0x80 up, and pieces of UTF-8 sequences.
QByteArray randomBytes(QRandomGenerator& rng, int maxLength)
{
    static const QByteArray pieces[] = {"abcdefgh", "\x01", "\x08", "\n", "\r", "\xC3\xBC", "\xE2\x82\xAC",
                                        "\xF0\x9F\x98\x80", "\xC2", "\x80", "\xC2\x81", "\\"};
    QByteArray b;
    const int length = int(rng.bounded(maxLength + 1));
    while (b.size() < length) {
        const int kind = int(rng.bounded(16));
        if (kind < 4)
            b += char(rng.bounded(0x20, 0x7F));
        else if (kind < 8)
            b += char(rng.bounded(0x80, 0x100));
        else
            b += pieces[rng.bounded(int(std::size(pieces)))];
    }
    return b;
}

} // namespace

class TestCp1252 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toUtf8_data();
    void toUtf8();
    void randomToUtf8AndBack();
    void fromUtf8_data();
    void fromUtf8();
    void randomFromUtf8();
    void lineByLine();
    void unencodable_data();
    void unencodable();
    void unencodableAgreesWithTheSave();
};

void TestCp1252::toUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    QTest::newRow("all 256 bytes") << all;
    QTest::newRow("all 256 bytes, shifted by three") << QByteArray("abc") + all;
    QTest::newRow("undefined bytes") << QByteArray("0123456\x81" "0123456\x8D\x8F\x90" "01234567\x9D");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ASCII, not a whole word") << QByteArray("abcdefghijk");
    for (int at = 0; at < 17; ++at) {
        QByteArray b(17, 'x');
        b[at] = '\xFC';
        QTest::addRow("ü at %d", at) << b;
    }
}

void TestCp1252::toUtf8()
{
    QFETCH(QByteArray, bytes);
    // toUnicode maps byte by byte through the table; Qt's encoder makes the UTF-8.
    const QByteArray expected = cp1252::toUnicode(bytes).toUtf8();
    QCOMPARE(cp1252::toUtf8(bytes), expected);
    QCOMPARE(cp1252::utf8Size(bytes), expected.size());
    QCOMPARE(saved(expected), bytes); // and every byte comes back
}

void TestCp1252::randomToUtf8AndBack()
{
    QRandomGenerator rng(1252);
    for (int n = 0; n < 3000; ++n) {
        const QByteArray bytes = randomBytes(rng, 40);
        const QByteArray utf8 = cp1252::toUtf8(bytes);
        QCOMPARE(utf8, cp1252::toUnicode(bytes).toUtf8());
        QCOMPARE(saved(utf8), bytes);
    }
}

void TestCp1252::fromUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("umlauts and euro") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e 12345 \xE2\x82\xAC") << QByteArray("Gr\xFC\xDF" "e 12345 \x80");
    QTest::newRow("not in the code page") << QByteArray("abcdefg\xC5\x81\xF0\x9F\x98\x80x") << QByteArray("abcdefg??x");
    QTest::newRow("C1 control kept") << QByteArray("1234567\xC2\x81" "1234567") << QByteArray("1234567\x81" "1234567");
    QTest::newRow("lone continuation byte") << QByteArray("abcdefgh\x80" "abcdefgh") << QByteArray("abcdefgh?abcdefgh");
    QTest::newRow("sequence cut off at the end") << QByteArray("abcdefgh\xE2\x82") << QByteArray("abcdefgh??");
    QTest::newRow("bad continuation") << QByteArray("abcdefg\xC3" "Abcdefgh") << QByteArray("abcdefg?Abcdefgh");
    QTest::newRow("invalid lead byte") << QByteArray("\xFF" "abcdefghi") << QByteArray("?abcdefghi");
}

void TestCp1252::fromUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, expected);
    QCOMPARE(expectedFromUtf8(utf8), expected);
    QCOMPARE(saved(utf8), expected);
    QCOMPARE(saved("x" + utf8), "x" + expected); // the same one byte further into a word
}

void TestCp1252::randomFromUtf8()
{
    // Broken UTF-8 included: the pieces are put together at random.
    QRandomGenerator rng(8);
    for (int n = 0; n < 3000; ++n) {
        const QByteArray utf8 = randomBytes(rng, 40);
        QCOMPARE(saved(utf8), expectedFromUtf8(utf8));
    }
}

void TestCp1252::lineByLine()
{
    // Converting up to each line end with little room must give the lines' own conversions.
    QRandomGenerator rng(10);
    for (int n = 0; n < 2000; ++n) {
        const QByteArray bytes = randomBytes(rng, 120);
        QByteArray room(4 * bytes.size() + 64, '\0');
        qsizetype at = 0;
        while (at <= bytes.size()) {
            qsizetype end = at;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
                ++end;
            const QByteArray line = bytes.mid(at, end - at);
            // A limit just above the minimum room: the call may stop early and be called again.
            char* const begin = room.data();
            char* out = begin;
            qsizetype read = 0;
            while (read < line.size()) {
                const char* limit = out + cp1252::kLineRoom + qsizetype(rng.bounded(8));
                const qsizetype got = cp1252::writeUtf8UntilLineEnd(out, limit, QByteArrayView(bytes).sliced(at + read));
                QVERIFY(got > 0);
                read += got;
                QVERIFY(read <= line.size());
            }
            QCOMPARE(QByteArray(begin, out - begin), cp1252::toUtf8(line));
            // At the line end nothing more is read.
            if (end < bytes.size())
                QCOMPARE(cp1252::writeUtf8UntilLineEnd(out, room.constData() + room.size(), QByteArrayView(bytes).sliced(end)), 0);
            at = end + 1;
        }
    }
}

void TestCp1252::unencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<QString>("kept");
    QTest::newRow("umlauts, euro sign and dashes are stored")
        << QStringLiteral("Büro – 100 € „Ärger“ …") << QStringList() << QStringLiteral("Büro – 100 € „Ärger“ …");
    QTest::newRow("an arrow") << QStringLiteral("A→B") << QStringList{"→"} << QStringLiteral("AB");
    QTest::newRow("an emoji is one character, each named once")
        << QStringLiteral("😀x😀") << QStringList{"😀"} << QStringLiteral("x");
    QTest::newRow("Chinese") << QStringLiteral("发票 1") << QStringList{"发", "票"} << QStringLiteral(" 1");
    const QString lone(QChar(0xD83D));
    QTest::newRow("a lone surrogate") << lone + QStringLiteral("a") << QStringList{lone} << QStringLiteral("a");
}

void TestCp1252::unencodable()
{
    QFETCH(QString, text);
    QFETCH(QStringList, characters);
    QCOMPARE(cp1252::unencodableCharacters(text), characters);
    QTEST(cp1252::withoutUnencodable(text), "kept");
    QCOMPARE(cp1252::unencodableMessage(characters).isEmpty(), characters.isEmpty());
}

// A character is refused exactly when the save could not write it: it would come back changed.
void TestCp1252::unencodableAgreesWithTheSave()
{
    for (char32_t c = 0; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 0x101) {
        if (QChar::isSurrogate(c))
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        const bool stored = cp1252::toUnicode(cp1252::fromUnicode(text)) == text;
        if (cp1252::unencodableCharacters(text).isEmpty() != stored)
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
    }
    QCOMPARE(cp1252::unencodableMessage({QStringLiteral("→")}),
             QStringLiteral("Das Zeichen „→“ (U+2192) kann nicht gespeichert werden: Zettelwerk-Dateien kennen nur die "
                            "Zeichen des westeuropäischen Zeichensatzes Windows-1252 (Buchstaben mit Umlauten und "
                            "Akzenten, „€“ und die üblichen Satzzeichen)."));
}

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
