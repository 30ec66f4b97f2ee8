// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ReportPage.h"

#include "mainwindow/ReportGrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// One width per report column. Column 1 is recomputed by FormResize to fill the rest of the
// viewport.
constexpr int kWidths[report::kColumns] = {64, 272, 111, 117, 116};

} // namespace

ReportPage::ReportPage(QWidget* parent)
    : PageFrame(QStringLiteral("Report"), QStringLiteral("Report"), parent)
{
    setObjectName(QStringLiteral("pgReport"));
    lbReport = titleLabel();
    lbReport->setObjectName(QStringLiteral("lbReport"));
    // Printing is wired by the print layouts; until then the button does nothing.
    sbPrint1 = addAction(QStringLiteral("Drucken"), QStringLiteral("sbPrint1"));
    // Stays disabled until a print handler is connected.
    sbPrint1->setEnabled(false);

    headerLayout()->addWidget(new QLabel(QStringLiteral("EÜR-Ausgabenzeilen und Felder: "), headerStrip()));
    bnCalcTime1 = makeLink(QStringLiteral("Anderen Zeitraum wählen..."), QStringLiteral("bnCalcTime1"), headerStrip());
    headerLayout()->addWidget(bnCalcTime1);
    headerLayout()->addStretch(1);

    m_model = new ReportModel(this);
    sgReport = new QTableView(this);
    sgReport->setObjectName(QStringLiteral("sgReport"));
    sgReport->setModel(m_model);
    sgReport->setItemDelegate(new ReportDelegate(sgReport));
    sgReport->verticalHeader()->setVisible(false);
    sgReport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgReport->verticalHeader()->setDefaultSectionSize(18);
    sgReport->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgReport->horizontalHeader()->setHighlightSections(false);
    sgReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgReport->setSelectionMode(QAbstractItemView::SingleSelection);
    sgReport->setWordWrap(false);
    for (int c = 0; c < report::kColumns; ++c)
        sgReport->setColumnWidth(c, kWidths[c]);
    // The filter receives the viewport's resize events, so column 1 follows the width of the view.
    sgReport->viewport()->installEventFilter(this);
    contentLayout()->addWidget(sgReport, 1);
}

void ReportPage::SetReportData(const TcsvList& table, const QString& yearText, const QDate& today)
{
    report::ReportData data;
    // On an exception the partly built data is still shown, the title falls back to "Report" when
    // none was set, and the exception is rethrown without FormResize.
    try {
        report::SetReportData(data, table, yearText, today);
    } catch (...) {
        // The grid shows what was built before the error; the caller reports it.
        m_model->setReport(data);
        lbReport->setText(data.title.isEmpty() ? QStringLiteral("Report") : data.title);
        throw;
    }
    m_model->setReport(data);
    lbReport->setText(data.title);
    FormResize();
}

const report::ReportData& ReportPage::reportData() const
{
    return m_model->report();
}

void ReportPage::FormResize()
{
    // Example: a viewport 700 wide minus 64+111+117+116 = 408 leaves 292 for column 1. std::max
    // keeps the width at zero or above.
    int others = 0;
    for (int c = 0; c < report::kColumns; ++c)
        if (c != 1)
            others += sgReport->columnWidth(c);
    sgReport->setColumnWidth(1, std::max(0, sgReport->viewport()->width() - others));
}

bool ReportPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sgReport->viewport() && event->type() == QEvent::Resize)
        FormResize();
    // The event is passed on in every case, so the viewport still handles its own resize.
    return PageFrame::eventFilter(watched, event);
}
