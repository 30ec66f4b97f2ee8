// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/SearchWindow.h"

#include "core/accounting/Book.h"
#include "core/model/Booking.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/WindowPlacement.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The one row height for all results; sizeHint returns it and the view relies on it through
// uniform item sizes.
constexpr int kItemHeight = 20;
// Object name of the window and the key under which its placement is restored and stored.
const QString kFormName = QStringLiteral("f_Search");

} // namespace

// The found bookings, by ID; each draws the booking as it is now.
class SearchResultModel : public QAbstractListModel
{
public:
    // The table is held by reference and read on each call, so it must outlive the model.
    SearchResultModel(const TableFile& table, QObject* parent)
        : QAbstractListModel(parent)
        , m_table(table)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A flat list: only the invisible root has rows, one per hit.
        return parent.isValid() ? 0 : int(m_hits.size());
    }
    // The model carries no display data; ResultDelegate asks SearchWindow::resultTexts for each
    // row instead.
    QVariant data(const QModelIndex&, int) const override { return {}; }
    void setHits(std::vector<search::Hit> hits)
    {
        // A model reset makes the view drop all rows, the selection and the current index
        // together.
        beginResetModel();
        m_hits = std::move(hits);
        endResetModel();
    }
    void reset()
    {
        // Unlike onClearResults, which only empties the hits, the locator's state is also reset,
        // because it belonged to the old table.
        m_locator.reset();
        setHits({});
    }
    int rowOf(int i)
    {
        // An index outside the hits gives -1, the same answer as a deleted booking.
        if (i < 0 || i >= int(m_hits.size()))
            return -1;
        // The table row is looked up at each call rather than stored, so a result follows its
        // booking as the ledger changes.
        return m_locator.rowOf(m_table, m_hits[size_t(i)]);
    }

private:
    const TableFile& m_table;
    std::vector<search::Hit> m_hits;
    search::Locator m_locator;
};

namespace {

// Draws a result in the three columns of the header above the list.
class ResultDelegate : public QStyledItemDelegate
{
public:
    // Parented to the window, the delegate is deleted with it.
    ResultDelegate(SearchWindow* window, QHeaderView* header)
        : QStyledItemDelegate(window)
        , m_window(window)
        , m_header(header)
    {
    }
    // Only the height counts: the width is ignored because the list never scrolls sideways.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, kItemHeight}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        // The background is filled first, so a result whose booking is gone shows as a blank row.
        painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        const QStringList texts = m_window->resultTexts(index.row());
        if (texts.isEmpty())
            return;
        painter->save();
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const QFontMetrics fm(option.font);
        for (int c = 0; c < 3; ++c) {
            const int width = m_header->sectionSize(c);
            // Positions come from the header's sections, so dragging or resizing a header column
            // moves the text in every row; column 0 is indented 2 pixels.
            int left = option.rect.left() + m_header->sectionViewportPosition(c);
            if (c == 0)
                left += 2;
            const QRect r(left, option.rect.top() + 1, width, option.rect.height() - 1);
            // Each text is shortened to its column's width so it never runs into the next column.
            painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, fitTextToWidth(texts.at(c), width, fm));
        }
        painter->restore();
    }

private:
    SearchWindow* m_window;
    QHeaderView* m_header;
};

} // namespace

