// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/EvaluationPage.h"

#include "core/accounting/Book.h"
#include "core/model/Periods.h"
#include "gui/dialogs/DateRangeDialog.h"
#include "gui/dialogs/CategoryChooser.h"
#include "gui/pages/EvaluationChart.h"
#include "gui/pages/EvaluationGrids.h"
#include "gui/kit/Prompts.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/storage/AppPaths.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shared setup for both result tables. The delegate is reparented to the grid so that it is
// deleted with it. Rows are a fixed 20 pixels high, there is no row header, and cells are
// read-only with single selection.
QTableView* makeGrid(QAbstractItemModel* model, QStyledItemDelegate* delegate, const QString& name, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setItemDelegate(delegate);
    delegate->setParent(grid);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    return grid;
}

QLabel* optionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The 8-pixel sides match the margins of the option controls; 6 pixels above separate each
    // caption from the control before it.
    label->setContentsMargins(8, 6, 8, 0);
    return label;
}

} // namespace

EvaluationPage::EvaluationPage(const Book& book, const AppPaths& paths, Prompts& prompts, Clock now, QWidget* parent)
    : PageFrame(QStringLiteral("Auswertung"), QStringLiteral("Auswertungen"), parent)
    , m_book(book)
    , m_paths(paths)
    , m_prompts(prompts)
    , m_now(std::move(now))
{
    setObjectName(QStringLiteral("pgAuswertung"));

    // Left panel: the button, then the options.
    bnUpdate = addAction(QStringLiteral("Aktualisieren"), QStringLiteral("bnUpdate"));
    addActionWidget(makeStrip(QStringLiteral("   Optionen"), QColor(0xf7, 0xf7, 0xf7), 22, this));
    auto* options = new QWidget(this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->setSpacing(2);
    optionsLayout->addWidget(optionLabel(QStringLiteral("Auswerten:"), options));
    cbArt = new QComboBox(options);
    cbArt->setObjectName(QStringLiteral("cbArt"));
    cbArt->addItems(evaluation::flowTexts());
    optionsLayout->addWidget(cbArt);
    optionsLayout->addWidget(optionLabel(QStringLiteral("Zeitraum:"), options));
    cbTime = new QComboBox(options);
    cbTime->setObjectName(QStringLiteral("cbTime"));
    cbTime->addItems(periods::evaluationPresets());
    // The default period. setCurrentText changes nothing if the preset list has no such text.
    cbTime->setCurrentText(QStringLiteral("Aktuelles Jahr"));
    cbTime->setMaxVisibleItems(10);
    optionsLayout->addWidget(cbTime);
    optionsLayout->addWidget(optionLabel(QStringLiteral("Kategorien:"), options));
    cbKat = new QComboBox(options);
    cbKat->setObjectName(QStringLiteral("cbKat"));
    cbKat->setMaxVisibleItems(20);
    optionsLayout->addWidget(cbKat);
    cbNetto = new QCheckBox(QStringLiteral("Nettowerte zeigen"), options);
    cbNetto->setObjectName(QStringLiteral("cbNetto"));
    cbNetto->setChecked(true);
    optionsLayout->addSpacing(6);
    optionsLayout->addWidget(cbNetto);
    // Each option control gets the same 8-pixel side margins as the captions.
    for (QWidget* w : {static_cast<QWidget*>(cbArt), static_cast<QWidget*>(cbTime), static_cast<QWidget*>(cbKat),
                       static_cast<QWidget*>(cbNetto)})
        w->setContentsMargins(8, 0, 8, 0);
    auto* inset = new QWidget(this);
    auto* insetLayout = new QHBoxLayout(inset);
    insetLayout->setContentsMargins(8, 0, 8, 0);
    insetLayout->addWidget(options);
    addActionWidget(inset);

    // Right side: the result strip with the sum, then the two tabs.
    headerLayout()->addWidget(new QLabel(QStringLiteral(" Auswertungsergebnis"), headerStrip()));
    headerLayout()->addStretch(1);
    lbAuswertungSumme = new QLabel(QStringLiteral("Summe:"), headerStrip());
    lbAuswertungSumme->setObjectName(QStringLiteral("lbAuswertungSumme"));
    lbAuswertungSumme->setStyleSheet(QStringLiteral(
        "QLabel { background: #ffffff; border: 1px solid #a7a7a7; border-radius: 8px; padding: 1px 12px; }"));
    headerLayout()->addWidget(lbAuswertungSumme);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tabs are built before the connections below, which use widgets created inside them
    // (sgKatResult, GeheZuEintrag1, the chart buttons).
    PageControl1->addTab(buildCategoriesTab(), QStringLiteral("Kategorien"));
    PageControl1->addTab(buildChartTab(), QStringLiteral("Diagramm"));
    contentLayout()->addWidget(PageControl1, 1);

    connect(bnUpdate, &QPushButton::clicked, this, &EvaluationPage::onRefresh);
    connect(cbTime, &QComboBox::activated, this, &EvaluationPage::onPeriodChosen);
    // A change of flow reruns the evaluation directly. The period and category combos go through
    // handlers that may open a dialog first.
    connect(cbArt, &QComboBox::activated, this, &EvaluationPage::runEvaluation);
    connect(cbKat, &QComboBox::activated, this, &EvaluationPage::onCategoryChosen);
    connect(cbNetto, &QCheckBox::clicked, this, &EvaluationPage::onNetToggled);
    connect(sgKatResult, &QTableView::clicked, this, &EvaluationPage::onResultClicked);
    connect(GeheZuEintrag1, &QAction::triggered, this, &EvaluationPage::onGoToBooking);
    connect(bnSaveChart, &QPushButton::clicked, this, &EvaluationPage::onSaveChart);
    connect(bnCopyChart, &QPushButton::clicked, this, &EvaluationPage::onCopyChart);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { BarChart1->update(); });
}

