// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/BookingSearch.h"

#include <QDialog>
#include <QString>

#include <functional>

class Prompts;
class QComboBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class SearchResultModel;
struct Book;

// The search window: finds bookings by a word or an amount, lists them with their sum and
// selects a clicked one in the booking grid. It is not modal; closing only hides it.
class SearchWindow : public QDialog
{
    Q_OBJECT
public:
    struct Env
    {
        QString settingsFile;
        QString hostName;
        // Selects the booking of this table row in the booking grid.
        std::function<void(int row)> selectBooking;
    };

    SearchWindow(Book& book, Prompts& prompts, Env env, QWidget* parent = nullptr);
    // Stores the window position.
    ~SearchWindow() override;

    // Another ledger was loaded: the results belonged to the old one.
    void ledgerReplaced();
    // The table row of result i, -1 when that booking was deleted.
    int resultRow(int i);
    int resultCount() const;
    // The texts result i shows: booking text, date, amount of the mode chosen now.
    QStringList resultTexts(int i);

    QLabel* Label1 = nullptr;
    QLineEdit* edFind = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbSearchType = nullptr;
    QPushButton* bnStart = nullptr;
    QPushButton* Button2 = nullptr;
    QHeaderView* hc1 = nullptr;
    QListView* lbfind = nullptr;
    QLabel* lbSumme = nullptr;
    QLabel* lbResult = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnESC = nullptr;

    void onStartSearch();
    void onClearResults();
    void onResultClicked(const QModelIndex& index);
    void onHeaderResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Book& m_book;
    Prompts& m_prompts;
    Env m_env;
    SearchResultModel* m_model = nullptr;
};
