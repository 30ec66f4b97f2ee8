// SPDX-License-Identifier: GPL-3.0-or-later
// The category chooser and the date range dialog of the evaluation page, worked by keys and clicks.
#include "../mainwindow/ScriptedPrompts.h"
#include "dialogs/fChooseKat.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The categories in list order, subcategories right after their parent; the tests expect the
// dialog to show all five in this order.
const QStringList kCategories{"Auto", "Auto:Benzin", "Büro", "Büro:Papier", "Reisen"};

// Ticks or unticks the entry as a user does: click it, press the space bar.
void toggle(QListWidget* list, const QString& text)
{
    // Exactly one exact match is required, so a misspelt or doubled entry fails the check instead
    // of toggling some other item; on failure QVERIFY records it and leaves only this helper.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(found.size() == 1);
    // The click lands in viewport coordinates at the item's centre and makes it the current item,
    // so the space bar that follows acts on it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QTest::keyClick(list, Qt::Key_Space);
}

// Collects the texts of the checked items by walking the list from the top, so the result is in
// list order whatever order the clicks came in.
QStringList ticked(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

} // namespace

class TestChoosers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooserRemembersTheTicksOfTheLastOk();
    void chooserIgnoresNamesThatAreGone();
    void chooserKeepsItsPlace();
};

// Three dialogs share one settings file and one remembered list: the first OK writes its ticks, a
// Cancel after changing ticks leaves them as they were, and the third dialog shows the ticks of
// the first OK.
void TestChoosers::chooserRemembersTheTicksOfTheLastOk()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zw.cfg"));
    ScriptedPrompts prompts;
    // Starts empty, so the first dialog opens with nothing ticked.
    QStringList remembered;
    {
        // The dialog gets the remembered list and writes the ticks back into it on OK, as the
        // checks after each block show.
        Tf_ChooseKat dlg(kCategories, remembered, settings, QStringLiteral("host"), prompts);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Kategorien auswählen..."));
        QCOMPARE(dlg.lbKat->count(), 5);
        QVERIFY(ticked(dlg.lbKat).isEmpty());
        // Shown so the list has item geometry and the clicks reach it.
        dlg.show();
        toggle(dlg.lbKat, QStringLiteral("Reisen"));
        toggle(dlg.lbKat, QStringLiteral("Auto:Benzin"));
        QTest::mouseClick(dlg.bnOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // In list order, whatever the order of the clicks.
    QCOMPARE(remembered, (QStringList{"Auto:Benzin", "Reisen"}));
    {
        Tf_ChooseKat dlg(kCategories, remembered, settings, QStringLiteral("host"), prompts);
        QCOMPARE(ticked(dlg.lbKat), (QStringList{"Auto:Benzin", "Reisen"}));
        dlg.show();
        // Unticks one remembered entry and ticks a new one; the Cancel below must throw both
        // changes away.
        toggle(dlg.lbKat, QStringLiteral("Reisen"));
        toggle(dlg.lbKat, QStringLiteral("Büro"));
        QTest::mouseClick(dlg.bnCancel, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    QCOMPARE(remembered, (QStringList{"Auto:Benzin", "Reisen"}));
    {
        // Opened after the Cancel: the ticks still come from the remembered list, not from the
        // cancelled dialog.
        Tf_ChooseKat dlg(kCategories, remembered, settings, QStringLiteral("host"), prompts);
        QCOMPARE(ticked(dlg.lbKat), (QStringList{"Auto:Benzin", "Reisen"}));
    }
    // None of the three dialogs showed a message or asked a question.
    QVERIFY(prompts.asked.isEmpty());
}

// A remembered name that is no longer among the categories ("Hobby") is neither ticked nor kept:
// after OK only "Büro" remains.
void TestChoosers::chooserIgnoresNamesThatAreGone()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    QStringList remembered{"Büro", "Hobby"};
    Tf_ChooseKat dlg(kCategories, remembered, dir.filePath(QStringLiteral("zw.cfg")), QStringLiteral("host"), prompts);
    QCOMPARE(ticked(dlg.lbKat), QStringList{"Büro"});
    dlg.show();
    // Return pressed in the list accepts the dialog, as the OK button does.
    QTest::keyClick(dlg.lbKat, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(remembered, QStringList{"Büro"});
}

// The dialog's place and size go into the settings file on closing, even by Cancel, and the next
// dialog opens there.
void TestChoosers::chooserKeepsItsPlace()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zw.cfg"));
    ScriptedPrompts prompts;
    QStringList remembered;
    {
        Tf_ChooseKat dlg(kCategories, remembered, settings, QStringLiteral("host"), prompts);
        // The size before any place has been stored.
        QCOMPARE(dlg.size(), QSize(573, 394));
        dlg.show();
        // Position and size that differ from the default 573 × 394, so that restoring them shows
        // in the check at the end.
        dlg.setGeometry(40, 50, 600, 420);
        QTest::mouseClick(dlg.bnCancel, Qt::LeftButton);
    }
    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The settings file is plain text holding a "ChooseKat=" entry.
    QVERIFY(file.readAll().contains("ChooseKat="));
    // Never shown: the stored geometry is already set by the constructor.
    Tf_ChooseKat again(kCategories, remembered, settings, QStringLiteral("host"), prompts);
    QCOMPARE(again.geometry(), QRect(40, 50, 600, 420));
}

QTEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
