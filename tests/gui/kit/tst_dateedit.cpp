// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/DateEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The date field as its user works it: keys into the line edit, clicks on the calendar.
class TestDateEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typing_data();
    void typing();
    void typingOverSelectedDate();
    void selectedOnEntry_data();
    void selectedOnEntry();
    void shownAfterLeaving();
    void calendarByMouse();
    void calendarByKeys();
    void disabled();
};

namespace {

// Holds a shown, active window with the date edit and a second line edit, so focus and Tab behave
// as they do for a user; focus starts in the date edit.
struct Shown
{
    QWidget window;
    DateEdit* edit;
    QLineEdit* other;
    Shown()
    {
        edit = new DateEdit(&window);
        other = new QLineEdit(&window);
        // Placed 40 pixels down so it does not cover the date edit.
        other->move(0, 40);
        window.resize(300, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        // A timeout only warns, so the test still runs; checks that depend on focus then fail on
        // their own.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
        edit->setFocus();
    }
};

} // namespace

void TestDateEdit::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full date") << "03.02.2026" << QDate(2026, 2, 3);
    QTest::newRow("single digit day and month") << "3.2.2026" << QDate(2026, 2, 3);
    // The two-digit year 26 is read as 2026.
    QTest::newRow("two-digit year") << "03.02.26" << QDate(2026, 2, 3);
    // Day 31 fails in February, so the date stays invalid and the text stays as typed.
    QTest::newRow("31 February is no date") << "31.02.2026" << QDate();
    QTest::newRow("day and month only") << "3.2." << QDate();
    // Three year digits count as incomplete, not as the year 202.
    QTest::newRow("three year digits") << "3.2.202" << QDate();
    // The field takes no letters, so these keys leave 3.2.2026, and the date is found.
    QTest::newRow("letters are not taken") << "3x.2y.2026" << QDate(2026, 2, 3);
}

void TestDateEdit::typing()
{
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    Shown s;
    // The spy is created after Shown, so only signals caused by the typing are counted.
    QSignalSpy changed(s.edit, &DateEdit::dateChanged);
    QTest::keyClicks(s.edit->lineEdit(), keys);
    QCOMPARE(s.edit->date(), date);
    QCOMPARE(s.edit->hasValidDate(), date.isValid());
    if (date.isValid()) {
        // Only the last emission is compared, because a shorter prefix such as "03.02.20" may
        // already form a valid date and emit it.
        QCOMPARE(changed.last().at(0).toDate(), date);
    } else {
        // What was typed stays to be corrected; nothing reports another date.
        QCOMPARE(s.edit->lineEdit()->text(), keys);
        // On invalid input the field may have emitted for earlier prefixes, but never with an
        // invalid date.
        for (const QList<QVariant>& args : changed)
            QVERIFY(args.at(0).toDate().isValid());
    }
}

void TestDateEdit::typingOverSelectedDate()
{
    Shown s;
    s.edit->setDate(QDate(2011, 5, 2));
    QCOMPARE(s.edit->lineEdit()->text(), QStringLiteral("02.05.2011"));
    // Ctrl+A selects the whole shown date, so the typed keys replace it.
    QTest::keyClick(s.edit->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(s.edit->lineEdit(), QStringLiteral("3.2.26"));
    QCOMPARE(s.edit->lineEdit()->text(), QStringLiteral("3.2.26"));
    QCOMPARE(s.edit->date(), QDate(2026, 2, 3));
    // Backspace over the year: incomplete, so no date at all.
    QTest::keyClick(s.edit->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!s.edit->hasValidDate());
    // An invalid date empties the field.
    s.edit->setDate(QDate());
    QCOMPARE(s.edit->lineEdit()->text(), QString());
}

void TestDateEdit::selectedOnEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("selected");
    // Only "open" gives the date edit the first focus as the dialog appears; every other entry
    // starts in the other line edit.
    QTest::newRow("as the dialog opens") << "open" << true;
    QTest::newRow("by Tab") << "tab" << true;
    QTest::newRow("by Shift+Tab") << "backtab" << true;
    QTest::newRow("by its label's Alt shortcut") << "shortcut" << true;
    QTest::newRow("a click puts the caret where it points") << "click" << false;
    QTest::newRow("back in the window after typing, the caret stays") << "reactivated" << false;
}

// A dialog opens with the date filled in: a date typed on entering the field replaces it,
// instead of being refused by the full field.
void TestDateEdit::selectedOnEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, selected);
    QDialog dialog;
    // "&Datum:" makes Alt+D the label's shortcut, and setBuddy sends that focus to the date edit.
    auto* label = new QLabel(QStringLiteral("&Datum:"), &dialog);
    auto* edit = new DateEdit(&dialog);
    auto* other = new QLineEdit(&dialog);
    label->setBuddy(edit);
    edit->move(60, 0);
    other->move(0, 40);
    dialog.resize(300, 100);
    edit->setDate(QDate(2011, 5, 2));
    // With only these two focusable widgets, both Tab and Shift+Tab from the other field land in
    // the date edit.
    QWidget::setTabOrder(edit, other);
    if (entry != QLatin1String("open"))
        other->setFocus();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* line = edit->lineEdit();
    QWidget* focus = QApplication::focusWidget();
    if (entry == QLatin1String("tab")) {
        QTest::keyClick(focus, Qt::Key_Tab);
    } else if (entry == QLatin1String("backtab")) {
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (entry == QLatin1String("shortcut")) {
        QTest::keyClick(focus, Qt::Key_D, Qt::AltModifier);
    } else if (entry == QLatin1String("click")) {
        // A click 4 pixels from the left, vertically centred, places the caret near the start and
        // must select nothing.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
    } else if (entry == QLatin1String("reactivated")) {
        // Tab enters and selects the date; End and Backspace then drop the selection and leave
        // "02.05.201". Leaving the window and coming back must not select again.
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Tab);
        QTest::keyClick(line, Qt::Key_End);
        QTest::keyClick(line, Qt::Key_Backspace);
        QWidget elsewhere;
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Every route must put focus in the inner line edit, not on the DateEdit itself.
    QCOMPARE(QApplication::focusWidget(), line);
    QCOMPARE(line->hasSelectedText(), selected);
    if (!selected)
        return;
    QCOMPARE(line->selectedText(), QStringLiteral("02.05.2011"));
    // Because the whole old date is selected, these keys replace it instead of being refused by
    // the full field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("03.02.2026"));
    QCOMPARE(edit->date(), QDate(2026, 2, 3));
}

