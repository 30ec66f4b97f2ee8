// SPDX-License-Identifier: GPL-3.0-or-later
// The category and payee pages of the main window, driven through their buttons and the tree.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/SplitGrid.h"

#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/SplitBookingDialog.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/pages/CategoryPage.h"
#include "gui/pages/PayeePage.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/base/Cp1252.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Handed to every MainWindow as its clock, so each run sees the same moment no matter when the
// test is started.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// The main window on a home with these categories, payees and bookings.
struct Window
{
    // Declared before w, so it is destroyed after the window and the window never outlives its
    // data folder.
    TestHome home;
    // Answers are queued before a click and consumed in order; asked records every box and query
    // the window raised, which the tests read back.
    ScriptedPrompts prompts;
    // Built last in the constructor, once all files are written, and destroyed first of the
    // members.
    std::unique_ptr<MainWindow> w;

    // Writes the category list, the payee list when given, and the ledger, then opens the window;
    // an empty partsOfFirst leaves the first booking's split field untouched.
    Window(const QStringList& categories, const QStringList& payees = {}, const QList<TestBooking>& bookings = {},
           const QString& partsOfFirst = {})
    {
        // Written even for an empty list, which gives an empty file; the payee file only exists
        // when payees are given.
        writeLines(QStringLiteral("StdKat.dat"), categories);
        if (!payees.isEmpty())
            writeLines(QStringLiteral("Empfaenger.dat"), payees);
        const QString ledgerFile = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(ledgerFile, bookings);
        // The split field is set by loading the ledger with its required fields, changing row 0
        // and saving it back before the window opens.
        if (!partsOfFirst.isEmpty()) {
            TableFile t;
            t.loadFromFile(ledgerFile, ledger::requiredFieldList());
            t.setValue(QStringLiteral("Splittbuchung"), partsOfFirst, 0);
            t.saveToFile(ledgerFile);
        }
        // The window is created only now, so it finds the files already in place.
        w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow);
        w->show();
        // Mouse clicks aimed at item rectangles need the window actually exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // Truncates the file; each line becomes CP1252 bytes plus '\n', so the last line also ends
    // with a newline.
    void writeLines(const QString& name, const QStringList& lines) const
    {
        QFile f(home.data(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines)
            f.write(cp1252::fromUnicode(l) + '\n');
    }
    // Reverse of writeLines: decode CP1252, split on '\n'; SkipEmptyParts drops the piece after
    // the final newline, so "A\nB\n" gives {"A", "B"}.
    QStringList fileLines(const QString& name) const
    {
        const QString text = cp1252::toUnicode(fileBytes(home.data(name)));
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

    // Both look the widget up by object name among the window's descendants; show switches the
    // page through its tool button.
    void show(const char* toolButton) { QTest::mouseClick(w->findChild<QToolButton*>(toolButton), Qt::LeftButton); }
    void click(const char* button) { QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton); }

    // The first CategoryPage found by type.
    CategoryPage* categoryPage() const { return w->findChild<CategoryPage*>(); }
    QTreeWidget* tree() const { return categoryPage()->tree(); }
    // The tree as "Main" and "Main\Sub" paths in depth-first order.
    QStringList treePaths() const
    {
        QStringList out;
        // The iterator walks every item depth-first, children right after their parent, and pathOf
        // joins main and sub with a backslash.
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            out << CategoryPage::pathOf(*it);
        return out;
    }
    void clickNode(const QString& path)
    {
        // Paths use a backslash, as in treePaths, not the ':' of the list file.
        QTreeWidgetItem* node = categoryPage()->findNode(path);
        QVERIFY2(node, qPrintable(path));
        // Clicks the centre of the node's visible rectangle, so the selection goes through the
        // tree as a user's would; the node has to be on screen for the click to land.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node).center());
        // Confirms the click really selected the node, so later steps act on the intended path.
        QCOMPARE(categoryPage()->selectedPath(), path);
    }

    PayeePage* payeePage() const { return w->findChild<PayeePage*>(); }
    QListWidget* payeeList() const { return payeePage()->list(); }
    void clickPayee(const QString& name)
    {
        // Exact, case-sensitive match; with duplicates the first item is clicked.
        const QList<QListWidgetItem*> items = payeeList()->findItems(name, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(name));
        QTest::mouseClick(payeeList()->viewport(), Qt::LeftButton, {},
                          payeeList()->visualItemRect(items.first()).center());
    }
};

// Builds one split field: each part is "Teil", its category and six "1" fields joined by 0x05, so
// eight fields per part, and parts are joined by 0x06. parts({"Reise:Bahn", "Büro"}) gives two
// such parts.
QString parts(const QStringList& categories)
{
    QStringList out;
    for (const QString& c : categories)
        out << (QStringList{QStringLiteral("Teil"), c} + QStringList(6, QStringLiteral("1"))).join(QChar(0x05));
    return out.join(QChar(0x06));
}

} // namespace

