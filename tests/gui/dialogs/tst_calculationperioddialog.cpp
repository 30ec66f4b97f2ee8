// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/CalculationPeriodDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

class TestFTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void yearText_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        // The second argument, 2026, is the year shown for an empty text; the last two rows show
        // that years outside 1980 to 3000 are clamped to the nearer bound instead of being kept.
        QTest::newRow("empty: the current year") << "" << "2026";
        QTest::newRow("a stored year") << "2011" << "2011";
        QTest::newRow("below 1980 is refused") << "1979" << "1980";
        QTest::newRow("above 3000 is refused") << "3001" << "3000";
    }
    void yearText()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        CalculationPeriodDialog dialog;
        dialog.setYearText(given, 2026);
        QCOMPARE(dialog.yearText(), shown);
    }

    // The dialog opens with the year in the field: a year typed at once replaces it.
    void yearTypedAsTheDialogOpens()
    {
        CalculationPeriodDialog dialog;
        dialog.setYearText(QStringLiteral("2011"), 2026);
        dialog.show();
        // Keyboard focus is only given inside an active window, so the test waits for activation
        // before asking which widget holds it.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.dtYear2);
        // The field ends as 2012, not 20112012, so the stored year must be selected when the
        // dialog opens and the first keystroke replaces it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2012"));
        QCOMPARE(dialog.yearText(), QStringLiteral("2012"));
    }

    void periods()
    {
        CalculationPeriodDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Anderen Berechnungszeitraum wählen..."));
        // With 17 entries the valid indices run from 0 to 16, so index 17 at the end of this test
        // is one past the last entry.
        QCOMPARE(dialog.lbQuartal2->count(), 17);
        QCOMPARE(dialog.periodText(), QStringLiteral("Alle Quartale"));
        dialog.setPeriodIndex(7);
        QCOMPARE(dialog.periodText(), QStringLiteral("März"));
        QCOMPARE(dialog.periodIndex(), 7);
        dialog.setPeriodIndex(17); // no such entry: unchanged
        QCOMPARE(dialog.periodIndex(), 7);
    }
};

QTEST_MAIN(TestFTime)
#include "tst_calculationperioddialog.moc"
