// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/SplitBookingDialog.h"

#include "core/model/Booking.h"
#include "gui/kit/SortedCombo.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/TextCleaning.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One grid column per cell of a part, in the order of kTitles and kWidths.
constexpr int kColumns = BookingPart::CellCount;
// Column "Aus", the gross amount of a part, which every sum and the OK check read.
constexpr int kGross = 2;

const char* const kTitles[kColumns] = {"Buchungstext", "Kategorie", "Aus", "Netto", "MWSt", "Proz", "EÜR-Feld", "AfA"};
// Widths of columns 1 and 2 are replaced by fitColumns to fill the grid.
const int kWidths[kColumns] = {210, 210, 100, 100, 100, 50, 50, 50};

QTableWidget* makeGrid(QWidget* parent, int rows)
{
    auto* grid = new QTableWidget(rows, kColumns, parent);
    // Both headers are hidden because the one-row grid sghc3 stands in as the header; cells are
    // read-only and change only through the part dialog.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

// Part texts live inside one record line: no line breaks.
QString withoutLineBreaks(QString text)
{
    // Line breaks are removed, not replaced by spaces: "a\nb" becomes "ab".
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

// The cells a part of the booking would have: "Main:Sub", the amounts and texts as stored.
BookingPart partOf(const Booking& booking)
{
    const QString category = booking.category();
    BookingPart part;
    part.setCell(BookingPart::Text, withoutLineBreaks(booking.text()));
    // Only the first two sections of the category are kept; a category without a colon such as
    // "Main" becomes "Main:".
    part.setCell(BookingPart::Category, category.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':')
                                            + category.section(QLatin1Char(':'), 1, 1));
    // The booking's expense amount becomes the part's gross amount.
    part.setCell(BookingPart::Gross, booking.value(fields::expense));
    part.setCell(BookingPart::Net, booking.value(fields::net));
    part.setCell(BookingPart::Vat, booking.value(fields::vat));
    part.setCell(BookingPart::VatRate, booking.vatRate());
    part.setCell(BookingPart::Euer, booking.euer());
    part.setCell(BookingPart::UsefulLife, booking.usefulLife());
    return part;
}

} // namespace

