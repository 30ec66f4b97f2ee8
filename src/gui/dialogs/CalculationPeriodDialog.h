// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;

// Chooses the calculation period: a year and one of the 17 period entries.
class CalculationPeriodDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CalculationPeriodDialog(QWidget* parent = nullptr);

    // An empty year text shows the current year, which is the year an empty text stands for.
    void setYearText(const QString& year, int currentYear);
    QString yearText() const;
    void setPeriodIndex(int index);
    int periodIndex() const;
    QString periodText() const;

    QSpinBox* dtYear2 = nullptr;
    QComboBox* lbQuartal2 = nullptr;
};
