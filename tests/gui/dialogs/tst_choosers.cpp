// SPDX-License-Identifier: GPL-3.0-or-later
// The category chooser and the date range dialog of the evaluation page, worked by keys and clicks.
#include "support/ScriptedPrompts.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/DateRangeDialog.h"
#include "gui/dialogs/CategoryChooser.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList kCategories{"Auto", "Auto:Benzin", "Büro", "Büro:Papier", "Reisen"};

// Ticks or unticks the entry as a user does: click it, press the space bar.
void toggle(QListWidget* list, const QString& text)
{
    // QVERIFY inside a helper returns only from the helper, yet the failure is still recorded for
    // the calling test.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(found.size() == 1);
    // The click at the item's centre makes it the current item, so the following space press acts
    // on this entry and not on another.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QTest::keyClick(list, Qt::Key_Space);
}

void typeDate(DateEdit* edit, const QString& text)
{
    // Selecting all first makes the typed text replace the old date, for example all of
    // 15.06.2011, instead of being inserted into it.
    edit->lineEdit()->selectAll();
    QTest::keyClicks(edit->lineEdit(), text);
}

// Returns the checked entries in list order, not in the order they were ticked.
QStringList ticked(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

} // namespace

// Each chooser test keeps its settings file in a fresh temporary directory, so no test reads a
// size or place stored by another.
class TestChoosers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooserRemembersTheTicksOfTheLastOk();
    void chooserIgnoresNamesThatAreGone();
    void chooserKeepsItsPlace();
    void rangeEndFollowsTheStartUntilEdited();
    void rangeRefusals_data();
    void rangeRefusals();
};

void TestChoosers::chooserRemembersTheTicksOfTheLastOk()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zw.cfg"));
    ScriptedPrompts prompts;
    // Each dialog lives in its own block, so remembered is checked only after that dialog is
    // destroyed.
    QStringList remembered;
    {
        CategoryChooser dlg(kCategories, remembered, settings, QStringLiteral("host"), prompts);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Kategorien auswählen..."));
        QCOMPARE(dlg.lbKat->count(), 5);
        QVERIFY(ticked(dlg.lbKat).isEmpty());
        dlg.show();
        toggle(dlg.lbKat, QStringLiteral("Reisen"));
        toggle(dlg.lbKat, QStringLiteral("Auto:Benzin"));
        QTest::mouseClick(dlg.bnOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // In list order, whatever the order of the clicks.
    QCOMPARE(remembered, (QStringList{"Auto:Benzin", "Reisen"}));
    {
        CategoryChooser dlg(kCategories, remembered, settings, QStringLiteral("host"), prompts);
        QCOMPARE(ticked(dlg.lbKat), (QStringList{"Auto:Benzin", "Reisen"}));
        dlg.show();
        toggle(dlg.lbKat, QStringLiteral("Reisen"));
        toggle(dlg.lbKat, QStringLiteral("Büro"));
        // Cancel discards the untick of Reisen and the tick of Büro: remembered keeps the old
        // pair, and the third dialog shows the same ticks again.
        QTest::mouseClick(dlg.bnCancel, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    QCOMPARE(remembered, (QStringList{"Auto:Benzin", "Reisen"}));
    {
        CategoryChooser dlg(kCategories, remembered, settings, QStringLiteral("host"), prompts);
        QCOMPARE(ticked(dlg.lbKat), (QStringList{"Auto:Benzin", "Reisen"}));
    }
    // None of the three dialogs may have shown a prompt.
    QVERIFY(prompts.asked.isEmpty());
}

void TestChoosers::chooserIgnoresNamesThatAreGone()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    // Hobby is not among kCategories, so it gets no tick and is dropped from remembered when the
    // dialog is accepted.
    QStringList remembered{"Büro", "Hobby"};
    CategoryChooser dlg(kCategories, remembered, dir.filePath(QStringLiteral("zw.cfg")), QStringLiteral("host"), prompts);
    QCOMPARE(ticked(dlg.lbKat), QStringList{"Büro"});
    dlg.show();
    // Return pressed in the list accepts the dialog just as the OK button does.
    QTest::keyClick(dlg.lbKat, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(remembered, QStringList{"Büro"});
}

void TestChoosers::chooserKeepsItsPlace()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zw.cfg"));
    ScriptedPrompts prompts;
    QStringList remembered;
    {
        CategoryChooser dlg(kCategories, remembered, settings, QStringLiteral("host"), prompts);
        // 573 by 394 is the size used while the settings file holds no stored place.
        QCOMPARE(dlg.size(), QSize(573, 394));
        dlg.show();
        dlg.setGeometry(40, 50, 600, 420);
        // The place is stored even when the dialog is cancelled: the file then holds a ChooseKat=
        // key, and a chooser built with the same file and host opens at 40,50 with size 600 by
        // 420.
        QTest::mouseClick(dlg.bnCancel, Qt::LeftButton);
    }
    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("ChooseKat="));
    CategoryChooser again(kCategories, remembered, settings, QStringLiteral("host"), prompts);
    QCOMPARE(again.geometry(), QRect(40, 50, 600, 420));
}

void TestChoosers::rangeEndFollowsTheStartUntilEdited()
{
    ScriptedPrompts prompts;
    // The given date fills both the start and the end field.
    DateRangeDialog dlg(prompts, QDate(2011, 6, 15));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Zeitbereich auswählen..."));
    QCOMPARE(dlg.MaskEdit1->lineEdit()->text(), QStringLiteral("15.06.2011"));
    QCOMPARE(dlg.MaskEdit2->lineEdit()->text(), QStringLiteral("15.06.2011"));
    dlg.show();
    // A later start moves the untouched end along; an earlier one leaves it.
    typeDate(dlg.MaskEdit1, QStringLiteral("20.07.2011"));
    QCOMPARE(dlg.endDate(), QDate(2011, 7, 20));
    typeDate(dlg.MaskEdit1, QStringLiteral("01.07.2011"));
    QCOMPARE(dlg.endDate(), QDate(2011, 7, 20));
    // Once the end was edited, the start no longer moves it; OK then refuses a later start.
    typeDate(dlg.MaskEdit2, QStringLiteral("31.07.2011"));
    typeDate(dlg.MaskEdit1, QStringLiteral("01.09.2011"));
    QCOMPARE(dlg.endDate(), QDate(2011, 7, 31));
    // The start, 01.09.2011, is after the end, 31.07.2011, so OK shows the message and leaves the
    // dialog open with result 0.
    QTest::mouseClick(dlg.bnOk, Qt::LeftButton);
    QCOMPARE(prompts.shownTexts(), QStringList{QStringLiteral("Das Enddatum muss hinter dem Anfangsdatum liegen!")});
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), 0);
}