QWidget* EvaluationPage::buildCategoriesTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The model refers to m_view.entries. runEvaluation assigns m_view as a whole, but the member
    // stays the same object, so a refresh is all the model needs.
    m_katModel = new CategoryResultModel(m_view.entries, this);
    sgKatResult = makeGrid(m_katModel, new CategoryResultDelegate, QStringLiteral("sgKatResult"), tab);
    // Starting widths only; column 1 is stretched later by resizeKatResult.
    const int katWidths[] = {67, 486, 117};
    for (int c = 0; c < 3; ++c)
        sgKatResult->setColumnWidth(c, katWidths[c]);
    // Without selection, a click only toggles the tick in column 0 through onResultClicked.
    sgKatResult->setSelectionMode(QAbstractItemView::NoSelection);
    // Viewport resize events come to eventFilter, which recomputes the flexible column.
    sgKatResult->viewport()->installEventFilter(this);
    // Half of the tab each: the resize rule gives the booking table half the height.
    layout->addWidget(sgKatResult, 1);

    m_resultModel = new ResultModel(this);
    sgResult = makeGrid(m_resultModel, new ResultDelegate, QStringLiteral("sgResult"), tab);
    // Column 2 (Buchungstext) is the flexible one; resizeResult sizes it from the other four.
    const int resultWidths[] = {66, 74, 75, 341, 115};
    for (int c = 0; c < 5; ++c)
        sgResult->setColumnWidth(c, resultWidths[c]);
    sgResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgResult->setContextMenuPolicy(Qt::CustomContextMenu);
    sgResult->viewport()->installEventFilter(this);
    layout->addWidget(sgResult, 1);

    m_popup = new QMenu(sgResult);
    m_popup->setObjectName(QStringLiteral("PopupResult"));
    GeheZuEintrag1 = m_popup->addAction(QStringLiteral("Gehe zu Eintrag"));
    GeheZuEintrag1->setObjectName(QStringLiteral("GeheZuEintrag1"));
    // A right click selects the row under the cursor first, so "Gehe zu Eintrag" acts on that row.
    // Outside any row the menu opens with the old selection.
    connect(sgResult, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = sgResult->indexAt(pos);
        if (index.isValid())
            sgResult->selectRow(index.row());
        m_popup->popup(sgResult->viewport()->mapToGlobal(pos));
    });
    return tab;
}

