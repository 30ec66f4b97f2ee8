// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/BookingEdits.h"

#include <QDialog>

#include <functional>

class Prompts;
class QPushButton;
class QTableWidget;
struct Book;

// The field editor: every field of one booking with its stored text, the values editable.
// "&Ok" checks the values, writes them as typed, saves the ledger and recalculates; a refused
// value or a failed save keeps the dialog open with the edits.
class FieldEditorDialog : public QDialog
{
    Q_OBJECT
public:
    FieldEditorDialog(Book& book, int row, Prompts& prompts, const bookings::Env& env, QWidget* parent = nullptr);

    // Grid row of the booking after OK; -1 before.
    int gridRowToSelect() const { return m_gridRow; }

    // Stores the checked values of OK (onBadIds hears the ID scan's message afterwards) and
    // returns the grid row of the booking (-1 when the list does not show it), nothing when the save
    // dialog was cancelled. ZwError when the save failed. The main window hands over its
    // ledger's command, the one way into the file; without one nothing is stored.
    using Store = std::function<std::optional<int>(const bookings::FieldValues& values,
                                    const std::function<void(const QString& message)>& onBadIds)>;
    Store store;

    QTableWidget* sgFields = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnESC = nullptr;

public Q_SLOTS:
    void onOk();

private:
    Book& m_book;
    int m_row;
    Prompts& m_prompts;
    bookings::Env m_env;
    int m_gridRow = -1;
};
