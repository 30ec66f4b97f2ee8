// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/ReportPage.h"

#include "gui/pages/ReportGrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {

// The label of a check box in the narrow action panel: it wraps, and a click on it ticks the box
// as a click on the box's own text would.
class CheckBoxLabel : public QLabel
{
public:
    // The label takes its text from the box's accessibleName at construction, so that name must be
    // set before the label is made.
    CheckBoxLabel(QCheckBox* box, QWidget* parent)
        : QLabel(box->accessibleName(), parent)
        , m_box(box)
    {
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left release inside the label clicks the box, so pressing and dragging off
        // cancels as on a button; click() toggles the box and emits its signals.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_box->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* m_box;
};

// Starting widths of the five columns; layoutColumns later recomputes column 1 to fill the rest of
// the view.
constexpr int kWidths[report::kColumns] = {64, 272, 111, 117, 116};

} // namespace

ReportPage::ReportPage(QWidget* parent)
    : PageFrame(QStringLiteral("Report"), QStringLiteral("Report"), parent)
{
    setObjectName(QStringLiteral("pgReport"));
    // The frame's title label serves as the report's title, so showReport writes the report title
    // into the grey title bar.
    lbReport = titleLabel();
    lbReport->setObjectName(QStringLiteral("lbReport"));
    // Printing is wired by the print layouts; until then the button does nothing.
    sbPrint1 = addAction(QStringLiteral("Drucken"), QStringLiteral("sbPrint1"));
    sbPrint1->setEnabled(false);

    addActionSeparator();
    bnAnlagen = addAction(QStringLiteral("Anlagenverzeichnis..."), QStringLiteral("bnAnlagen"));
    auto* afaRow = new QWidget(this);
    auto* afaLayout = new QHBoxLayout(afaRow);
    afaLayout->setContentsMargins(12, 3, 6, 3);
    afaLayout->setSpacing(4);
    cbAfAVorjahre = new QCheckBox(afaRow);
    cbAfAVorjahre->setObjectName(QStringLiteral("cbAfAVorjahre"));
    // Set before the CheckBoxLabel is made, because the label copies this name as its text.
    cbAfAVorjahre->setAccessibleName(QStringLiteral("AfA aus Vorjahren einbeziehen"));
    // AlignTop keeps the box level with the first line when the label wraps.
    afaLayout->addWidget(cbAfAVorjahre, 0, Qt::AlignTop);
    afaLayout->addWidget(new CheckBoxLabel(cbAfAVorjahre, afaRow), 1);
    addActionWidget(afaRow);

    m_headerText = new QLabel(QStringLiteral("EÜR-Ausgabenzeilen und Felder: "), headerStrip());
    headerLayout()->addWidget(m_headerText);
    bnCalcTime1 = makeLink(QStringLiteral("Anderen Zeitraum wählen..."), QStringLiteral("bnCalcTime1"), headerStrip());
    headerLayout()->addWidget(bnCalcTime1);
    headerLayout()->addStretch(1);

    m_model = new ReportModel(this);
    sgReport = new QTableView(this);
    sgReport->setObjectName(QStringLiteral("sgReport"));
    sgReport->setModel(m_model);
    sgReport->setItemDelegate(new ReportDelegate(sgReport));
    sgReport->verticalHeader()->setVisible(false);
    // Fixed 18-pixel rows; the vertical header is hidden, so users cannot resize them.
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
    // The viewport's resize events drive layoutColumns through eventFilter, so the description
    // column follows the page's width.
    sgReport->viewport()->installEventFilter(this);
    contentLayout()->addWidget(sgReport, 1);

    // Added after the grid, so the note appears below it.
    lbWithoutField = addNote(QStringLiteral("lbOhneEuerFeld"));
}

// earlierYears picks assets::showReportAllYears, otherwise report::showReport, both filling data.
// On an exception the partly built data is shown, an empty title falls back to "Report", and the
// exception is rethrown; the column layout is then left as it was.
void ReportPage::showReport(const TableFile& table, const QString& yearText, const QDate& today,
                               assets::Method method, bool earlierYears, bool smallBusiness)
{
    report::ReportData data;
    try {
        if (earlierYears)
            assets::showReportAllYears(data, table, yearText, today, method, smallBusiness);
        else
            report::showReport(data, table, yearText, today, method, smallBusiness);
    } catch (...) {
        // The grid shows what was built before the error; the caller reports it.
        showReport(data);
        lbReport->setText(data.title.isEmpty() ? QStringLiteral("Report") : data.title);
        throw;
    }
    showReport(data);
    layoutColumns();
}

// Shows data without building it: the grid, the title, the header text chosen by withIncome, and
// the note, which stays hidden when withoutFieldText returns empty text.
void ReportPage::showReport(const report::ReportData& data)
{
    m_model->setReport(data);
    lbReport->setText(data.title);
    m_headerText->setText(data.withIncome ? QStringLiteral("EÜR-Zeilen und Felder: ")
                                          : QStringLiteral("EÜR-Ausgabenzeilen und Felder: "));
    showNote(lbWithoutField, report::withoutFieldText(data));
}

const report::ReportData& ReportPage::reportData() const
{
    return m_model->report();
}

// Column 1 takes the viewport width left by the other columns' current widths: with a 700-pixel
// viewport and widths 64, 111, 117 and 116, which sum to 408, it gets 292; a viewport narrower
// than 408 gives it 0.
void ReportPage::layoutColumns()
{
    int others = 0;
    for (int c = 0; c < report::kColumns; ++c)
        if (c != 1)
            others += sgReport->columnWidth(c);
    sgReport->setColumnWidth(1, std::max(0, sgReport->viewport()->width() - others));
}

bool ReportPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the grid's viewport trigger the relayout; the event is always passed on,
    // never consumed.
    if (watched == sgReport->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    return PageFrame::eventFilter(watched, event);
}
