// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/BookingCommands.h"

#include <QDialog>
#include <QString>

#include <functional>

class DateEdit;
class Prompts;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class BookingDialog;

// The split booking dialog: shared date, receipt number and payee, and the part bookings,
// each entered in the booking dialog. It stores nothing; its opener reads it after OK.
class SplitBookingDialog : public QDialog
{
    Q_OBJECT

public:
    SplitBookingDialog(Book& book, Prompts& prompts, QWidget* parent = nullptr);

    // Fills the shared fields and the parts from table row `row`; a booking that is no split
    // booking and has no parts becomes the first part. A Datum that is no date throws
    // ConvertError before anything is filled.
    void loadBooking(int row);
    bookings::SplitInput splitData() const;
    // Total (lenient) minus the gross amounts of the parts, "%.2f".
    QString remaining() const;

    std::function<void(const QString& page)> openHelpPage;

    QLabel* lbHint = nullptr;
    QLineEdit* edInhalt = nullptr;
    QLineEdit* edSumme = nullptr;
    DateEdit* dtp = nullptr;
    QLineEdit* edBeleg = nullptr;
    QComboBox* cbSplittEmpfaenger = nullptr;
    QPushButton* bnAdd = nullptr;
    QTableWidget* sghc3 = nullptr;
    QTableWidget* sgSplitt = nullptr;
    QMenu* pmSplitt = nullptr;
    QLabel* lbSumme = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnEsc = nullptr;
    QPushButton* bnHelp = nullptr;

    // Handlers.
    void recalculateSums(bool updateAddButton = false);
    void onAddPart();
    void onEditPart();
    void onDeletePart();
    void onOk();
    void onHelp();
    void fitColumns();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void fillRow(int row, const BookingDialog& part);
    // The first row's gross cell decides whether the grid holds parts at all.
    bool hasParts() const;
    // The total as typed (thousands points allowed); 0 when it is no amount.
    long double total() const;
    bool totalIsAmount() const;

    Book& m_book;
    Prompts& m_prompts;
};
