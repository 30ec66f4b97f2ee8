// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/BookingPage.h"

#include "core/accounting/Book.h"
#include "core/model/Booking.h"
#include "core/model/Periods.h"
#include "gui/pages/BookingDelegate.h"
#include "gui/pages/BookingHeader.h"
#include "gui/models/BookingModel.h"
#include "gui/kit/WidgetRoutines.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kScrollBarWidth = 13;
constexpr int kMinFlexibleWidth = 80;
constexpr size_t kAusColumn = 6;
constexpr int kRowHeight = 20;

// The columns of amounts: Aus, Netto, MWSt, Bestand and Ein.
bool isAmountColumn(int column)
{
    return column == 6 || column == 7 || column == 8 || column == 10 || column == BookingModel::kIncomeColumn;
}
} // namespace

BookingPage::BookingPage(Book& book, QWidget* parent)
    : PageFrame(QStringLiteral("Buchungen"), QString(), parent)
    , m_book(book)
{
    setObjectName(QStringLiteral("pgBuchungen"));
    lbBuchung = titleLabel();
    lbBuchung->setObjectName(QStringLiteral("lbBuchung"));
    lbQuartal = new QComboBox(this);
    lbQuartal->setObjectName(QStringLiteral("lbQuartal"));
    lbQuartal->addItems(periods::calcPeriodTexts());
    lbQuartal->setVisible(false);
    titleLayout()->addWidget(lbQuartal);

    sbOut = addAction(QStringLiteral("Ausgabe buchen..."), QStringLiteral("sbOut"));
    sbIn = addAction(QStringLiteral("Einnahme buchen..."), QStringLiteral("sbIn"));
    bnSplittbuchung = addAction(QStringLiteral("Ausgabe gesplittet..."), QStringLiteral("bnSplittbuchung"));
    sbEdit = addAction(QStringLiteral("Buchung bearbeiten..."), QStringLiteral("sbEdit"));
    addActionSeparator();
    sbDelete = addAction(QStringLiteral("Buchung Löschen"), QStringLiteral("sbDelete"));
    addActionSeparator();
    sbPrint = addAction(QStringLiteral("Drucken"), QStringLiteral("sbPrint"));
    addActionSeparator();
    sbFind = addAction(QStringLiteral("Suchen"), QStringLiteral("sbFind"));
    sbAtt = addAction(QStringLiteral("Anlagen..."), QStringLiteral("sbAtt"));

    lbBuchung1 = new QLabel(QStringLiteral("Buchungsliste: "), headerStrip());
    lbBuchung1->setObjectName(QStringLiteral("lbBuchung1"));
    headerLayout()->addWidget(lbBuchung1);
    bnCalcTime = makeLink(QStringLiteral("Anderen Zeitraum wählen..."), QStringLiteral("bnCalcTime"), headerStrip());
    headerLayout()->addWidget(bnCalcTime);
    headerLayout()->addStretch(1);

    m_model = new BookingModel(m_book, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("sgBill"));
    m_header = new BookingHeader(m_book.sorted, m_grid);
    m_header->setObjectName(QStringLiteral("sghc1"));
    m_grid->setHorizontalHeader(m_header);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new BookingDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setWordWrap(false);
    m_grid->setShowGrid(true);
    m_grid->setGridStyle(Qt::DotLine);
    // Uniform rows: the view never asks for every row's height, whatever the list's length.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->setVisible(false);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setMinimumSectionSize(0);
    m_header->setStretchLastSection(false);
    m_header->setFixedHeight(22);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    contentLayout()->addWidget(m_grid, 1);

    // Del deletes the selected booking, only while the grid has the focus: on another page the
    // key belongs to what is shown there.
    deleteKey = new QAction(QStringLiteral("Buchung Löschen"), m_grid);
    deleteKey->setObjectName(QStringLiteral("sgBillDelete"));
    deleteKey->setShortcut(QKeySequence::Delete);
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    m_grid->addAction(deleteKey);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopBuchung"));
    mnu_Att = m_popup->addAction(QStringLiteral("Anlage zeigen"));
    mnu_Att->setObjectName(QStringLiteral("mnu_Att"));

    // As the report page names what it leaves out: a strip below the grid, only when needed.
    lbNichtEnthalten = addNote(QStringLiteral("lbNichtEnthalten"));

    auto* bottom = new QFrame(this);
    bottom->setFixedHeight(30);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(6, 3, 6, 3);
    bottomLayout->addStretch(1);
    lbBestand = new QLabel(QStringLiteral("Aktueller Bestand:"), bottom);
    lbBestand->setObjectName(QStringLiteral("lbBestand"));
    setBalanceColour(Qt::black);
    setFontSizeOffset(lbBestand, 2);
    bottomLayout->addWidget(lbBestand);
    contentLayout()->addWidget(bottom);

    for (int c = 0; c < BookingModel::kStoredColumns; ++c)
        m_widths[size_t(c)] = BookingModel::defaultWidth(c);
    // Income left of the expenses; the model keeps it last, so that the stored widths keep
    // their column numbers.
    m_header->moveSection(m_header->visualIndex(BookingModel::kIncomeColumn),
                          m_header->visualIndex(BookingModel::columnFields().indexOf(QLatin1String(fields::expense))));
    applyWidths();

    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
        // A column dragged while it gives up room keeps that room in its width.
        if (!m_applying && column >= 0 && column < BookingModel::kStoredColumns)
            m_widths[size_t(column)] = newSize + storedWidth(column) - shownWidth(column);
    });
    m_grid->installEventFilter(this);
    connect(m_header, &BookingHeader::columnClicked, this, &BookingPage::headerClicked);
    connect(m_grid, &QTableView::clicked, this, [this] { Q_EMIT bookingClicked(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Q_EMIT bookingDoubleClicked(); });
    connect(m_grid, &QWidget::customContextMenuRequested, this, &BookingPage::showPopup);
}

