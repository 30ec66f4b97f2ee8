// SPDX-License-Identifier: GPL-3.0-or-later
// The booking grid: drawing rules, sorting by header clicks, the resize rule, selection.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"

#include "gui/dialogs/CalculationPeriodDialog.h"
#include "gui/pages/BookingDelegate.h"
#include "gui/pages/BookingHeader.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/mainwindow/MainWindow.h"

#include <QAction>

#include <algorithm>
#include <QComboBox>
#include <QMenu>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The fixed clock makes any result that depends on "now" the same in every run. The period dialog
// test expects this clock's year to be preset.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Three bookings in date order with amounts 20, 5 and 100. Only the second has an attachment,
// which the drawing test looks for at grid row 1.
const QList<TestBooking> kThree = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", "/belege/papier.pdf"},
    {"3", "01.03.2011", "Bahn", "Reise:Bahn", "100,00", ""},
};

// Returns the display text of the model's cell, in grid order, not table order.
QString cell(MainWindow& w, int row, int column)
{
    return w.bookingPage()->model()->index(row, column).data().toString();
}

QStringList columnTexts(MainWindow& w, int column)
{
    QStringList out;
    for (int r = 0; r < w.bookingPage()->model()->rowCount(); ++r)
        out << cell(w, r, column);
    return out;
}

} // namespace

class TestBookingGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellTexts_data()
    {
        // The columns are the field, the stored value, the shown text, right alignment and red.
        // Only a negative Bestand is red. A value that is not a number stays black, and only a
        // category's colon gets spaces around it.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("red");
        QTest::newRow("negative Bestand is red") << "Bestand" << "-0,01" << "-0,01" << true << true;
        QTest::newRow("zero Bestand is black") << "Bestand" << "0,00" << "0,00" << true << false;
        QTest::newRow("no number counts as zero") << "Bestand" << "abc" << "abc" << true << false;
        QTest::newRow("negative Aus is not red") << "Aus" << "-5,00" << "-5,00" << true << false;
        QTest::newRow("VAT rate right-aligned") << "MWStProz" << "19" << "19" << true << false;
        QTest::newRow("category with subcategory") << "Kategorie" << "Büro:Porto" << "Büro : Porto" << false << false;
        QTest::newRow("colon elsewhere stays") << "Buchungstext" << "Rechnung: 12" << "Rechnung: 12" << false << false;
    }
    void cellTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(bool, right);
        QFETCH(bool, red);
        // cellText is static, so these rules are checked without a window.
        const BookingDelegate::CellText c = BookingDelegate::cellText(field, value);
        QCOMPARE(c.text, text);
        QCOMPARE(c.rightAligned, right);
        QCOMPARE(c.red, red);
    }

    // However narrow the column, a number shows its first characters: a balance never loses
    // its minus sign.
    void numbersKeepTheirFirstCharacters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::newRow("balance that fits") << "Bestand" << "-1234,56" << 100;
        QTest::newRow("balance wider than the room left of the scroll bar") << "Bestand" << "-168412427,92" << 100;
        QTest::newRow("balance wider than the cell") << "Bestand" << "-123456789012345,67" << 100;
        QTest::newRow("amount in a narrow column") << "Aus" << "-1234567,89" << 60;
    }
    void numbersKeepTheirFirstCharacters()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, width);
        // A fixed font keeps the measured widths the same between the placement and the checks.
        const QFontMetrics fm(QFont(QStringLiteral("Arial"), 8));
        // The cell starts at x 10, so the placement has to respect the offset and keep its
        // rectangle inside the cell.
        const QRect cell(10, 0, width, 20);
        const BookingDelegate::Placement p =
            BookingDelegate::place(field, BookingDelegate::cellText(field, value), cell, fm);
        QVERIFY(p.text.startsWith(QLatin1Char('-')));
        QVERIFY(cell.contains(p.rect));
        // Drawn from the left edge, or right-aligned with room for all of it.
        QVERIFY2((p.flags & Qt::AlignLeft) || fm.horizontalAdvance(p.text) <= p.rect.width(), qPrintable(p.text));
        // When the value plus margins of 28 and 9 pixels fits the cell, the number must appear
        // whole and right-aligned, as in the first case at 100 pixels.
        if (fm.horizontalAdvance(value) + 28 + 9 <= width)
            QVERIFY((p.flags & Qt::AlignRight) && p.text == value);
    }

    void fitTextToWidthCases_data()
    {
        QTest::addColumn<QString>("text");
        // The column sets the room beyond the text's own width. Extra 6 still fits unchanged and
        // extra 5 does not, so the text fits while its width is at most width minus 6.
        QTest::addColumn<int>("extra"); // width = text width + extra
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("fits with room") << "Büromaterial" << 20 << true;
        QTest::newRow("fits within width - 6 exactly") << "Büromaterial" << 6 << true;
        QTest::newRow("one pixel too wide") << "Büromaterial" << 5 << false;
        QTest::newRow("much too wide") << "Büromaterial für das ganze Jahr" << -80 << false;
    }
    void fitTextToWidthCases()
    {
        QFETCH(QString, text);
        QFETCH(int, extra);
        QFETCH(bool, unchanged);
        const QFontMetrics fm(QFont(QStringLiteral("Arial"), 8));
        // Example: with extra 5, the text's width is width minus 5, one pixel over the limit, so
        // it must be cut and end in dots.
        const int width = fm.horizontalAdvance(text) + extra;
        const QString shown = fitTextToWidth(text, width, fm);
        if (unchanged) {
            QCOMPARE(shown, text);
            return;
        }
        QVERIFY(shown.endsWith(QStringLiteral("...")));
        const QString prefix = shown.chopped(3);
        QVERIFY(text.startsWith(prefix));
        // The shortest prefix that reaches width - 8 with the dots, or the whole text.
        QVERIFY(fm.horizontalAdvance(shown) >= width - 8 || prefix == text);
        if (!prefix.isEmpty())
            QVERIFY(fm.horizontalAdvance(prefix.chopped(1) + QStringLiteral("...")) < width - 8);
    }

    void fitTextToWidthWhenEvenTheDotsDoNotFit()
    {
        const QFontMetrics fm(QFont(QStringLiteral("Arial"), 8));
        // Four pixels cannot hold even the dots, so only the dots are returned.
        QCOMPARE(fitTextToWidth(QStringLiteral("Telekommunikation"), 4, fm), QStringLiteral("..."));
    }

    void headerClicksSortAndToggle()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        // On opening, the grid shows the bookings in date order, oldest first.
        QCOMPARE(columnTexts(w, 1), (QStringList{"03.01.2011", "10.02.2011", "01.03.2011"}));

        // A click on a new column sorts by it with downSort kept as it was. With downSort true
        // that gives 5, 20, 100.
        w.onHeaderClicked(6); // Aus: another field, direction kept
        QCOMPARE(w.book().sorted.sortField, QStringLiteral("Aus"));
        QVERIFY(w.book().sorted.downSort);
        QCOMPARE(columnTexts(w, 6), (QStringList{"5,00", "20,00", "100,00"}));

        w.onHeaderClicked(6); // same field: the direction toggles
        QVERIFY(!w.book().sorted.downSort);
        // A second click on the same column flips downSort and the order reverses to 100, 20, 5.
        QCOMPARE(columnTexts(w, 6), (QStringList{"100,00", "20,00", "5,00"}));

        w.onHeaderClicked(1); // Datum, still descending: newest first
        QCOMPARE(columnTexts(w, 1), (QStringList{"01.03.2011", "10.02.2011", "03.01.2011"}));
        // Each grid row maps to its booking through the direction.
        QCOMPARE(w.bookingPage()->model()->bookingRow(0), 2);
        QCOMPARE(w.bookingPage()->model()->bookingRow(2), 0);
    }

    void headerMouse()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.resize(1000, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        BookingHeader* header = w.bookingPage()->header();
        QWidget* vp = header->viewport();
        const int y = header->height() / 2;

        // Dragging the border between Aus and Netto widens Aus and does not sort.
        const int aus = header->sectionSize(6);
        // One pixel left of Netto's start is the right edge of Aus, where a press starts a resize
        // rather than a click.
        const int border = header->sectionViewportPosition(7) - 1;
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(border, y));
        // A move event with the left button held is sent by hand, so the header sees a drag
        // between press and release.
        QMouseEvent move(QEvent::MouseMove, QPointF(border + 30, y), vp->mapToGlobal(QPointF(border + 30, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(border + 30, y));
        QCOMPARE(header->sectionSize(6), aus + 30);
        // The drag widened Aus by 30 pixels, left the sort on Datum, and is reflected in the
        // page's column widths.
        QCOMPARE(w.book().sorted.sortField, QStringLiteral("Datum"));
        QCOMPARE(w.bookingPage()->columnWidths()[6], aus + 30);

        // A plain click on the middle of the column sorts by it.
        const int middle = header->sectionViewportPosition(6) + header->sectionSize(6) / 2;
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(middle, y));
        QCOMPARE(w.book().sorted.sortField, QStringLiteral("Aus"));
        QCOMPARE(cell(w, 0, 6), QStringLiteral("5,00"));
    }

    void resizeRule_data()
    {
        QTest::addColumn<bool>("showPayee");
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("with the payee column") << true << 1100;
        QTest::newRow("without the payee column") << false << 1100;
        // At the designed size the rule leaves about 20 pixels, at the minimum size less than
        // nothing: the text columns keep a readable width and the grid scrolls sideways.
        QTest::newRow("designed size, payee column on") << true << 859;
        QTest::newRow("minimum size, payee column off") << false << 650;
    }
    void resizeRule()
    {
        QFETCH(bool, showPayee);
        QFETCH(int, windowWidth);
        TestHome home;
        home.writeSettings(showPayee ? "[Optionen]\nShowEmpf=1\n" : "[Optionen]\nShowEmpf=0\n");
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.resize(windowWidth, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The column layout is run explicitly after the show, so the widths are taken for the
        // final grid width.
        w.layoutColumns();
        const int gridWidth = w.bookingPage()->grid()->width();
        const BookingPage::Widths widths = w.bookingPage()->columnWidths();
        // Fixed columns keep their built-in widths: 50+80+80+85+85+85+30+100.
        const int fixed = 595;
        // Example: a grid 1000 wide with the payee column gives (1000 - 595 - 13 + 2) / 3 - 6 =
        // 131 - 6 = 125 for each text column. Without the payee column it gives 394 / 2 - 6 = 191.
        // Below 80 the floor of 80 applies.
        const int share = std::max(80, (gridWidth - fixed - 13 + 2) / (showPayee ? 3 : 2) - 6);
        QCOMPARE(widths[3], share);
        QCOMPARE(widths[4], share);
        // A hidden payee column is kept at width 0 and its header section is hidden.
        QCOMPARE(widths[5], showPayee ? share : 0);
        QCOMPARE(w.bookingPage()->header()->isSectionHidden(5), !showPayee);
        QCOMPARE(w.bookingPage()->header()->sectionSize(3), share);
    }

    void incomeColumnLeavesBestandInView_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("allInView");
        // The first start on a 1280 pixels wide screen makes the window 1024 wide.
        QTest::newRow("first start on a small laptop") << 1024 << true;
        QTest::newRow("wide window: nothing given up") << 1400 << true;
        QTest::newRow("too narrow even so: amounts at their floor") << 860 << false;
    }
    void incomeColumnLeavesBestandInView()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, allInView);
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        // The first booking becomes an income of 1190,00 with no Aus, so the ledger gains the Ein
        // field and the grid its income column.
        TableFile t;
        QVERIFY(t.loadFromFile(file, ledger::requiredFieldList()));
        t.requireField(QStringLiteral("Ein"));
        t.setValue(QStringLiteral("Ein"), QStringLiteral("1190,00"), 0);
        t.setValue(QStringLiteral("Aus"), QString(), 0);
        QVERIFY(t.saveToFile(file));
        home.writeSettings("[Files]\nName1=" + file.toUtf8() + "\n[Optionen]\nShowEmpf=1\n");
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.resize(windowWidth, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.layoutColumns();
        QHeaderView* header = w.bookingPage()->header();
        QVERIFY(!header->isSectionHidden(BookingModel::kIncomeColumn));

        // Bestand ends inside the grid, the text columns keep a readable width, every amount
        // column holds a six-figure amount.
        const int bestandEnd = header->sectionPosition(10) + header->sectionSize(10);
        QCOMPARE(bestandEnd <= w.bookingPage()->grid()->viewport()->width(), allInView);
        for (int c : {3, 4, 5})
            QVERIFY2(header->sectionSize(c) >= 80, qPrintable(QString::number(c)));
        // Every amount column, income included, must be at least as wide as a six-figure amount in
        // the header's font.
        const int figure = header->fontMetrics().horizontalAdvance(QStringLiteral("000000,00"));
        for (int c : {6, 7, 8, 10, BookingModel::kIncomeColumn})
            QVERIFY2(header->sectionSize(c) >= figure, qPrintable(QString::number(c)));
        // At 1400 pixels nothing has to give, so Aus keeps its width of 85. At 860 the amounts are
        // narrowed below it.
        if (windowWidth >= 1400)
            QCOMPARE(header->sectionSize(6), 85);
        if (!allInView)
            QVERIFY(header->sectionSize(6) < 85);

        // What the settings keep are the widths, not what the grid shows for them.
        const BookingPage::Widths kept = w.bookingPage()->columnWidths();
        // The kept widths are the set ones, 85 and 100, even when the grid shows them narrower.
        // The income column is shown as wide as Aus.
        QCOMPARE(kept[6], 85);
        QCOMPARE(kept[10], 100);
        QCOMPARE(header->sectionSize(BookingModel::kIncomeColumn), header->sectionSize(6));
        // A column dragged 10 pixels wider keeps 10 pixels more.
        header->resizeSection(7, header->sectionSize(7) + 10);
        QCOMPARE(w.bookingPage()->columnWidths()[7], 95);
    }

    void clickShowsThePosition()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        auto* osb1 = w.findChild<QLabel*>(QStringLiteral("osb1"));
        // The window selects the last row when it opens, so the first panel counts from 3 of 3.
        QCOMPARE(osb1->text(), QStringLiteral(" Buchung 3 von 3")); // the start selects the last row
        w.bookingPage()->selectGridRow(1);
        w.onBookingSelected();
        QCOMPARE(osb1->text(), QStringLiteral(" Buchung 2 von 3"));
        QCOMPARE(w.selectedBookingRow(), 1);
        // The attachment of the second booking is known to the drawing.
        QVERIFY(w.bookingPage()->model()->index(1, 0).data(BookingModel::HasAttachmentRole).toBool());
        QVERIFY(!w.bookingPage()->model()->index(0, 0).data(BookingModel::HasAttachmentRole).toBool());
    }

    // A long panel text widens its panel; a window too narrow for all panels cuts their texts
    // but never lays one panel over the next.
    void statusPanelsFitTheirTexts()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<QLabel*> panels;
        // The six panels are looked up by their object names, osb1 to osb6.
        for (int i = 1; i <= 6; ++i)
            panels << w.findChild<QLabel*>(QStringLiteral("osb%1").arg(i));
        panels[0]->setText(QStringLiteral(" Buchung 999999 von 1000000"));
        for (const int width : {1100, 650}) {
            w.resize(width, 600);
            // Posted events are delivered and processed so that the status bar's layout follows
            // the resize before geometries are read.
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            // Each panel must end left of where the next begins, so no panel covers another, even
            // at 650 pixels.
            for (int i = 0; i + 1 < panels.size(); ++i)
                QVERIFY2(panels[i]->geometry().right() < panels[i + 1]->geometry().left(), qPrintable(panels[i]->text()));
            if (width == 1100) {
                // At 1100 pixels the long text widens its panel to fit, while the second panel's
                // short text keeps the width of 80.
                const int textWidth = panels[0]->fontMetrics().horizontalAdvance(panels[0]->text());
                QVERIFY(panels[0]->contentsRect().width() >= textWidth);
                QCOMPARE(panels[1]->width(), 80); // a short text keeps the set width
            }
        }
    }

    void rightClickSelectsThenOffersTheAttachment()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.resize(1000, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* grid = w.bookingPage()->grid();
        // After opening, the last row is selected. The context-menu request on row 0 must move the
        // selection there before the popup opens.
        QCOMPARE(w.bookingPage()->selectedGridRow(), 2);
        const QRect firstRow = grid->visualRect(w.bookingPage()->model()->index(0, 3));
        Q_EMIT grid->customContextMenuRequested(firstRow.center());
        QCOMPARE(w.bookingPage()->selectedGridRow(), 0);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb1"))->text(), QStringLiteral(" Buchung 1 von 3"));
        QMenu* popup = w.bookingPage()->popup();
        // The popup may open from the event loop, so the check waits for it. Its first entry
        // offers the attachment.
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->actions().first()->text(), QStringLiteral("Anlage zeigen"));
        popup->close();
    }

    // No ledger file is written, so the grid is empty. Selecting row 0 leaves the position panel
    // at "-" and no booking selected.
    void clickOnAnEmptyLedgerChangesNothing()
    {
        TestHome home;
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        auto* osb1 = w.findChild<QLabel*>(QStringLiteral("osb1"));
        w.bookingPage()->selectGridRow(0);
        w.onBookingSelected();
        QCOMPARE(osb1->text(), QStringLiteral("-"));
        QCOMPARE(w.selectedBookingRow(), -1);
    }

    void periodChange()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        prompts.answerDialog([](QDialog& d) {
            auto& dialog = static_cast<CalculationPeriodDialog&>(d);
            // Pre-set with the current year (empty calculation year) and "Alle Quartale".
            if (dialog.dtYear2->value() != 2011 || dialog.lbQuartal2->currentIndex() != 0)
                return int(QDialog::Rejected);
            // Entry 1 of the quarter list is the first quarter. The combo box, panel osb3 and the
            // heading all follow the accepted period.
            dialog.lbQuartal2->setCurrentIndex(1);
            return int(QDialog::Accepted);
        });
        w.onChangeCalculationPeriod();
        QCOMPARE(w.book().period.text, QStringLiteral("1. Quartal"));
        QCOMPARE(w.book().period.yearText, QStringLiteral("2011"));
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("lbQuartal"))->currentText(), QStringLiteral("1. Quartal"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb3"))->text(), QStringLiteral(" 1. Quartal:"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lbBuchung1"))->text(),
                 QStringLiteral("Buchungen gerechnet für 2011, 1. Quartal"));

        // Index 5 is set, but the dialog is rejected, so the period stays the first quarter.
        prompts.answerDialog([](QDialog& d) {
            static_cast<CalculationPeriodDialog&>(d).lbQuartal2->setCurrentIndex(5);
            return int(QDialog::Rejected);
        });
        w.onChangeCalculationPeriod();
        QCOMPARE(w.book().period.text, QStringLiteral("1. Quartal"));
    }

    // Del on the grid deletes the selected booking after the question, which names it; the
    // button asks the same. Del elsewhere deletes nothing.
    void deleteKeyDeletesTheSelectedBooking_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Del, Ja") << true << true;
        QTest::newRow("Del, Nein") << true << false;
        QTest::newRow("button, Ja") << false << true;
    }
    void deleteKeyDeletesTheSelectedBooking()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, yes);
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        // The middle booking has an amount over a thousand and the last booking has no text; both
        // matter for the question's wording below.
        writeLedger(file, {{"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
                           {"2", "10.02.2011", "Drucker", "Büro:Technik", "1234,50", ""},
                           {"3", "01.03.2011", "", "Reise:Bahn", "100,00", ""}});
        const QByteArray before = fileBytes(file);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.resize(1000, 600);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableView* grid = w.bookingPage()->grid();
        // Clicking the text cell of grid row 1 selects the Drucker booking.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(w.bookingPage()->model()->index(1, 3)).center());
        QCOMPARE(w.selectedBookingRow(), 1);
        prompts.answerAsk(yes);
        if (byKey)
            QTest::keyClick(grid, Qt::Key_Delete);
        else
            QTest::mouseClick(w.bookingPage()->sbDelete, Qt::LeftButton);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked.first().title, QStringLiteral("Löschen bestätigen"));
        QCOMPARE(prompts.asked.first().text,
                 QStringLiteral("Wollen Sie die gewählte Buchung wirklich löschen?\n\n10.02.2011   Drucker   1.234,50 €"));
        if (yes) {
            // After Ja, two rows remain, Porto and the text-less booking, which moves to stored
            // row 1.
            QCOMPARE(columnTexts(w, 3), (QStringList{"Porto", ""}));
            const TableFile stored = [&] {
                TableFile t;
                ledger::loadLedger(t, file);
                return t;
            }();
            QCOMPARE(stored.rowCount(), 2);
            QCOMPARE(stored.value(QStringLiteral("Buchungstext"), 1), QString());
        } else {
            // After Nein, neither the file nor the grid changes.
            QCOMPARE(fileBytes(file), before);
            QCOMPARE(columnTexts(w, 3), (QStringList{"Porto", "Drucker", ""}));
        }

        // A booking without a text is named as such.
        w.bookingPage()->selectGridRow(w.bookingPage()->model()->rowCount() - 1);
        prompts.answerAsk(false);
        QTest::keyClick(grid, Qt::Key_Delete);
        QVERIFY(prompts.asked.last().text.endsWith(QStringLiteral("01.03.2011   (ohne Buchungstext)   100,00 €")));

        // Del on another page's widgets deletes nothing and asks nothing.
        const int asked = int(prompts.asked.size());
        QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("bnKat")), Qt::LeftButton);
        QTest::keyClick(w.findChild<QWidget*>(QStringLiteral("TVKat")), Qt::Key_Delete);
        QCOMPARE(prompts.asked.size(), asked);
    }

    // A save refused because another program changed the file says so once.
    void deleteOnAFileChangedOutsideSaysItOnce()
    {
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The file is rewritten with a single booking after the window loaded three, so the
        // window's next save finds it changed.
        writeLedger(file, {kThree.first()});
        const QByteArray theirs = fileBytes(file);
        QTableView* grid = w.bookingPage()->grid();
        grid->setFocus();
        // Two answers are queued: a yes to the delete, then a no to loading the other version.
        prompts.answerAsk(true);  // delete
        prompts.answerAsk(false); // do not load the other version
        QTest::keyClick(grid, Qt::Key_Delete);
        QVERIFY(prompts.allAnswered());
        const QString shown = prompts.asked.last().text;
        QCOMPARE(prompts.asked.last().kind, QStringLiteral("error"));
        QVERIFY2(shown.contains(QStringLiteral("außerhalb von Zettelwerk geändert")), qPrintable(shown));
        // The not-stored sentence appears once in the error message even though the refusal passes
        // through both the delete and the save.
        QCOMPARE(shown.count(QStringLiteral("Die Änderung wurde nicht gespeichert.")), 1);
        QCOMPARE(fileBytes(file), theirs);
        // The file keeps the other program's bytes, and memory still holds the three bookings.
        QCOMPARE(w.book().table.rowCount(), 3);
    }

    // Amounts in the status panels have two decimals, and "Ohne MWSt" counts the bookings whose
    // VAT is zero however it is written.
    void statusPanelAmounts()
    {
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        TableFile table;
        ledger::newLedger(table);
        // Each booking is Datum, Aus, Netto and MWSt, separated by bars. The VAT of zero is
        // written three ways: 0,00, 0, and empty.
        const QStringList bookings{"03.01.2011|47,60|40|7,60", "04.01.2011|3433,20|3433,2|0,00",
                                   "05.01.2011|12,00|12,00|0", "06.01.2011|8,00|8,00|"};
        int id = 1;
        for (const QString& b : bookings) {
            const QStringList v = b.split(u'|');
            QString line;
            table.appendValue(line, QStringLiteral("Datum"), v[0]);
            table.appendValue(line, QStringLiteral("Aus"), v[1]);
            table.appendValue(line, QStringLiteral("Netto"), v[2]);
            table.appendValue(line, QStringLiteral("MWSt"), v[3]);
            table.appendValue(line, QStringLiteral("ID"), QString::number(id++));
            table.appendRow(line);
        }
        table.saveToFile(file);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        const auto text = [&](const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); };
        // Netto is 40 + 3433,2 + 12 + 8 = 3493,20, shown with two decimals. The three zero-VAT
        // bookings give 3433,20 + 12 + 8 = 3453,20.
        QCOMPARE(text("osb4"), QStringLiteral(" Netto aus: 3493,20 €"));
        QCOMPARE(text("osb5"), QStringLiteral(" MWSt aus: 7,60 €"));
        QCOMPARE(text("osb6"), QStringLiteral(" Buchungen ohne MWSt: 3453,20 €"));
        // The gross total is 47,60 + 3433,20 + 12 + 8 = 3500,80, shown with a minus sign since all
        // four are expenses.
        QCOMPARE(w.bookingPage()->lbBestand->text(), QStringLiteral("Summe Brutto: -3500,80 Euro"));
    }

    // A bad amount is left out and noted instead (tst_mainwindowbookings); a bad date still stops.
    void aBadDateShowsTheErrorAndKeepsTheTexts()
    {
        TestHome home;
        // The second booking's date names a day that does not exist.
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), {{"1", "03.01.2011", "Porto", "Büro", "20,00", ""},
                                                                  {"2", "31.02.2011", "Kaputt", "Büro", "1,50", ""}});
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        // The window shows exactly one error, naming the booking's Beleg and its date.
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked.first().kind, QStringLiteral("error"));
        QCOMPARE(prompts.asked.first().text,
                 QStringLiteral("Buchung Beleg 2 (Zeile 1): Datum \"31.02.2011\" ist kein gültiges Datum."));
        // The balance label keeps its plain text with no figure after the bad date.
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lbBestand"))->text(), QStringLiteral("Aktueller Bestand:"));
    }
};

QTEST_MAIN(TestBookingGrid)
#include "tst_bookinggrid.moc"