QWidget* EvaluationPage::buildChartTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QWidget(tab);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 2, 4, 2);
    bnSaveChart = new QPushButton(QStringLiteral("Speichern..."), strip);
    bnSaveChart->setObjectName(QStringLiteral("bnSaveChart"));
    bnSaveChart->setToolTip(QStringLiteral("Grafik als Bitmap-Datei speichern"));
    bnCopyChart = new QPushButton(QStringLiteral("Kopieren"), strip);
    bnCopyChart->setObjectName(QStringLiteral("bnCopyChart"));
    bnCopyChart->setToolTip(QStringLiteral("Grafik in Zwischenablage kopieren"));
    stripLayout->addWidget(bnSaveChart);
    stripLayout->addWidget(bnCopyChart);
    stripLayout->addStretch(1);
    layout->addWidget(strip);

    m_chart = new QChart;
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->hide();
    // The chart was created without a parent; the view takes it over.
    BarChart1 = new QChartView(m_chart, tab);
    BarChart1->setObjectName(QStringLiteral("BarChart1"));
    BarChart1->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(BarChart1, 1);
    return tab;
}

void EvaluationPage::setEntries(QList<evaluation::CategoryEntry> entries)
{
    m_view.entries = std::move(entries);
    // Views reread the new entries; their sums change only when the next run fills them in.
    m_katModel->refresh();
}

void EvaluationPage::enterPage()
{
    // The category modes are rebuilt from the current ledger, and the entries are reset to all
    // main categories, before the run below.
    cbKat->clear();
    cbKat->addItems(evaluation::modeChoices(m_book.categories));
    setEntries(evaluation::allMainEntries(m_book.categories));
    cbKat->setCurrentText(evaluation::kAllMain);
    // The page shows the result of what it offers, not the sums and bars of an earlier visit
    // (another ledger, a category since renamed).
    runEvaluation();
}

void EvaluationPage::runEvaluation()
{
    evaluation::Input in;
    // The max guards against -1 from an empty combo box.
    in.flow = evaluation::Flow(std::max(0, cbArt->currentIndex()));
    in.mode = cbKat->currentText();
    in.preset = cbTime->currentText();
    in.vonZeit = vonZeit;
    in.bisZeit = bisZeit;
    in.net = cbNetto->isChecked();
    // An injected clock, when given, fixes "now"; otherwise the system time is used.
    in.now = m_now ? m_now() : QDateTime::currentDateTime();
    // The current view, with its entries and ticks, feeds the run; the view the run returns
    // replaces it below.
    evaluation::Result result = evaluation::run(m_book.table, in, m_view);

    // The model refresh follows the view assignment because the model reads m_view.entries. The
    // column resizes come last, after the rows are set.
    m_view = std::move(result.view);
    m_katModel->refresh();
    lbAuswertungSumme->setText(m_view.sumLabel);
    evaluationchart::showBars(m_chart, m_view.bars, m_view.title);
    m_resultModel->setRows(std::move(result.rows));
    resizeKatResult();
    resizeResult();
    // The page keeps what was reached, and says that it is not the whole result.
    if (result.stopped)
        m_prompts.error(this, result.error);
}

void EvaluationPage::onRefresh()
{
    runEvaluation();
}

void EvaluationPage::onPeriodChosen(int index)
{
    // The last preset opens the date dialog. On cancel the combo falls back to the first preset,
    // and the run below uses that preset.
    if (cbTime->itemText(index) == periods::evaluationPresets().last()) {
        const QDate today = (m_now ? m_now() : QDateTime::currentDateTime()).date();
        DateRangeDialog dialog(m_prompts, today, this);
        if (m_prompts.execDialog(dialog) == QDialog::Accepted) {
            // The dates are kept as formatted text and passed on to every run as vonZeit and
            // bisZeit.
            vonZeit = dates::format(dialog.startDate());
            bisZeit = dates::format(dialog.endDate());
        } else {
            cbTime->setCurrentText(periods::evaluationPresets().first());
        }
    }
    runEvaluation();
}

