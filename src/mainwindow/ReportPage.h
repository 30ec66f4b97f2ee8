// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/PageFrame.h"

class QPushButton;
class QTableWidget;

// The page "Report": the EÜR lines and fields of the calculation period.
class ReportPage : public PageFrame
{
    Q_OBJECT
public:
    explicit ReportPage(QWidget* parent = nullptr);

    QPushButton* bnCalcTime1 = nullptr;
    QPushButton* sbPrint1 = nullptr;
    QTableWidget* sgReport = nullptr;
};