SplitBookingDialog::SplitBookingDialog(Book& book, Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_book(book)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("f_Splittbuchung"));
    setWindowTitle(QStringLiteral("Splittbuchung"));
    resize(750, 469);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // Grey window background behind the fields; the strip above is painted white.
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(39);
    strip->setAutoFillBackground(true);
    QPalette stripPal = strip->palette();
    stripPal.setColor(QPalette::Window, Qt::white);
    strip->setPalette(stripPal);
    auto* image = new QLabel(strip);
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    lbHint = new QLabel(QStringLiteral("Bitte Grunddaten eingeben und dann auf Buchung hinzufügen klicken."), strip);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    QFont hintFont = lbHint->font();
    hintFont.setBold(true);
    lbHint->setFont(hintFont);
    QPalette hintPal = lbHint->palette();
    hintPal.setColor(QPalette::WindowText, Qt::blue);
    lbHint->setPalette(hintPal);
    setFontSizeOffset(lbHint, 1);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(10, 0, 10, 0);
    stripLayout->addWidget(image);
    stripLayout->addWidget(lbHint, 1);

    edInhalt = new QLineEdit(this);
    edInhalt->setObjectName(QStringLiteral("edInhalt"));
    edSumme = new QLineEdit(this);
    edSumme->setObjectName(QStringLiteral("edSumme"));
    dtp = new DateEdit(this);
    dtp->setObjectName(QStringLiteral("dtp"));
    edBeleg = new QLineEdit(this);
    edBeleg->setObjectName(QStringLiteral("edBeleg"));
    cbSplittEmpfaenger = new QComboBox(this);
    cbSplittEmpfaenger->setObjectName(QStringLiteral("cbSplittEmpfaenger"));
    cbSplittEmpfaenger->setEditable(true);
    cbSplittEmpfaenger->setInsertPolicy(QComboBox::NoInsert);
    cbSplittEmpfaenger->setMaxVisibleItems(10);
    // Alt+H is "&Hilfe": the part is added with Alt+Z.
    bnAdd = new QPushButton(QStringLiteral("Buchnung hin&zufügen"), this);
    bnAdd->setObjectName(QStringLiteral("bnAdd"));
    // Disabled until a total is typed; recalculateSums(true) switches it on and off.
    bnAdd->setEnabled(false);
    // Not auto-default, so Enter in the fields goes to OK, the default button.
    bnAdd->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(10, 10, 10, 4);
    const auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setBuddy(buddy);
        return l;
    };
    fields->addWidget(label("&Beschreibung:", edInhalt), 0, 0);
    fields->addWidget(edInhalt, 0, 1, 1, 3);
    fields->addWidget(label("&Summe:", edSumme), 1, 0);
    fields->addWidget(edSumme, 1, 1);
    fields->addWidget(label("&Datum:", dtp), 1, 2);
    fields->addWidget(dtp, 1, 3);
    fields->addWidget(label("Be&leg-Nr:", edBeleg), 2, 0);
    fields->addWidget(edBeleg, 2, 1);
    fields->addWidget(label("&Empfänger:", cbSplittEmpfaenger), 2, 2);
    fields->addWidget(cbSplittEmpfaenger, 2, 3);
    fields->addWidget(bnAdd, 3, 3, Qt::AlignRight);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    sghc3 = makeGrid(this, 1);
    sghc3->setObjectName(QStringLiteral("sghc3"));
    sghc3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sghc3->setFocusPolicy(Qt::NoFocus);
    sghc3->setSelectionMode(QAbstractItemView::NoSelection);
    // Tall enough for exactly one 20-pixel row plus the frame, with no focus or selection so it
    // acts only as a header.
    sghc3->setFixedHeight(20 + 2 * sghc3->frameWidth());
    for (int c = 0; c < kColumns; ++c) {
        auto* item = new QTableWidgetItem(QString::fromUtf8(kTitles[c]));
        item->setBackground(QColor(0xE0, 0xE0, 0xE0));
        sghc3->setItem(0, c, item);
        sghc3->setColumnWidth(c, kWidths[c]);
    }
    // The grid starts with one empty row; hasParts and onAddPart treat an empty first row as "no
    // parts yet".
    sgSplitt = makeGrid(this, 1);
    sgSplitt->setObjectName(QStringLiteral("sgSplitt"));
    sgSplitt->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgSplitt->setSelectionMode(QAbstractItemView::SingleSelection);
    sgSplitt->setContextMenuPolicy(Qt::CustomContextMenu);
    pmSplitt = new QMenu(this);
    pmSplitt->setObjectName(QStringLiteral("pmSplitt"));
    pmSplitt->addAction(QStringLiteral("Einzelbuchung bearbeiten"), this, &SplitBookingDialog::onEditPart);
    pmSplitt->addSeparator();
    pmSplitt->addAction(QStringLiteral("Einzelbuchung löschen"), this, &SplitBookingDialog::onDeletePart);

    lbSumme = new QLabel(QStringLiteral("-"), this);
    lbSumme->setObjectName(QStringLiteral("lbSumme"));
    QFont sumFont = lbSumme->font();
    sumFont.setBold(true);
    lbSumme->setFont(sumFont);
    bnOK = new QPushButton(QStringLiteral("&OK"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    bnEsc = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnEsc->setObjectName(QStringLiteral("bnEsc"));
    bnEsc->setAutoDefault(false);
    bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
    bnHelp->setObjectName(QStringLiteral("bnHelp"));
    bnHelp->setAutoDefault(false);

    auto* gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(10, 0, 10, 0);
    gridBox->setSpacing(0);
    gridBox->addWidget(sghc3);
    gridBox->addWidget(sgSplitt, 1);
    auto* sumRow = new QHBoxLayout;
    sumRow->setContentsMargins(10, 4, 10, 4);
    sumRow->addStretch(1);
    sumRow->addWidget(lbSumme);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 4, 10, 10);
    buttons->addWidget(bnHelp);
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnEsc);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addLayout(fields);
    layout->addLayout(gridBox, 1);
    layout->addLayout(sumRow);
    layout->addLayout(buttons);

    QWidget* order[] = {edInhalt, edSumme, dtp, edBeleg, cbSplittEmpfaenger, bnAdd, sgSplitt, bnOK, bnEsc, bnHelp};
    // Each widget tabs to the next in the list.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    edInhalt->setFocus();

    // Every keystroke in the total recomputes the sums and switches Add on or off.
    connect(edSumme, &QLineEdit::textChanged, this, [this] { recalculateSums(true); });
    // Red as the total beside it: only what OK would refuse.
    connect(dtp->lineEdit(), &QLineEdit::textChanged, this, [this] {
        markInvalid(dtp->lineEdit(), !dtp->hasValidDate(), QStringLiteral("Kein gültiges Datum"));
    });
    connect(bnAdd, &QPushButton::clicked, this, &SplitBookingDialog::onAddPart);
    connect(bnOK, &QPushButton::clicked, this, &SplitBookingDialog::onOk);
    connect(bnEsc, &QPushButton::clicked, this, &QDialog::reject);
    connect(bnHelp, &QPushButton::clicked, this, &SplitBookingDialog::onHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &SplitBookingDialog::onHelp);
    connect(sgSplitt, &QTableWidget::cellDoubleClicked, this, &SplitBookingDialog::onEditPart);
    connect(sgSplitt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmSplitt->popup(sgSplitt->viewport()->mapToGlobal(pos)); });

    adjustFonts(this);
    // Defaults for a new split booking: the last booking date, the next receipt number and no
    // payee; loadBooking overwrites them when an existing booking is edited.
    dtp->setDate(m_book.lastBookingDate);
    edBeleg->setText(QString::number(bookings::nextReceiptNumber(m_book.table)));
    comboitems::setSorted(cbSplittEmpfaenger, m_book.payees);
    // The payee list is filled but none is preselected.
    cbSplittEmpfaenger->setEditText(QString());
    // The list drops down while the payee is typed.
    auto* completer = new QCompleter(cbSplittEmpfaenger->model(), cbSplittEmpfaenger);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(10);
    cbSplittEmpfaenger->setCompleter(completer);
    // Every text typed here goes into the ledger or the payee list.
    for (QWidget* field : std::initializer_list<QWidget*>{edInhalt, edSumme, edBeleg, cbSplittEmpfaenger})
        keepStorableText(field, m_prompts);
}

