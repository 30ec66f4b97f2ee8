// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDialog>

class DateEdit;
class Prompts;
class QLabel;
class QPushButton;

// Asks for the print period of the booking list. OK hands back two complete dates with the
// start not after the end.
class PrintPeriodDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintPeriodDialog(Prompts& prompts, QWidget* parent = nullptr);

    void setPeriod(const QDate& from, const QDate& to);
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }

    QLabel* Label1 = nullptr;
    DateEdit* dtVon = nullptr;
    QLabel* Label2 = nullptr;
    DateEdit* dtBis = nullptr;
    QLabel* pnInfo = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnESC = nullptr;

public Q_SLOTS:
    void onOk();

private:
    Prompts& m_prompts;
    QDate m_from;
    QDate m_to;
};