void EvaluationPage::onCategoryChosen(int index)
{
    const QString mode = cbKat->itemText(index);
    // The chooser starts from the previously chosen categories. On accept, the ticked names become
    // the entries.
    if (mode == evaluation::kSelection) {
        CategoryChooser dialog(m_book.categories.entries(), m_chosenCategories, m_paths.settingsFile, m_paths.hostName,
                            m_prompts, this);
        if (m_prompts.execDialog(dialog) == QDialog::Accepted)
            setEntries(evaluation::entriesFor(dialog.tickedNames()));
        else
            cbKat->setCurrentText(evaluation::kAllMain); // the entries stay as they were
    } else if (mode == evaluation::kAllMain) {
        setEntries(evaluation::allMainEntries(m_book.categories));
    } else {
        // Any other text is taken as a main category whose subcategories become the entries.
        setEntries(evaluation::subcategoryEntries(m_book.categories, mode));
    }
    // Every branch, a cancelled chooser included, ends in a fresh run.
    runEvaluation();
}

void EvaluationPage::onNetToggled()
{
    runEvaluation();
}

void EvaluationPage::onResultClicked(const QModelIndex& index)
{
    // The sums follow at the next run.
    if (index.isValid() && index.column() == 0)
        m_katModel->toggle(index.row());
}

void EvaluationPage::onGoToBooking()
{
    // The guard covers a missing selection model. Rows are selected whole, so selectedRows finds
    // the selected row.
    const QModelIndexList rows = sgResult->selectionModel() ? sgResult->selectionModel()->selectedRows()
                                                            : QModelIndexList();
    if (rows.isEmpty())
        return;
    // The booking's row, taken from BookingRowRole, is sent, not the row of this table.
    Q_EMIT goToBooking(rows.first().data(ResultModel::BookingRowRole).toInt());
}

QImage EvaluationPage::chartImage() const
{
    // Saving and copying both take the view as it is shown on screen, at its current size.
    return BarChart1->grab().toImage();
}

void EvaluationPage::onSaveChart()
{
    const std::optional<Prompts::SaveChoice> choice =
        m_prompts.saveFileAndFilter(this, QStringLiteral("Grafik speichern"), QString(), evaluationchart::imageFilters());
    if (!choice)
        return;
    try {
        // The chosen filter sets the file's extension, and writeImage picks the format from that
        // extension, so filter and format agree. Errors are shown in a message instead of being
        // passed on.
        evaluationchart::writeImage(chartImage(), evaluationchart::imageFileName(choice->fileName, choice->filter));
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
    }
}

void EvaluationPage::onCopyChart()
{
    QApplication::clipboard()->setImage(chartImage());
}

void EvaluationPage::resizeKatResult()
{
    // Example: a 700-pixel viewport minus 67 and 117 minus 5 gives 511 for column 1. The width
    // never drops below 40.
    const int width = sgKatResult->viewport()->width() - sgKatResult->columnWidth(0) - sgKatResult->columnWidth(2) - 5;
    sgKatResult->setColumnWidth(1, std::max(40, width));
}

void EvaluationPage::resizeResult()
{
    int others = 0;
    // The four fixed columns. With the starting widths 66 + 74 + 341 + 115 = 596, an 800-pixel
    // viewport leaves 800 − 596 − 5 = 199 for column 2.
    for (int c : {0, 1, 3, 4})
        others += sgResult->columnWidth(c);
    sgResult->setColumnWidth(2, std::max(40, sgResult->viewport()->width() - others - 5));
}

bool EvaluationPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the two viewports are handled here; every event is still passed on to
    // PageFrame.
    if (event->type() == QEvent::Resize) {
        if (watched == sgKatResult->viewport())
            resizeKatResult();
        else if (watched == sgResult->viewport())
            resizeResult();
    }
    return PageFrame::eventFilter(watched, event);
}