QString SplitBookingDialog::cell(int row, int column) const
{
    const QTableWidgetItem* item = sgSplitt->item(row, column);
    // A cell never filled has no item and reads as empty.
    return item ? item->text() : QString();
}

void SplitBookingDialog::setCell(int row, int column, const QString& text)
{
    // A new item replaces any old one; the table takes ownership.
    sgSplitt->setItem(row, column, new QTableWidgetItem(text));
}

bool SplitBookingDialog::hasParts() const
{
    // Parts exist only once the first row has a gross amount, so the empty starting row counts as
    // none.
    return sgSplitt->rowCount() > 0 && !cell(0, kGross).isEmpty();
}

void SplitBookingDialog::loadBooking(int row)
{
    const Booking booking = Booking::fromRow(m_book.table, row);
    const QDate date = dates::parse(booking.dateText());
    edInhalt->setText(booking.text());
    edSumme->setText(booking.value(fields::expense));
    edBeleg->setText(booking.receipt());
    dtp->setDate(date);
    cbSplittEmpfaenger->setEditText(booking.payee());
    // The parts stored with the booking.
    QList<BookingPart> parts = booking.parts();
    // A booking turned into a split booking is its first part: nothing of it is typed again.
    if (parts.isEmpty() && !booking.isSplit())
        parts = {partOf(booking)};
    // A split booking without stored parts leaves the grid as it is.
    if (parts.isEmpty())
        return;
    sgSplitt->clearContents();
    // The grid gets exactly one row per part, replacing the starting row.
    sgSplitt->setRowCount(int(parts.size()));
    for (int r = 0; r < parts.size(); ++r) {
        for (int c = 0; c < kColumns; ++c)
            setCell(r, c, parts[r].cells().at(c));
    }
    recalculateSums();
}

