// SPDX-License-Identifier: GPL-3.0-or-later
// The byte-level part of the number family answers exactly as the readers and writers on text.
#include "core/base/Numbers.h"

#include <QRandomGenerator>
#include <QTest>

// Each slot feeds the same text as UTF-8 to a num::bytes or dates::bytes function and as text to
// its general counterpart, and requires the same success and the same value.
class TestNumberBytes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fastAmounts_data()
    {
        QTest::addColumn<QString>("text");
        // The rows include an empty text, signs alone, a non-ASCII word, many leading zeros,
        // twenty integer digits and nineteen decimals, and the value comparison below is exact.
        for (const char* s : {"119,00", "-5,50", "+3", " 7,25\t", "0", ",5", "5,", "1.5", "1,2,3", "", " ", "-", "+",
                              ",", "12a", "1 000", "--1", "zwölf", "00000000000000000000000000000000000000000000123,4",
                              "99999999999999999999,99", "0,1234567890123456789"})
            QTest::newRow(s) << QString::fromUtf8(s);
    }
    void fastAmounts()
    {
        QFETCH(QString, text);
        long double general = -1, fast = -1;
        const bool okGeneral = num::tryStrToFloat(text, general);
        QCOMPARE(num::bytes::tryAmount(text.toUtf8(), fast), okGeneral);
        if (okGeneral)
            QCOMPARE(fast, general);
        // amountOrZero must equal strToFloatDef with 0 as default, for accepted and refused text
        // alike.
        QCOMPARE(num::bytes::amountOrZero(text.toUtf8()), num::strToFloatDef(text, 0));
    }

    void fastAmountsAtRandom()
    {
        QRandomGenerator rng(7);
        const QString chars = QStringLiteral("0123456789,");
        for (int i = 0; i < 50000; ++i) {
            // One text in three starts with a minus; the rest is digits and commas only, so many
            // texts hold several commas and must be refused by both readers.
            QString text = rng.bounded(3) == 0 ? QStringLiteral("-") : QString();
            const int len = 1 + rng.bounded(24);
            for (int k = 0; k < len; ++k)
                text += chars.at(rng.bounded(int(chars.size())));
            long double general = -1, fast = -1;
            const bool ok = num::tryStrToFloat(text, general);
            QCOMPARE(num::bytes::tryAmount(text.toUtf8(), fast), ok);
            if (ok)
                QVERIFY2(fast == general, qPrintable(text));
        }
    }

    void fastDates_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* s : {"03.01.2011", "29.02.2012", "29.02.2011", "31.04.2011", "00.01.2011", "01.13.2011",
                              "01.01.0000", "1.2.2011", " 03.01.2011", "03.01.", "03-01-2011", "", "3.01.20111",
                              "03.01.2a11"})
            QTest::newRow(s) << QString::fromUtf8(s);
    }
    void fastDates()
    {
        QFETCH(QString, text);
        QDate general, fast;
        const bool ok = dates::tryParse(text, general);
        QCOMPARE(dates::bytes::tryParse(text.toUtf8(), fast), ok);
        if (ok)
            QCOMPARE(fast, general);
    }

    void fastFormatting()
    {
        QList<long double> values{0.0L, -0.0L, 2.675L, -2.675L, 0.005L, -0.005L, 0.0049999L, 1.005L, 999999999999.99L,
                                  1e12L, -1e15L, 123456.785L, 0.1L + 0.2L};
        QRandomGenerator rng(42);
        long double sum = 0;
        for (int i = 0; i < 20000; ++i) {
            // Running sums of cent amounts, as the balance is, and arbitrary values.
            sum -= (long double)(rng.bounded(100000)) / 100;
            // Each step subtracts 0 to 999,99 in whole cents, so after 20000 steps the sum can lie
            // millions below zero; the second value is drawn from -1000 up to just below 1000.
            values << sum << (long double)(rng.generateDouble() * 2000 - 1000);
        }
        QByteArray out;
        for (long double v : values) {
            // out is reused without clearing and compared whole, so each call must leave only this
            // value's text in it.
            num::bytes::formatFixed2(v, out);
            QCOMPARE(QString::fromUtf8(out), num::formatFixed(v, 2));
        }
    }

    // Cents of a stored amount are what formatFixed shows, and formatCents writes them back
    // as formatFixed would.
    void cents_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* s : {"119,00", "-5,50", "2,675", "-2,675", "0,005", "-0,004", "1,005", "0", "-0", " 7,25\t",
                              "999999999999,99", "123456,785", "92233720368547758,07", "1e5", "12,3,4", "", "abc"})
            QTest::newRow(s) << QString::fromUtf8(s);
    }
    void cents()
    {
        QFETCH(QString, text);
        long double value = 0;
        const bool ok = num::tryStrToFloat(text, value);
        qint64 cents = 0;
        const bool centsOk = num::bytes::tryCents(text.toUtf8(), cents);
        // Text the general reader refuses must be refused by tryCents too.
        if (!ok) {
            QVERIFY(!centsOk);
            return;
        }
        const QString shown = num::formatFixed(value, 2);
        // Beyond what cents can hold there is no answer, never a wrong one.
        if (!centsOk) {
            // shown without its comma must have more than 18 characters, a minus counted:
            // 92233720368547758,07 gives 19.
            QVERIFY2(shown.size() - 1 > 18, qPrintable(shown));
            return;
        }
        // formatCents must turn the cents into the same text formatFixed shows, 2,68 for 2,675.
        QCOMPARE(num::formatCents(cents), shown);
    }
};

QTEST_GUILESS_MAIN(TestNumberBytes)
#include "tst_numberbytes.moc"
