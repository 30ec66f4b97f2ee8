// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/AssetRegister.h"
#include "core/accounting/EuerReport.h"
#include "gui/pages/PageFrame.h"

class QCheckBox;
class QDate;
class QPushButton;
class QTableView;
class ReportModel;
class TableFile;

// The page "Report": the EÜR lines and fields of the calculation year.
class ReportPage : public PageFrame
{
    Q_OBJECT
public:
    explicit ReportPage(QWidget* parent = nullptr);

    // Rebuilds the report for the calculation year and shows it. A date that cannot be read
    // throws ConvertError after the page shows what was built up to it. The AfA lines take the
    // asset register's method; with earlierYears they add the depreciation of the year of
    // earlier years' acquisitions and pools.
    // A small business books income without a chosen position on its own position.
    void showReport(const TableFile& table, const QString& yearText, const QDate& today, assets::Method method,
                       bool earlierYears, bool smallBusiness = false);
    // What the grid shows: title, header row, 34 lines, the empty row and the total; with
    // income also the income block and the result rows.
    const report::ReportData& reportData() const;
    // Column 1 takes the width the other columns leave.
    void layoutColumns();

    QLabel* lbReport = nullptr;
    QPushButton* bnCalcTime1 = nullptr;
    QPushButton* sbPrint1 = nullptr;
    QPushButton* bnAnlagen = nullptr;
    QCheckBox* cbAfAVorjahre = nullptr;
    QTableView* sgReport = nullptr;
    // Below the grid: the expenses of the year the report leaves out; hidden when there are none.
    QLabel* lbWithoutField = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReportModel* m_model = nullptr;
    QLabel* m_headerText = nullptr;

    void showReport(const report::ReportData& data);
};