bookings::SplitInput SplitBookingDialog::splitData() const
{
    bookings::SplitInput d;
    d.beleg = edBeleg->text();
    d.datum = dtp->date();
    d.beschreibung = edInhalt->text();
    d.empfaenger = cbSplittEmpfaenger->currentText();
    d.summe = edSumme->text();
    // Every row is passed on, including an empty starting row, whose cells are empty strings.
    for (int r = 0; r < sgSplitt->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kColumns; ++c)
            cells.append(cell(r, c));
        d.parts.append(cells);
    }
    return d;
}

QString SplitBookingDialog::remaining() const
{
    long double parts = 0;
    if (hasParts()) {
        for (int r = 0; r < sgSplitt->rowCount(); ++r)
            parts += num::strToFloatDef(cell(r, kGross));
    }
    // Total minus the parts' gross amounts, rounded to two decimals: a total of 100 with one part
    // of 59,50 leaves 40,50.
    return num::formatFixed(num::roundTo2(total() - parts));
}

long double SplitBookingDialog::total() const
{
    long double value = 0;
    // A total that is not an amount counts as 0.
    return num::tryParseAmount(edSumme->text(), value) ? value : 0;
}

bool SplitBookingDialog::totalIsAmount() const
{
    long double value = 0;
    // An empty total counts as valid: OK then fills it with the sum of the parts.
    return edSumme->text().isEmpty() || num::tryParseAmount(edSumme->text(), value);
}

void SplitBookingDialog::recalculateSums(bool updateAddButton)
{
    try {
        long double sum = 0;
        // A gross cell that is not a number ends in the catch below: the error is shown and the
        // label keeps its old text.
        if (hasParts()) {
            for (int r = 0; r < sgSplitt->rowCount(); ++r)
                sum += num::strToFloat(cell(r, kGross));
        }
        // The label reads the sum and the currency, for example "100.00" plus the ledger's
        // currency text, followed by the difference once a total is typed.
        QString text = num::formatFixed(num::roundTo2(sum)) + QLatin1Char(' ') + m_book.currency;
        // A total still being typed ("1." on the way to "1.428,00") has no difference yet.
        if (!edSumme->text().isEmpty())
            text += QStringLiteral(" (Differenz: ") + (totalIsAmount() ? remaining() : QStringLiteral("–")) +
                    QLatin1Char(')');
        lbSumme->setText(text);
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
    }
    // The red mark is set even when the sum could not be computed.
    markInvalid(edSumme, !totalIsAmount(), QStringLiteral("Kein gültiger Betrag"));
    if (updateAddButton)
        bnAdd->setEnabled(!edSumme->text().isEmpty());
}

void SplitBookingDialog::fillRow(int row, const BookingDialog& part)
{
    // Columns 0 to 7 are filled in the order of kTitles, from the part dialog's fields as they
    // were accepted.
    setCell(row, 0, withoutLineBreaks(part.edBuchung->toPlainText()));
    setCell(row, 1, part.cbKat->currentText() + QLatin1Char(':') + part.cbUKat->currentText());
    setCell(row, 2, part.edBetrag->text());
    setCell(row, 3, part.lbNetto->text());
    setCell(row, 4, part.lbUSt->text());
    setCell(row, 5, part.cbMWStProz->currentText());
    setCell(row, 6, part.euerText());
    setCell(row, 7, part.cbAFA->text());
}

