// SPDX-License-Identifier: GPL-3.0-or-later
// The booking dialog as the main window opens it: what it shows for income.
#include "support/Keyboard.h"
#include "support/ShownWindow.h"

#include "gui/dialogs/BookingDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TestMainBookingDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void incomeHasACustomerAndNoUsefulLife_data();
    void incomeHasACustomerAndNoUsefulLife();
};

void TestMainBookingDialog::incomeHasACustomerAndNoUsefulLife_data()
{
    QTest::addColumn<Qt::Key>("command");
    QTest::addColumn<int>("bookingRow");
    QTest::addColumn<QString>("payeeLabel");
    QTest::addColumn<bool>("usefulLifeShown");
    QTest::addColumn<QString>("storedUsefulLife");
    QTest::newRow("new expense") << Qt::Key_A << -1 << "&Empfänger:" << true << "3";
    QTest::newRow("new income") << Qt::Key_E << -1 << "Kund&e:" << false << "";
    QTest::newRow("an income edited: its useful life goes") << Qt::Key_B << 3 << "Kund&e:" << false << "";
}

// Income comes from a customer and is not depreciated: the dialog says "Kunde" and has no
// useful life, and an income booking is stored without one.
void TestMainBookingDialog::incomeHasACustomerAndNoUsefulLife()
{
    QFETCH(Qt::Key, command);
    QFETCH(int, bookingRow);
    ShownWindow f;
    QVERIFY(f.active());
    if (bookingRow >= 0)
        f.select(bookingRow);
    QString payeeLabel;
    bool usefulLifeShown = false;
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        auto& dlg = static_cast<BookingDialog&>(d);
        for (const QLabel* label : dlg.findChildren<QLabel*>())
            if (label->buddy() == static_cast<QWidget*>(dlg.cbEmpfaenger))
                payeeLabel = label->text();
        usefulLifeShown = dlg.cbAFA->isVisible();
        if (bookingRow < 0) {
            press(Qt::Key_X, Qt::AltModifier);
            type(QStringLiteral("Monitor"));
            press(Qt::Key_B, Qt::AltModifier);
            type(QStringLiteral("300"));
            press(Qt::Key_E, Qt::AltModifier);
            type(QStringLiteral("Tech GmbH"));
        }
        if (usefulLifeShown) {
            press(Qt::Key_A, Qt::AltModifier);
            type(QStringLiteral("3"));
        }
        press(Qt::Key_Return);
        return d.result();
    });
    QVERIFY(press(command, Qt::ControlModifier));
    QVERIFY(f.prompts.allAnswered());
    QTEST(payeeLabel, "payeeLabel");
    QTEST(usefulLifeShown, "usefulLifeShown");
    const TableFile disk = onDisk(f.file);
    const int row = bookingRow >= 0 ? bookingRow : 4;
    QTEST(disk.value(QStringLiteral("AfA"), row), "storedUsefulLife");
    if (bookingRow < 0)
        QCOMPARE(disk.value(QStringLiteral("Empfaenger"), row), QStringLiteral("Tech GmbH"));
}

QTEST_MAIN(TestMainBookingDialog)
#include "tst_mainwindowbookingdialog.moc"