void TestDateEdit::shownAfterLeaving()
{
    Shown s;
    QTest::keyClicks(s.edit->lineEdit(), QStringLiteral("3.2.26"));
    QTest::keyClick(s.edit->lineEdit(), Qt::Key_Tab);
    QVERIFY(s.other->hasFocus());
    // Leaving the field rewrites a complete date with a two-digit day and month and a four-digit
    // year.
    QCOMPARE(s.edit->lineEdit()->text(), QStringLiteral("03.02.2026"));

    // An incomplete date is left as typed.
    s.edit->setFocus();
    QTest::keyClick(s.edit->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(s.edit->lineEdit(), QStringLiteral("3.2."));
    QTest::keyClick(s.edit->lineEdit(), Qt::Key_Tab);
    QCOMPARE(s.edit->lineEdit()->text(), QStringLiteral("3.2."));
}

void TestDateEdit::calendarByMouse()
{
    Shown s;
    s.edit->setDate(QDate(2026, 2, 3));
    // The spy starts after setDate, so exactly one emission is expected, the one from the calendar
    // click.
    QSignalSpy changed(s.edit, &DateEdit::dateChanged);
    // The button and the calendar are found by object name, so renaming them inside DateEdit
    // breaks these tests.
    auto* button = s.edit->findChild<QToolButton*>(QStringLiteral("calendarButton"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    auto* calendar = s.edit->findChild<QCalendarWidget*>(QStringLiteral("calendar"));
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2026, 2, 3));

    // Click the cell of the 17th of the month shown.
    auto* view = calendar->findChild<QTableView*>();
    QVERIFY(view);
    QModelIndex day17;
    for (int r = 0; r < view->model()->rowCount() && !day17.isValid(); ++r) {
        // The first rows may hold the last days of the month before.
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex i = view->model()->index(r, c);
            // The 17th falls in the third week of its month at the earliest, so it never lies in
            // rows 0 or 1, whether or not the model has a day-name row.
            if (r >= 2 && i.data().toString() == QLatin1String("17"))
                day17 = i;
        }
    }
    QVERIFY(day17.isValid());
    // Calendar cells are not widgets, so the click goes to the viewport at the centre of the
    // cell's rectangle.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(day17).center());
    QCOMPARE(s.edit->date(), QDate(2026, 2, 17));
    QCOMPARE(s.edit->lineEdit()->text(), QStringLiteral("17.02.2026"));
    QCOMPARE(changed.size(), 1);
    // QTRY waits because the popup may close only after further events.
    QTRY_VERIFY(!calendar->isVisible());
}

void TestDateEdit::calendarByKeys()
{
    Shown s;
    QTest::keyClicks(s.edit->lineEdit(), QStringLiteral("28.02.2026"));
    // Alt+Down opens the calendar and must move focus into it.
    QTest::keyClick(s.edit->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    auto* calendar = s.edit->findChild<QCalendarWidget*>(QStringLiteral("calendar"));
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && calendar->isAncestorOf(focus));
    // Right moves from 28 February to 1 March 2026, and Return takes that date.
    QTest::keyClick(focus, Qt::Key_Right);
    QTest::keyClick(focus, Qt::Key_Return);
    QCOMPARE(s.edit->date(), QDate(2026, 3, 1));
    QTRY_VERIFY(!calendar->isVisible());
    // After the calendar closes, focus returns to the line edit so typing can go on.
    QVERIFY(s.edit->lineEdit()->hasFocus());

    // Escape closes the calendar and keeps the date.
    QTest::keyClick(s.edit->lineEdit(), Qt::Key_F4);
    QTRY_VERIFY(calendar->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(s.edit->date(), QDate(2026, 3, 1));
}

void TestDateEdit::disabled()
{
    Shown s;
    s.edit->setDate(QDate(2011, 5, 2));
    s.edit->setEnabled(false);
    QVERIFY(!s.edit->lineEdit()->isEnabled());
    auto* button = s.edit->findChild<QToolButton*>(QStringLiteral("calendarButton"));
    QTest::mouseClick(button, Qt::LeftButton);
    // A disabled field creates no calendar at all, not merely a hidden one.
    QVERIFY(!s.edit->findChild<QCalendarWidget*>());
    QCOMPARE(s.edit->date(), QDate(2011, 5, 2));
}

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