void TestChoosers::rangeRefusals_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("the same day is accepted") << "01.03.2011" << "01.03.2011" << "";
    QTest::newRow("a range is accepted") << "01.03.2011" << "30.04.2011" << "";
    // April has only 30 days, so 31.04.2011 is not a date.
    QTest::newRow("an impossible start") << "31.04.2011" << "30.05.2011" << "Bitte geben Sie gültiges Datum ein!";
    // A date without its year counts as invalid, just like an impossible day.
    QTest::newRow("a half-typed end") << "01.03.2011" << "30.04." << "Bitte geben Sie gültiges Datum ein!";
    QTest::newRow("the end before the start")
        << "01.03.2011" << "28.02.2011" << "Das Enddatum muss hinter dem Anfangsdatum liegen!";
}

void TestChoosers::rangeRefusals()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    ScriptedPrompts prompts;
    DateRangeDialog dlg(prompts, QDate(2011, 6, 15));
    dlg.show();
    // The end is typed first so that it counts as edited; the start typed next then cannot drag
    // the end along, and each row checks exactly the pair it gives.
    typeDate(dlg.MaskEdit2, end);
    typeDate(dlg.MaskEdit1, start);
    QTest::mouseClick(dlg.bnOk, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(prompts.asked.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Read back in the same format as they were typed, the accepted dates must equal the typed
        // text.
        QCOMPARE(dlg.startDate().toString(QStringLiteral("dd.MM.yyyy")), start);
        QCOMPARE(dlg.endDate().toString(QStringLiteral("dd.MM.yyyy")), end);
    } else {
        QCOMPARE(prompts.shownTexts(), QStringList{message});
        QVERIFY(dlg.isVisible());
    }
}

// QTEST_MAIN creates the QApplication the dialogs need and runs every private slot, with
// rangeRefusals once per row of its data table.
QTEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