// Each private slot is one test; a slot with a _data twin runs once per row of that table.
class TestCategoryPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void treeFollowsTheCategoryList()
    {
        // Main categories first in list order, each "Main:Sub" below its main category with
        // letter case counting; an orphan and the text after a second ":" are not shown.
        Window f({"büro", "Büro:Porto", "büro:Papier", "Kfz:Benzin", "Reise", "Reise:Bahn:ICE"});
        // The bnKat tool button switches to the Kategorien page.
        f.show("bnKat");
        QCOMPARE(f.w->activePage(), QStringLiteral("Kategorien"));
        // Kfz:Benzin is the orphan, having no Kfz line, and Reise:Bahn:ICE shows only as
        // Reise\Bahn.
        QCOMPARE(f.treePaths(), (QStringList{"büro", "büro\\Papier", "Reise", "Reise\\Bahn"}));
        // The file-name frame's label shows the list's full path after one leading space.
        QCOMPARE(f.w->findChild<QFrame*>(QStringLiteral("pnKatFileName"))->findChild<QLabel*>()->text(),
                 QStringLiteral(" ") + f.home.data(QStringLiteral("StdKat.dat")));
    }

    void newCategories()
    {
        Window f({"Büro", "Büro:Porto", "Reise"});
        f.show("bnKat");
        QCOMPARE(f.w->findChild<QPushButton*>(QStringLiteral("bnAddMainkat"))->text(),
                 QStringLiteral("Neue Hauptkategorie..."));

        // Büro exists as büro's twin: nothing happens, not even a write.
        QFile::remove(f.home.data(QStringLiteral("StdKat.dat")));
        f.prompts.answerText(QStringLiteral("büro"));
        f.click("bnAddMainkat");
        // The list file was removed first, so its absence proves that nothing was written.
        QVERIFY(!QFile::exists(f.home.data(QStringLiteral("StdKat.dat"))));
        QCOMPARE(f.prompts.asked.last().title, QStringLiteral("Neue Hauptkategorie"));

        // Empty names are dropped without a word, names with ":" with a message.
        f.prompts.answerText(QString());
        f.click("bnAddMainkat");
        f.prompts.answerText(QStringLiteral("Kfz:Benzin"));
        f.click("bnAddMainkat");
        // Only the colon case shows a message; the empty answer adds nothing to shownTexts.
        QCOMPARE(f.prompts.shownTexts(), QStringList{"Ein Kategoriename darf keinen Doppelpunkt enthalten."});
        QVERIFY(!QFile::exists(f.home.data(QStringLiteral("StdKat.dat"))));

        f.prompts.answerText(QStringLiteral("Kfz"));
        f.click("bnAddMainkat");
        QCOMPARE(f.categoryPage()->selectedPath(), QStringLiteral("Kfz"));
        // The new main category is sorted in among the main categories, and Büro:Porto stays right
        // below Büro.
        QCOMPARE(f.fileLines(QStringLiteral("StdKat.dat")), (QStringList{"Büro", "Büro:Porto", "Kfz", "Reise"}));

        // With the subcategory Porto selected, the new subcategory goes to Büro.
        f.clickNode(QStringLiteral("Büro\\Porto"));
        f.prompts.answerText(QStringLiteral("Papier"));
        // The title of the query is the main category the subcategory will go to.
        f.click("bnAddSubKat");
        QCOMPARE(f.prompts.asked.last().title, QStringLiteral("Büro"));
        // asked.text holds the prompt and the preset answer joined by '|'; the preset is empty for
        // a new name and the current name when renaming.
        QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Bitte Kategorienamen eingeben|"));
        QCOMPARE(f.categoryPage()->selectedPath(), QStringLiteral("Büro\\Papier"));
        // Papier sorts in before Porto under Büro.
        QCOMPARE(f.treePaths(), (QStringList{"Büro", "Büro\\Papier", "Büro\\Porto", "Kfz", "Reise"}));
        f.prompts.answerText(QStringLiteral("a:b"));
        f.click("bnAddSubKat");
        // Two messages in all: the one for "Kfz:Benzin" and now the one for "a:b".
        QCOMPARE(f.prompts.shownTexts().size(), 2);
        QVERIFY(f.prompts.allAnswered());
    }

    // A category typed for a booking or a part is in the tree as soon as the booking is stored,
    // also when the tree is showing meanwhile.
    void categoriesOfAStoredBookingShowAtOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fromTheCategoryPage");
        QTest::addColumn<QStringList>("tree");
        // The plain booking adds only Büro:Toner; the split rows below also add Kfz:Öl through
        // their second part.
        const QStringList withToner{"Büro", "Büro\\Porto", "Büro\\Toner"};
        QTest::newRow("booking, then the page") << "booking" << false << withToner;
        QTest::newRow("booking while the page shows") << "booking" << true << withToner;
        QTest::newRow("split booking, then the page")
            << "split" << false << QStringList{"Büro", "Büro\\Porto", "Büro\\Toner", "Kfz", "Kfz\\Öl"};
        QTest::newRow("split booking while the page shows")
            << "split" << true << QStringList{"Büro", "Büro\\Porto", "Büro\\Toner", "Kfz", "Kfz\\Öl"};
    }
    void categoriesOfAStoredBookingShowAtOnce()
    {
        QFETCH(QString, command);
        QFETCH(bool, fromTheCategoryPage);
        QFETCH(QStringList, tree);
        Window f({"Büro", "Büro:Porto"});
        // With the page already showing, the tree must update while it is visible, not only when
        // the page is next opened.
        if (fromTheCategoryPage)
            f.show("bnKat");
        if (command == u"booking") {
            // The callback runs on the modal dialog, fills it and presses OK; its return value
            // becomes the dialog's result, so the window sees an accepted dialog.
            f.prompts.answerDialog([](QDialog& d) {
                auto& dlg = static_cast<BookingDialog&>(d);
                dlg.cbKat->setEditText(QStringLiteral("Büro"));
                dlg.cbUKat->setEditText(QStringLiteral("Toner"));
                dlg.edBuchung->setPlainText(QStringLiteral("Toner"));
                dlg.edBetrag->setText(QStringLiteral("40"));
                dlg.bnOK->click();
                return dlg.result();
            });
            // The Ausgabe1 action opens the booking dialog that the callback above answers.
            f.w->findChild<QAction*>(QStringLiteral("Ausgabe1"))->trigger();
        } else {
            f.prompts.answerDialog([](QDialog& d) {
                auto& dlg = static_cast<SplitBookingDialog&>(d);
                dlg.edInhalt->setText(QStringLiteral("Einkauf"));
                dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
                // Each part row names its category as Main:Sub in its second cell.
                setPartRows(dlg.sgSplitt, {{"Toner", "Büro:Toner", "40", "40", "0,00", "", "", ""},
                                           {"Öl", "Kfz:Öl", "10", "10", "0,00", "", "", ""}});
                dlg.bnOK->click();
                return dlg.result();
            });
            f.w->findChild<QAction*>(QStringLiteral("Ausgabegesplittet1"))->trigger();
        }
        QVERIFY(f.prompts.allAnswered());
        QCOMPARE(f.prompts.shownTexts(), QStringList());
        // A split booking is still one row of the ledger.
        QCOMPARE(f.w->book().table.rowCount(), 1);
        if (!fromTheCategoryPage)
            f.show("bnKat");
        QCOMPARE(f.treePaths(), tree);
    }

    void renameWithoutBookings()
    {
        // AltBüro ends in "Büro" but must keep its name: only Büro and its own Büro: lines are
        // renamed.
        Window f({"AltBüro", "AltBüro:Porto", "Büro", "Büro:Porto", "Reise"});
        f.show("bnKat");
        f.clickNode(QStringLiteral("Büro"));
        f.prompts.answerText(QStringLiteral("Office"));
        f.click("bnKatEdit");
        QCOMPARE(f.prompts.asked.last().title, QStringLiteral("Büro"));
        QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Bitte Kategorienamen (Hauptkategorie) ändern|Büro"));
        QCOMPARE(f.fileLines(QStringLiteral("StdKat.dat")),
                 (QStringList{"AltBüro", "AltBüro:Porto", "Office", "Office:Porto", "Reise"}));
        QCOMPARE(f.categoryPage()->selectedPath(), QStringLiteral("Office"));

        f.clickNode(QStringLiteral("Office\\Porto"));
        f.prompts.answerText(QStringLiteral("Briefe"));
        f.click("bnKatEdit");
        QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Bitte Kategorienamen (Unterkategorie) ändern|Porto"));
        // Renaming a subcategory keeps its main category.
        QCOMPARE(f.categoryPage()->selectedPath(), QStringLiteral("Office\\Briefe"));
        QVERIFY(f.fileLines(QStringLiteral("StdKat.dat")).contains(QStringLiteral("Office:Briefe")));

        // Cancel and an empty name change nothing.
        f.prompts.answerText(std::nullopt);
        // nullopt stands for Cancel, the empty string that follows for an empty name.
        f.click("bnKatEdit");
        f.prompts.answerText(QString());
        f.click("bnKatEdit");
        QCOMPARE(f.categoryPage()->selectedPath(), QStringLiteral("Office\\Briefe"));
        QVERIFY(f.prompts.allAnswered());
        QCOMPARE(f.prompts.shownTexts(), QStringList());
    }

    void renameAsksAboutBookings_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes: the bookings follow") << true;
        QTest::newRow("no: only the list changes") << false;
    }
    void renameAsksAboutBookings()
    {
        QFETCH(bool, yes);
        // Booking 1 is a split booking; its parts are set through the Window constructor's
        // partsOfFirst.
        const QList<TestBooking> bookings = {
            {"1", "03.01.2011", "Split", "Splittbuchung", "2,00", ""},
            {"2", "10.02.2011", "Porto", "Büro:Porto", "5,00", ""},
            {"3", "01.03.2011", "Bahn", "Reise:Bahn", "100,00", ""},
        };
        // Büro is used in two bookings: the split part "Büro" of booking 1 and Büro:Porto of
        // booking 2; booking 3 only uses Reise. That gives the 2 in the question below.
        Window f({"Büro", "Büro:Porto", "Reise", "Reise:Bahn"}, {}, bookings, parts({"Reise:Bahn", "Büro"}));
        const QString ledgerFile = f.home.data(QStringLiteral("Zettelwald.zwk"));
        // Kept to show that answering no leaves the ledger byte for byte as it was.
        const QByteArray before = fileBytes(ledgerFile);
        f.show("bnKat");
        f.clickNode(QStringLiteral("Büro"));
        f.prompts.answerText(QStringLiteral("Office"));
        // Two answers queued in call order: the new name, then the reply to the bookings question.
        f.prompts.answerAsk(yes);
        f.click("bnKatEdit");
        QCOMPARE(f.prompts.asked.last().kind, QStringLiteral("ask"));
        QCOMPARE(f.prompts.asked.last().text,
                 QStringLiteral("Die Kategorie wird in 2 Buchungen verwendet. Sollen diese Buchungen ebenfalls "
                                "geändert werden?"));
        // Read back from disk, to check what was stored and not only what the window holds.
        const TableFile stored = onDisk(ledgerFile);
        if (yes) {
            QCOMPARE(stored.value(QStringLiteral("Kategorie"), 1), QStringLiteral("Office:Porto"));
            // Only the Büro part of the split field changes; Reise:Bahn stays.
            QCOMPARE(stored.value(QStringLiteral("Splittbuchung"), 0), parts({"Reise:Bahn", "Office"}));
            QCOMPARE(f.w->book().table.value(QStringLiteral("Kategorie"), 1), QStringLiteral("Office:Porto"));
            QCOMPARE(f.fileLines(QStringLiteral("StdKat.dat")),
                     (QStringList{"Office", "Office:Porto", "Reise", "Reise:Bahn"}));
        } else {
            // With no, the ledger is not rewritten at all.
            QCOMPARE(fileBytes(ledgerFile), before);
            // As long as a booking uses Büro:Porto, the next save brings it back.
            QCOMPARE(f.fileLines(QStringLiteral("StdKat.dat")),
                     (QStringList{"Office", "Office:Porto", "Reise", "Reise:Bahn", "Büro:Porto"}));
        }
        QCOMPARE(f.categoryPage()->selectedPath(), QStringLiteral("Office"));
        QVERIFY(f.prompts.allAnswered());
    }

    void renameNotStoredChangesNothing()
    {
        Window f({"Büro", "Büro:Porto"}, {}, {{"1", "10.02.2011", "Porto", "Büro:Porto", "5,00", ""}});
        // Copied before the rename, to compare after the failed save.
        const QList<QByteArray> rows = f.w->book().table.rows;
        // The ledger's folder is gone: the save fails.
        f.w->book().fileName = f.home.data(QStringLiteral("weg/Zettelwald.zwk"));
        f.show("bnKat");
        f.clickNode(QStringLiteral("Büro\\Porto"));
        f.prompts.answerText(QStringLiteral("Briefe"));
        f.prompts.answerAsk(true);
        // Yes is answered, so the window tries to store the changed bookings and fails.
        f.click("bnKatEdit");
        QCOMPARE(f.prompts.asked.last().kind, QStringLiteral("error"));
        QVERIFY(f.prompts.asked.last().text.contains(QStringLiteral("nicht gespeichert")));
        // Neither the bookings in memory nor the tree take the new name.
        QCOMPARE(f.w->book().table.rows, rows);
        QCOMPARE(f.treePaths(), (QStringList{"Büro", "Büro\\Porto"}));
    }

    void deleteCategories()
    {
        // Kfz:Benzin is used by a booking but is not in the list file.
        Window f({"Dienstreise", "Dienstreise:Bahn", "Kfz", "Reise", "Reise:Bahn", "Reise:Hotel"}, {},
                 {{"1", "10.02.2011", "Fahrt", "Kfz:Benzin", "5,00", ""}});
        f.show("bnKat");

        // Kfz is used through Kfz:Benzin, Kfz:Benzin itself: refused at once with the message,
        // without asking first whether to delete; nothing changes.
        for (const QString& used : {QStringLiteral("Kfz"), QStringLiteral("Kfz\\Benzin")}) {
            // Cleared each round, so a count of one proves no confirmation was asked before the
            // refusal.
            f.prompts.asked.clear();
            f.clickNode(used);
            f.click("bnKatDelete");
            QCOMPARE(f.prompts.asked.size(), 1);
            QCOMPARE(f.prompts.asked.at(0).kind, QStringLiteral("message"));
            // The message names the category with ':', so the tree path's backslash is swapped
            // back.
            QCOMPARE(f.prompts.asked.at(0).text,
                     QStringLiteral("Die Kategorie\n\n") + QString(used).replace(u'\\', u':')
                         + QStringLiteral("\n\nkann nicht gelöscht werden, da sie noch in Buchungen vorhanden ist. "
                                          "Versehen Sie zunächst diese Buchungen mit anderen Kategorien."));
            QVERIFY(f.treePaths().contains(used));
        }

        // A category in no booking is asked about.
        f.clickNode(QStringLiteral("Reise"));
        // No is queued first; the yes for the actual deletion comes later.
        f.prompts.answerAsk(false);
        f.click("bnKatDelete");
        QCOMPARE(f.prompts.asked.last().title, QStringLiteral("Löschen bestätigen"));
        QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Wollen Sie die gewählte Kategorie wirklich löschen?"));

        // No keeps it.
        QVERIFY(f.treePaths().contains(QStringLiteral("Reise")));

        // Reise goes with its subcategories, Dienstreise:Bahn stays; the node before is selected.
        // The bookings' Kfz:Benzin was merged into the list when the ledger was loaded.
        f.prompts.answerAsk(true);
        f.click("bnKatDelete");
        // Dienstreise\Bahn shares the name Bahn yet stays: only Reise's own children go with it.
        QCOMPARE(f.treePaths(), (QStringList{"Dienstreise", "Dienstreise\\Bahn", "Kfz", "Kfz\\Benzin"}));
        // Kfz\Benzin comes just before Reise in depth-first order.
        QCOMPARE(f.categoryPage()->selectedPath(), QStringLiteral("Kfz\\Benzin"));
        QCOMPARE(f.fileLines(QStringLiteral("StdKat.dat")),
                 (QStringList{"Dienstreise", "Dienstreise:Bahn", "Kfz", "Kfz:Benzin"}));

        // The first node leaves nothing selected.
        f.clickNode(QStringLiteral("Dienstreise"));
        f.prompts.answerAsk(true);
        f.click("bnKatDelete");
        QCOMPARE(f.treePaths(), (QStringList{"Kfz", "Kfz\\Benzin"}));
        // Dienstreise has no node before it, so the selection is empty.
        QCOMPARE(f.categoryPage()->selectedPath(), QString());

        // Without a selection nothing is asked.
        f.click("bnKatDelete");
        // Rename and new subcategory also ask nothing without a selection; allAnswered below
        // confirms nothing was consumed or left.
        f.click("bnKatEdit");
        f.click("bnAddSubKat");
        QVERIFY(f.prompts.allAnswered());
    }

    void payees()
    {
        // No categories, so the category file is written empty.
        Window f({}, {"Müller", "Aral", "Zoll"});
        f.show("bnEmpf");
        // The page shows the names sorted, while the file keeps the order it was written in.
        QCOMPARE(f.payeePage()->entries(), (QStringList{"Aral", "Müller", "Zoll"}));
        // On opening, the first entry of the sorted list is selected.
        QCOMPARE(f.payeePage()->selectedName(), std::optional<QString>(QStringLiteral("Aral")));
        QCOMPARE(f.w->findChild<QFrame*>(QStringLiteral("pnRecFileName"))->findChild<QLabel*>()->text(),
                 QStringLiteral(" ") + f.home.data(QStringLiteral("Empfaenger.dat")));

        // A payee already there, in other letter case, is selected and not added.
        f.prompts.answerText(QStringLiteral("müller"));
        // SpeedButton2 adds a payee.
        f.click("SpeedButton2");
        QCOMPARE(f.prompts.asked.last().title, QStringLiteral("Neuer Empfänger"));
        QCOMPARE(f.payeePage()->selectedName(), std::optional<QString>(QStringLiteral("Müller")));
        // The file is not rewritten: still in its original order.
        QCOMPARE(f.fileLines(QStringLiteral("Empfaenger.dat")), (QStringList{"Müller", "Aral", "Zoll"}));

        // A new one is appended in the file and sorted in on the page.
        f.prompts.answerText(QStringLiteral("Bäcker"));
        f.click("SpeedButton2");
        QCOMPARE(f.payeePage()->entries(), (QStringList{"Aral", "Bäcker", "Müller", "Zoll"}));
        QCOMPARE(f.payeePage()->selectedName(), std::optional<QString>(QStringLiteral("Bäcker")));
        QCOMPARE(f.fileLines(QStringLiteral("Empfaenger.dat")), (QStringList{"Müller", "Aral", "Zoll", "Bäcker"}));

        // Changing a name sorts the list from then on.
        f.clickPayee(QStringLiteral("Zoll"));
        f.prompts.answerText(QStringLiteral("Amazon"));
        // SpeedButton3 renames the selected payee; its query is preset with the current name.
        f.click("SpeedButton3");
        QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Bitte Namen ändern|Zoll"));
        QCOMPARE(f.payeePage()->selectedName(), std::optional<QString>(QStringLiteral("Amazon")));
        // From this save on, the file holds the names sorted, Amazon first.
        QCOMPARE(f.fileLines(QStringLiteral("Empfaenger.dat")), (QStringList{"Amazon", "Aral", "Bäcker", "Müller"}));

        f.clickPayee(QStringLiteral("Bäcker"));
        f.prompts.answerAsk(true);
        // SpeedButton4 deletes the selected payee after the question.
        f.click("SpeedButton4");
        QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Wollen Sie den gewählten Empfänger wirklich löschen?"));
        QCOMPARE(f.fileLines(QStringLiteral("Empfaenger.dat")), (QStringList{"Amazon", "Aral", "Müller"}));
        // The window's in-memory payee list matches the file.
        QCOMPARE(f.w->book().payees, (QStringList{"Amazon", "Aral", "Müller"}));
        QVERIFY(f.prompts.allAnswered());
    }
};

// Creates the application object and runs the slots; the moc include is needed because the
// Q_OBJECT class sits in a .cpp file.
QTEST_MAIN(TestCategoryPages)
#include "tst_categorypages.moc"
