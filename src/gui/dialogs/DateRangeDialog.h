// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDialog>

class DateEdit;
class Prompts;
class QPushButton;

// Chooses the free date range of an evaluation. The end date follows a later start date until
// the user edits the end date.
class DateRangeDialog : public QDialog
{
    Q_OBJECT
public:
    // Both dates start at today.
    DateRangeDialog(Prompts& prompts, const QDate& today, QWidget* parent = nullptr);

    QDate startDate() const;
    QDate endDate() const;

    // Refuses invalid dates and an end before the start, with a message; equal dates are fine.
    void accept() override;

    DateEdit* MaskEdit1 = nullptr; // start
    DateEdit* MaskEdit2 = nullptr; // end
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;
    QPushButton* bnHelp = nullptr;

private:
    Prompts& m_prompts;
    bool m_endEdited = false;
    bool m_movingEnd = false;

    void startChanged(const QDate& start);
};
