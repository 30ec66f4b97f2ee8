// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/CategoryEvaluation.h"
#include "gui/pages/PageFrame.h"

#include <QDateTime>
#include <QImage>
#include <QModelIndex>
#include <QStringList>

#include <functional>

class CategoryResultModel;
class Prompts;
class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTableView;
class QTabWidget;
class ResultModel;
struct AppPaths;
struct Book;

// The page "Auswertung": sums of the expenses, the income or both of a period per category as a
// table and a bar chart, and the bookings behind them. The sums come from the evaluation; the page only shows.
class EvaluationPage : public PageFrame
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    EvaluationPage(const Book& book, const AppPaths& paths, Prompts& prompts, Clock now, QWidget* parent = nullptr);

    // Entering the page: the category choices are refilled and the evaluation runs.
    void enterPage();
    // The evaluation run with the page's current choices.
    void runEvaluation();

    // The category selection with the sums of the last run, the sum label, title and bars.
    const evaluation::View& view() const { return m_view; }
    const ResultModel* resultModel() const { return m_resultModel; }
    QChart* chart() const { return m_chart; }
    QMenu* popup() const { return m_popup; }
    // The chart as it is drawn, at the chart's size.
    QImage chartImage() const;

    QPushButton* bnUpdate = nullptr;
    QComboBox* cbArt = nullptr; // "Ausgaben", "Einnahmen" or "Beides"
    QComboBox* cbTime = nullptr;
    QComboBox* cbKat = nullptr;
    QCheckBox* cbNetto = nullptr;
    QLabel* lbAuswertungSumme = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableView* sgKatResult = nullptr;
    QTableView* sgResult = nullptr;
    QAction* GeheZuEintrag1 = nullptr;
    QPushButton* bnSaveChart = nullptr;
    QPushButton* bnCopyChart = nullptr;
    QChartView* BarChart1 = nullptr;
    // The dates of "Zeitraum..." as "dd.mm.yyyy".
    QString vonZeit;
    QString bisZeit;

Q_SIGNALS:
    // "Gehe zu Eintrag": show this booking (its row in the bookings table) in the booking list.
    void goToBooking(int bookingRow);

public Q_SLOTS:
    void onRefresh();
    void onPeriodChosen(int index);
    void onCategoryChosen(int index);
    void onNetToggled();
    void onResultClicked(const QModelIndex& index);
    void onGoToBooking();
    void onSaveChart();
    void onCopyChart();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Book& m_book;
    const AppPaths& m_paths;
    Prompts& m_prompts;
    Clock m_now;
    evaluation::View m_view;         // lbKatWahl and what the last run showed
    QStringList m_chosenCategories;  // the category chooser's ticks, kept for the run of the program
    CategoryResultModel* m_katModel = nullptr;
    ResultModel* m_resultModel = nullptr;
    QChart* m_chart = nullptr;
    QMenu* m_popup = nullptr;

    QWidget* buildCategoriesTab();
    QWidget* buildChartTab();
    void setEntries(QList<evaluation::CategoryEntry> entries);
    void resizeKatResult();
    void resizeResult();
};
