// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/models/BookingModel.h"
#include "gui/pages/PageFrame.h"

#include <array>

class BookingHeader;
class QAction;
class QColor;
class BookingModel;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
struct Book;

// The page "Buchungen": the booking grid with its header, the period texts and the actions.
class BookingPage : public PageFrame
{
    Q_OBJECT
public:
    using Widths = std::array<int, BookingModel::kStoredColumns>;

    explicit BookingPage(Book& book, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    BookingHeader* header() const { return m_header; }
    BookingModel* model() const { return m_model; }
    QMenu* popup() const { return m_popup; }

    // The header's column widths (width 0: hidden payee column), Ein aside: it is shown with the
    // width of Aus whenever the ledger defines it.
    Widths columnWidths() const { return m_widths; }
    void setColumnWidths(const Widths& widths);

    // The resize rule: the flexible columns Buchungstext, Kategorie (and Empfaenger when shown)
    // share what the fixed columns leave.
    void layoutColumns(bool showPayee);
    void setShowPayee(bool show) { m_showPayee = show; }

    // Grid row of the selection, -1 when none.
    int selectedGridRow() const;
    void selectGridRow(int row);
    // The rounded balance label's text colour.
    void setBalanceColour(const QColor& colour);
    // Reloads the rows after the table or the sorted list changed.
    void refreshRows();

    QLabel* lbBuchung = nullptr;
    QComboBox* lbQuartal = nullptr;
    QLabel* lbBuchung1 = nullptr;
    QPushButton* bnCalcTime = nullptr;
    QLabel* lbBestand = nullptr;
    QLabel* lbNichtEnthalten = nullptr; // bookings left out of the totals, above the balance
    QPushButton* sbOut = nullptr;
    QPushButton* sbIn = nullptr;
    QPushButton* bnSplittbuchung = nullptr;
    QPushButton* sbEdit = nullptr;
    QPushButton* sbDelete = nullptr;
    QPushButton* sbPrint = nullptr;
    QPushButton* sbFind = nullptr;
    QPushButton* sbAtt = nullptr;
    QAction* mnu_Att = nullptr; // popup "Anlage zeigen"
    QAction* deleteKey = nullptr; // the Del key on the grid: "Buchung Löschen"

Q_SIGNALS:
    void bookingClicked();       // left click on a row, or a right click that selected it
    void bookingDoubleClicked();
    void headerClicked(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Book& m_book;
    QTableView* m_grid = nullptr;
    BookingHeader* m_header = nullptr;
    BookingModel* m_model = nullptr;
    QMenu* m_popup = nullptr;
    Widths m_widths{};
    bool m_showPayee = true;
    bool m_applying = false;
    bool m_incomeShown = false;
    // What the amount columns show less than their width while the Ein column needs room
    // (layoutColumns); the widths themselves, which the settings keep, stay.
    int m_amountsGiveUp = 0;
    int m_amountFloor = 0;

    bool showsIncome() const;

    void applyWidths();
    // A column's width as the settings keep it (Ein takes that of Aus), and as the grid shows it.
    int storedWidth(int column) const;
    int shownWidth(int column) const;
    void showPopup(const QPoint& pos);
};