void BookingPage::setBalanceColour(const QColor& colour)
{
    lbBestand->setStyleSheet(QStringLiteral("QLabel { color: %1; background: #ffffce; border: 1px solid #a7a7a7; "
                                            "border-radius: 8px; padding: 2px 12px; }")
                                 .arg(colour.name()));
}

void BookingPage::setColumnWidths(const Widths& widths)
{
    m_widths = widths;
    applyWidths();
}

void BookingPage::layoutColumns(bool showPayee)
{
    m_showPayee = showPayee;
    const int flexible = showPayee ? 3 : 2;
    if (!showPayee)
        m_widths[5] = 0;
    int fixed = 0;
    for (int c = 0; c < BookingModel::kStoredColumns; ++c)
        if (c < 3 || c > 5)
            fixed += m_widths[size_t(c)];
    m_incomeShown = showsIncome();
    if (m_incomeShown)
        fixed += m_widths[kAusColumn];
    const int free = m_grid->width() - fixed - kScrollBarWidth + 2;
    // A window narrower than the fixed columns leaves nothing for the flexible ones.
    // Below a readable width the text columns keep kMinFlexibleWidth and the grid scrolls
    // sideways: at the designed window size the share is barely 20 pixels, at the minimum size
    // it is negative and the columns would vanish.
    // The Ein column must not push Bestand off the window: where the text columns would fall
    // below their readable width, the amount columns first give up room, down to what a
    // six-figure amount needs.
    m_amountsGiveUp = 0;
    m_amountFloor = m_grid->fontMetrics().horizontalAdvance(QStringLiteral("000000,00")) + 8;
    const int lacking = flexible * (kMinFlexibleWidth + 6) - free;
    const auto freed = [this] {
        int sum = 0;
        for (int c = 0; c <= BookingModel::kIncomeColumn; ++c)
            if (isAmountColumn(c))
                sum += storedWidth(c) - shownWidth(c);
        return sum;
    };
    if (m_incomeShown && lacking > 0) {
        int before = -1;
        while (freed() < lacking && freed() != before) {
            before = freed();
            ++m_amountsGiveUp;
        }
    }
    const int share = std::max(kMinFlexibleWidth, (free + freed()) / flexible - 6);
    m_widths[3] = share;
    m_widths[4] = share;
    if (showPayee)
        m_widths[5] = share;
    applyWidths();
}

int BookingPage::storedWidth(int column) const
{
    return std::max(0, m_widths[size_t(column == BookingModel::kIncomeColumn ? int(kAusColumn) : column)]);
}

int BookingPage::shownWidth(int column) const
{
    const int w = storedWidth(column);
    if (!isAmountColumn(column) || w <= m_amountFloor)
        return w;
    return std::max(m_amountFloor, w - m_amountsGiveUp);
}

void BookingPage::applyWidths()
{
    m_applying = true;
    for (int c = 0; c < BookingModel::kStoredColumns; ++c) {
        const int w = shownWidth(c);
        m_header->setSectionHidden(c, w == 0);
        if (w > 0)
            m_header->resizeSection(c, w);
    }
    // Ein as wide as Aus; a ledger of expenses alone shows no empty column for it.
    const int incomeWidth = m_incomeShown ? shownWidth(BookingModel::kIncomeColumn) : 0;
    m_header->setSectionHidden(BookingModel::kIncomeColumn, incomeWidth == 0);
    if (incomeWidth > 0)
        m_header->resizeSection(BookingModel::kIncomeColumn, incomeWidth);
    m_applying = false;
}

int BookingPage::selectedGridRow() const
{
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void BookingPage::selectGridRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->selectRow(row);
    m_grid->scrollTo(m_model->index(row, 0));
}

bool BookingPage::showsIncome() const
{
    return m_book.table.fieldRef(fields::income).isValid();
}

void BookingPage::refreshRows()
{
    m_model->refresh();
    // The first income booking brings the column, an undo of it takes it away.
    if (showsIncome() != m_incomeShown)
        layoutColumns(m_showPayee);
    m_header->viewport()->update();
}

bool BookingPage::eventFilter(QObject* watched, QEvent* event)
{
    // The rule works on the grid's own width, known only once the layout has placed it.
    if (watched == m_grid && event->type() == QEvent::Resize)
        layoutColumns(m_showPayee);
    return PageFrame::eventFilter(watched, event);
}

void BookingPage::showPopup(const QPoint& pos)
{
    const QModelIndex index = m_grid->indexAt(pos);
    if (index.isValid()) {
        m_grid->selectRow(index.row());
        Q_EMIT bookingClicked();
    }
    m_popup->popup(m_grid->viewport()->mapToGlobal(pos));
}