void SplitBookingDialog::onAddPart()
{
    // The part dialog lives only for this call; its fields are read before it is destroyed.
    BookingDialog part(m_book, m_prompts, this);
    part.setMode(BookingDialog::Mode::Part);
    part.openHelpPage = openHelpPage;
    QString caption = QStringLiteral("Neue Ausgabe buchen... (Splittbuchung)");
    // With a total typed, the caption shows what is still to be split, for example ", Rest =
    // 40,50".
    if (!edSumme->text().isEmpty())
        caption += QStringLiteral(", Rest = ") + remaining();
    part.setWindowTitle(caption);
    // A part has no date of its own: it shows the split booking's.
    part.dtp->setDate(dtp->date());
    part.edBeleg->setText(edBeleg->text());
    part.dtp->setEnabled(false);
    part.edBeleg->setEnabled(false);
    // A payee already given is fixed for the part; otherwise the part dialog's payee is taken over
    // below.
    if (!cbSplittEmpfaenger->currentText().isEmpty()) {
        part.cbEmpfaenger->setEditText(cbSplittEmpfaenger->currentText());
        part.cbEmpfaenger->setEnabled(false);
    }
    if (m_prompts.execDialog(part) != QDialog::Accepted)
        return;
    int row = 0;
    // The first row is reused while it is the only row and its Netto cell is empty; otherwise a
    // row is appended.
    if (!(sgSplitt->rowCount() == 1 && cell(0, 3).isEmpty())) {
        row = sgSplitt->rowCount();
        sgSplitt->insertRow(row);
    }
    fillRow(row, part);
    // The payee field stays enabled only when no payee was given, so the one typed in the part
    // becomes the split booking's payee.
    if (part.cbEmpfaenger->isEnabled())
        cbSplittEmpfaenger->setEditText(part.cbEmpfaenger->currentText());
    recalculateSums();
}

void SplitBookingDialog::onEditPart()
{
    // Works on the current row; nothing happens without one.
    const int r = sgSplitt->currentRow();
    if (r < 0)
        return;
    BookingDialog part(m_book, m_prompts, this);
    part.setMode(BookingDialog::Mode::Part);
    part.openHelpPage = openHelpPage;
    part.setWindowTitle(QStringLiteral("Ausgabe bearbeiten... (Splittbuchung)"));
    part.dtp->setDate(dtp->date());
    part.edBeleg->setText(edBeleg->text());
    // EÜR field and AfA are set before the category, and the category before the subcategory,
    // because onCategoryChosen fills the subcategory list that the stored subcategory is then
    // added to.
    part.chooseEuer(cell(r, 6));
    part.cbAFA->setText(cell(r, 7));
    part.dtp->setEnabled(false);
    part.edBeleg->setEnabled(false);
    part.cbEmpfaenger->setEditText(cbSplittEmpfaenger->currentText());
    part.cbEmpfaenger->setEnabled(false);
    part.edBetrag->setText(cell(r, 2));
    part.lbNetto->setText(cell(r, 3));
    part.lbUSt->setText(cell(r, 4));
    part.cbMWStProz->setEditText(cell(r, 5));
    const QString kategorie = cell(r, 1);
    part.cbKat->setEditText(kategorie.section(QLatin1Char(':'), 0, 0));
    part.onCategoryChosen();
    const qsizetype colon = kategorie.indexOf(QLatin1Char(':'));
    // Everything after the first colon is the subcategory, so "A:B:C" gives "B:C".
    const QString sub = colon < 0 ? QString() : kategorie.mid(colon + 1);
    if (!sub.isEmpty()) {
        comboitems::addSorted(part.cbUKat, sub);
        part.cbUKat->setEditText(sub);
    }
    // Carriage returns are dropped so the text edit does not show them as extra breaks.
    part.edBuchung->setPlainText(QString(cell(r, 0)).remove(QLatin1Char('\r')));
    if (m_prompts.execDialog(part) != QDialog::Accepted)
        return;
    fillRow(r, part);
    recalculateSums();
}

