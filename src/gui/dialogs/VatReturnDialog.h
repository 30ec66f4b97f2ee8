// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/VatReturn.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class PrintLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TableFile;

// "Umsatzsteuer": the figures of the advance VAT return for the chosen year and month or quarter
// ("Alle Quartale": the whole year), rebuilt at every change of the choice. "Drucken..." hands
// the printout to the print preview, which also saves it as PDF.
class VatReturnDialog : public QDialog
{
    Q_OBJECT
public:
    using PrintHandler = std::function<void(PrintLayout&)>;

    VatReturnDialog(const TableFile& table, int year, int periodIndex, bool smallBusiness, const QDateTime& now,
                    PrintHandler print, QWidget* parent = nullptr);

    const vat::Figures& figures() const { return m_figures; }

    QSpinBox* dtJahr = nullptr;
    QComboBox* cbZeitraum = nullptr;
    QTableWidget* sgUst = nullptr;
    QLabel* lbHinweis = nullptr;
    QPushButton* bnDrucken = nullptr;
    QPushButton* bnSchliessen = nullptr;

private:
    const TableFile& m_table;
    bool m_smallBusiness;
    QDateTime m_now;
    PrintHandler m_print;
    vat::Figures m_figures;
    bool m_valid = false;

    void rebuild();
    void printFigures();
};
