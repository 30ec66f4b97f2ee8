// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/BookingCommands.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DateEdit;
class Prompts;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The booking dialog: one expense or one income booking, new or edited, stored on OK; or one
// part of a split booking, which the split dialog reads back after OK.
class BookingDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        NewExpense,
        EditExpense,
        Part,
        NewIncome,
        EditIncome,
    };

    BookingDialog(Book& book, Prompts& prompts, QWidget* parent = nullptr);
    ~BookingDialog() override;

    // Title, captions and what OK does. The openers pre-fill the fields afterwards.
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    bool isIncome() const { return m_mode == Mode::NewIncome || m_mode == Mode::EditIncome; }
    // "Kleinunternehmer (§ 19 UStG)": income is entered without VAT, its rate fixed at 0.
    void setSmallBusiness(bool smallBusiness);

    // Edit mode: fills every field from table row `row`, which OK then replaces; a booking with
    // Ein set opens as income (as the balance counts it), any other as an expense. A Datum that
    // is no date throws ConvertError before anything is filled.
    void loadBooking(int row);

    // Main and subcategory from a stored Kategorie ("Main" or "Main:Sub").
    void setCategory(const QString& main, const QString& sub);
    // The EÜR field item with that text; none for an empty text. A text that is not in the list
    // (an older field name, a text from elsewhere) is shown as an extra item and kept.
    void chooseEuer(const QString& text);
    QString euerText() const;
    QString attachments() const { return m_attachments; }
    void setAttachments(const QString& list) { m_attachments = list; }

    // Everything the record line is built from.
    bookings::BookingInput billData() const;
    // After OK in new-expense or edit mode: the booking grid row to select (-1: none).
    int gridRowToSelect() const { return m_gridRow; }

    // The clock and the save dialog for storing; the help page opener.
    bookings::Env env;
    // Stores the booking of OK: its data and, in edit mode, the table row it replaces (-1: a new
    // booking). Returns the grid row to select. NotStoredError when nothing was stored (the
    // dialog stays open), another ZwError after it was stored. The main window hands over its
    // ledger's command, the one way into the file; without one nothing is stored.
    std::function<int(const bookings::BookingInput& data, int editRow)> store;
    std::function<void(const QString& page)> openHelpPage;
    // The attachments window for the list: receipt number, date text and list in, the new list
    // out when it was confirmed. Without it the button does nothing.
    using AttachmentsEditor = std::function<std::optional<QString>(QWidget* parent, const QString& beleg,
                                                                   const QString& date, const QString& list)>;
    AttachmentsEditor editAttachments;

    // Controls, named as the form names them.
    QLabel* lbType = nullptr;
    DateEdit* dtp = nullptr;
    QComboBox* cbKat = nullptr;
    QComboBox* cbUKat = nullptr;
    QPushButton* bnVorlage = nullptr;
    QPlainTextEdit* edBuchung = nullptr;
    QLabel* payeeLabel = nullptr; // "Kunde" for income
    QComboBox* cbEmpfaenger = nullptr;
    QLabel* lbBetrag = nullptr;
    QLineEdit* edBetrag = nullptr;
    QComboBox* cbMWStProz = nullptr;
    QLineEdit* edBeleg = nullptr;
    QComboBox* cbEUR = nullptr;
    QLabel* lbHelpEUR = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnESC = nullptr;
    QPushButton* bnHelp = nullptr;
    QPushButton* bnAtt = nullptr;
    QLabel* usefulLifeLabel = nullptr;
    QLineEdit* cbAFA = nullptr; // hidden for income
    QLabel* lbNetto = nullptr;
    QLabel* lbUSt = nullptr;
    QLabel* lbID = nullptr;

    // Handlers.
    void onOk();
    void onTemplate();
    void onAttachments();
    void onHelp();
    void onEuerHelp();
    void onCategoryChosen();
    void onSubcategoryLeft();
    // A category chosen or typed by the user while no EÜR field is chosen: the field last used
    // with it in this ledger is proposed, and follows later changes until one is chosen.
    void proposeEuer();
    void onBookingTextTyped();
    void updateNetAndVat();
    void updateOkButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void fillLists();
    // The EÜR field list of expenses, or the income positions.
    void fillEuerItems(bool income);
    void applySmallBusiness();
    void applyTemplate(const QString& line);
    // False when another booking has the receipt number and the user keeps the dialog open for
    // another one (the number selected, to type over).
    bool receiptNumberConfirmed();

    // What the bookings of the ledger tell about categories, gathered in one pass on first use
    // (the bookings do not change while the dialog is open).
    struct CategoryHistory
    {
        // Subcategories per main category, in table order.
        QHash<QString, QStringList> subs;
        // The EÜR field of the last booking or split part, in table order, per category text
        // ("Main:Sub" or "Main") and per main category.
        QHash<QString, QString> euerByCategory;
        QHash<QString, QString> euerByMain;
    };
    const CategoryHistory& history();

    Book& m_book;
    Prompts& m_prompts;
    Mode m_mode = Mode::NewExpense;
    int m_editRow = -1;
    int m_gridRow = -1;
    QString m_attachments;
    std::unique_ptr<bookings::BookingTextCompleter> m_completer;
    std::optional<CategoryHistory> m_history;
    // The EÜR field shown was proposed, not chosen by the user.
    bool m_euerProposed = false;
    // The first item shows an EÜR text that is not in the list.
    bool m_extraEuerItem = false;
    bool m_euerItemsForIncome = false;
    bool m_smallBusiness = false;
};