void SplitBookingDialog::onDeletePart()
{
    // The last row is emptied rather than removed, leaving the one starting row the grid always
    // keeps.
    if (sgSplitt->rowCount() <= 1) {
        sgSplitt->clearContents();
        sgSplitt->setRowCount(1);
    } else if (sgSplitt->currentRow() >= 0) {
        sgSplitt->removeRow(sgSplitt->currentRow());
    }
    recalculateSums();
}

void SplitBookingDialog::onOk()
{
    if (!dtp->hasValidDate()) {
        m_prompts.message(this, QStringLiteral("Bitte geben Sie ein gültiges Datum ein."));
        return;
    }
    if (edInhalt->text().isEmpty()) {
        m_prompts.message(this, QStringLiteral("Bitte geben Sie eine zusammenfassende Beschreibung an."));
        return;
    }
    if (cbSplittEmpfaenger->currentText().isEmpty()) {
        m_prompts.message(this, QStringLiteral("Bitte geben Sie einen Empfänger an."));
        return;
    }
    // A split booking needs at least two rows in the grid.
    if (sgSplitt->rowCount() < 2) {
        m_prompts.message(this, QStringLiteral("Bitte geben Sie mehrere Einzelbuchungen an."));
        return;
    }
    // Sums in ten-thousandths, so that 59,50 + 40,50 is exactly 100.
    qint64 sum = 0;
    for (int r = 0; r < sgSplitt->rowCount(); ++r) {
        long double gross = 0;
        // A gross amount that is not a number keeps the dialog open without a message.
        if (!num::tryStrToFloat(cell(r, kGross), gross))
            return;
        // Amounts are counted in ten-thousandths as integers: 59,50 gives 595000 and 40,50 gives
        // 405000, together 1000000, which is exactly 100.
        sum += num::roundHalfEven(gross * 10000);
    }
    // Parts that add up to zero keep the dialog open without a message.
    if (sum == 0)
        return;
    if (!edSumme->text().isEmpty()) {
        if (!totalIsAmount()) {
            m_prompts.message(this, bookings::kBadAmountMessage);
            return;
        }
        // The total is compared in the same ten-thousandths, so 100 matches a sum of 1000000
        // exactly.
        if (num::roundHalfEven(total() * 10000) != sum) {
            m_prompts.message(this, QStringLiteral(
                                        "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!"));
            return;
        }
    } else {
        // An empty total is filled with the parts' sum: 1000000 / 10000 gives 100.
        edSumme->setText(num::formatGeneral(static_cast<long double>(sum) / 10000));
    }
    accept();
}

void SplitBookingDialog::onHelp()
{
    // Without a help handler the button and F1 do nothing.
    if (openHelpPage)
        openHelpPage(QStringLiteral("Splittbuchungen.htm"));
}

void SplitBookingDialog::fitColumns()
{
    int fixed = 0;
    // Every column except 1 and 2 keeps its width; at a viewport of 730 the fixed columns take
    // 560, leaving 170, so columns 1 and 2 get 170/2 - 6 = 79 each.
    for (int c = 0; c < kColumns; ++c) {
        if (c != 1 && c != 2)
            fixed += sghc3->columnWidth(c);
    }
    const int free = sgSplitt->viewport()->width() - fixed;
    sghc3->setColumnWidth(1, free / 2 - 6);
    sghc3->setColumnWidth(2, free / 2 - 6);
    // The parts grid copies the header grid's widths so the columns line up.
    for (int c = 0; c < kColumns; ++c)
        sgSplitt->setColumnWidth(c, sghc3->columnWidth(c));
}

void SplitBookingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Recomputed when shown, so a booking loaded before showing gets its total, difference and Add
    // state.
    recalculateSums(true);
    fitColumns();
}

void SplitBookingDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Each resize shares the new width between columns 1 and 2 again.
    fitColumns();
}