SearchWindow::SearchWindow(Book& book, Prompts& prompts, Env env, QWidget* parent)
    : QDialog(parent)
    , m_book(book)
    , m_prompts(prompts)
    , m_env(std::move(env))
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Suchen..."));
    // A separate top-level window with minimise and maximise buttons, not a dialog frame.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(false);
    // Left open, it must not keep the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Starting size only; a stored placement replaces it below.
    resize(697, 406);

    Label1 = new QLabel(QStringLiteral("Suche &nach:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setFixedWidth(200);
    Label1->setBuddy(edFind);
    Label2 = new QLabel(QStringLiteral("In:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbSearchType = new QComboBox(this);
    cbSearchType->setObjectName(QStringLiteral("cbSearchType"));
    cbSearchType->addItems({search::kIncomeMode, search::kExpenseMode});
    // The search starts in expense mode.
    cbSearchType->setCurrentText(search::kExpenseMode);
    Label2->setBuddy(cbSearchType);
    bnStart = new QPushButton(QStringLiteral("&Starten"), this);
    bnStart->setObjectName(QStringLiteral("bnStart"));
    Button2 = new QPushButton(QStringLiteral("&Zurücksetzen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    // The header model has no rows: it only supplies the three column captions.
    auto* headerModel = new QStandardItemModel(0, 3, this);
    headerModel->setHorizontalHeaderLabels({QStringLiteral("Buchungstext"), QStringLiteral("Datum"),
                                            QStringLiteral("Summe")});
    hc1 = new QHeaderView(Qt::Horizontal, this);
    hc1->setObjectName(QStringLiteral("hc1"));
    hc1->setModel(headerModel);
    hc1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hc1->setSectionResizeMode(QHeaderView::Interactive);
    hc1->setStretchLastSection(false);
    // Not clickable, so the header offers no sorting.
    hc1->setSectionsClickable(false);
    // Starting widths; column 0 is later set by onHeaderResized to take up the rest of the header.
    hc1->resizeSection(0, 450);
    hc1->resizeSection(1, 100);
    hc1->resizeSection(2, 100);

    m_model = new SearchResultModel(m_book.table, this);
    lbfind = new QListView(this);
    lbfind->setObjectName(QStringLiteral("lbfind"));
    lbfind->setModel(m_model);
    lbfind->setItemDelegate(new ResultDelegate(this, hc1));
    // Every item has the same height: the view never asks a million items for their size.
    lbfind->setUniformItemSizes(true);
    lbfind->setSelectionMode(QAbstractItemView::SingleSelection);
    lbfind->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns follow the header, which does not scroll, so a horizontal scroll bar would misalign
    // them.
    lbfind->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    lbSumme = new QLabel(QStringLiteral("Summe:"), this);
    lbSumme->setObjectName(QStringLiteral("lbSumme"));
    lbSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbResult = new QLabel(QStringLiteral("Gefunden: 0"), this);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    lbResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bnOK = new QPushButton(QStringLiteral("OK"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnESC->setObjectName(QStringLiteral("bnESC"));
    // Enter in the search text searches; it must never close the window.
    for (QPushButton* b : {bnStart, Button2, bnOK, bnESC}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(edFind);
    top->addSpacing(8);
    top->addWidget(Label2);
    top->addWidget(cbSearchType);
    top->addSpacing(8);
    top->addWidget(bnStart);
    top->addWidget(Button2);
    top->addStretch(1);
    auto* list = new QVBoxLayout;
    list->setSpacing(0);
    list->addWidget(hc1);
    list->addWidget(lbfind, 1);
    auto* sums = new QHBoxLayout;
    sums->addStretch(1);
    sums->addWidget(lbResult);
    sums->addSpacing(24);
    sums->addWidget(lbSumme);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(bnOK);
    bottom->addWidget(bnESC);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(list, 1);
    layout->addLayout(sums);
    layout->addLayout(bottom);

    adjustFonts(this);
    // The list takes the height: as a scroll area the header would ask for room for scroll
    // bars and stand several lines tall.
    hc1->setFixedHeight(hc1->sizeHint().height());

    connect(bnStart, &QPushButton::clicked, this, &SearchWindow::onStartSearch);
    connect(edFind, &QLineEdit::returnPressed, this, &SearchWindow::onStartSearch);
    connect(Button2, &QPushButton::clicked, this, &SearchWindow::onClearResults);
    // OK and Abbrechen both only hide the window; the results stay listed for the next time it is
    // shown.
    connect(bnOK, &QPushButton::clicked, this, &QDialog::hide);
    connect(bnESC, &QPushButton::clicked, this, &QDialog::hide);
    connect(lbfind, &QListView::clicked, this, &SearchWindow::onResultClicked);
    // The amount column reads the amount field of the current mode, so switching the mode repaints
    // without searching again.
    connect(cbSearchType, &QComboBox::currentIndexChanged, lbfind->viewport(), qOverload<>(&QWidget::update));
    // Dragging a header section repaints the rows so their columns follow.
    connect(hc1, &QHeaderView::sectionResized, lbfind->viewport(), qOverload<>(&QWidget::update));
    // The filter catches the header's resize events, which call onHeaderResized.
    hc1->installEventFilter(this);

    // With no stored placement the window is centred on the primary screen.
    if (!restoreWindowPlacement(this, m_env.settingsFile, m_env.hostName, kFormName)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

SearchWindow::~SearchWindow()
{
    // The placement is stored when the window is destroyed; a failure is shown without a parent
    // because this window is going away.
    storeWindowPlacement(this, m_env.settingsFile, m_env.hostName, kFormName,
                         [this](const QString& text) { m_prompts.message(nullptr, text); });
}

void SearchWindow::ledgerReplaced()
{
    // The hits are table rows of the previous ledger and would point at the wrong bookings.
    m_model->reset();
}

int SearchWindow::resultRow(int i)
{
    return m_model->rowOf(i);
}

int SearchWindow::resultCount() const
{
    // Counts every hit, including those whose booking has since been deleted.
    return m_model->rowCount();
}

QStringList SearchWindow::resultTexts(int i)
{
    const int row = resultRow(i);
    if (row < 0)
        return {};
    // The booking is read from the table at each paint, so edits made after the search show at
    // once.
    const Booking booking = Booking::fromRow(m_book.table, row);
    // The amount comes from the mode chosen now, not the mode searched with: switching after a
    // search shows the other amount column.
    return {booking.text(), booking.dateText(), booking.value(search::amountField(cbSearchType->currentText()))};
}

void SearchWindow::onStartSearch()
{
    // The search fills the result as it goes, so the hits found before an error are still in it
    // when the catch runs.
    search::Result result;
    try {
        search::findBookings(m_book.table, edFind->text(), cbSearchType->currentText(), result);
    } catch (const ZwError& e) {
        // What was found before the bad amount stays listed; the labels keep their texts.
        m_model->setHits(std::move(result.hits));
        m_prompts.error(this, e.text());
        return;
    }
    // Counted before the hits are moved into the model.
    const int found = int(result.hits.size());
    m_model->setHits(std::move(result.hits));
    lbResult->setText(QStringLiteral("Gefunden: %1").arg(found));
    // Two decimals and thousands points, as amounts are shown everywhere else.
    lbSumme->setText(QStringLiteral("Summe: ") + num::formatNumber(result.sum));
}

void SearchWindow::onClearResults()
{
    // Only the list is emptied; "Gefunden" and "Summe" keep the texts of the last search.
    m_model->setHits({});
}

void SearchWindow::onResultClicked(const QModelIndex& index)
{
    // A click with no results or on no row does nothing.
    if (!index.isValid() || m_model->rowCount() == 0)
        return;
    const int row = resultRow(index.row());
    // A deleted booking (-1) or a missing callback does nothing.
    if (row >= 0 && m_env.selectBooking)
        m_env.selectBooking(row);
}

void SearchWindow::onHeaderResized()
{
    // Column 0 takes what columns 1 and 2 leave, but at least 20 pixels: a header 660 wide with
    // 100 + 100 gives 460.
    const int first = hc1->width() - hc1->sectionSize(1) - hc1->sectionSize(2);
    hc1->resizeSection(0, std::max(first, 20));
    lbfind->viewport()->update();
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hc1 && event->type() == QEvent::Resize)
        onHeaderResized();
    // The event is always passed on, so the header still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void SearchWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the search text each time the window is shown, so typing can start at once
    // after reopening.
    edFind->setFocus();
}
