// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/BookingDialog.h"

#include "core/base/GermanCollation.h"
#include "core/model/Booking.h"
#include "gui/kit/SortedCombo.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/TemplatePicker.h"
#include "core/model/Categories.h"
#include "core/model/EuerFields.h"
#include "core/model/IncomePositions.h"
#include "core/model/LedgerFile.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/TextCleaning.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/storage/TextFiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// EÜR field items: grey when selected, white otherwise, text at the top-left corner.
class EuerItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        painter->fillRect(option.rect, selected ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white));
        painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
        // The combo's own font; a style sheet would otherwise bring its own.
        if (const auto* combo = qobject_cast<const QWidget*>(parent()))
            painter->setFont(combo->font());
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 14};
    }
};

// Combo lists as a plain scrolling list under the field, whatever the application style does.
class PlainComboListStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QString mainPart(const QString& kategorie)
{
    return kategorie.section(QLatin1Char(':'), 0, 0);
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

const QString kNewTitle = QStringLiteral("Neue Ausgabe");
const QString kEditTitle = QStringLiteral("Ausgabe bearbeiten");
const QString kNewIncomeTitle = QStringLiteral("Neue Einnahme");
const QString kEditIncomeTitle = QStringLiteral("Einnahme bearbeiten");
// New income stands out from a new expense (red) at a glance.
const QColor kIncomeColour(0x00, 0x64, 0x00);
const QString kCaption = QStringLiteral("Beleg buchen");
const QString kDateMessage = QStringLiteral("Bitte geben Sie ein gültiges Datum ein.");
const QString kAmountTip = QStringLiteral("Kein gültiger Betrag");
const QString kRateTip = QStringLiteral("Kein gültiger Steuersatz");
const QString kNoNumber = QStringLiteral("–");

} // namespace

BookingDialog::BookingDialog(Book& book, Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_book(book)
    , m_prompts(prompts)
{
    env.now = QDateTime::currentDateTime();
    buildForm();
    fillLists();
    adjustFonts(this);
    // The list of field texts is wider than the field; its texts stay readable in full.
    cbEUR->view()->setFont(cbEUR->font());
    cbEUR->view()->setMinimumWidth(cbEUR->view()->sizeHintForColumn(0) + 24);
    dtp->setDate(m_book.lastBookingDate);
    setMode(Mode::NewExpense);
}

BookingDialog::~BookingDialog() = default;

void BookingDialog::buildForm()
{
    setObjectName(QStringLiteral("f_Beleg"));
    setFixedSize(636, 415);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnTop"));
    top->setFixedHeight(47);
    top->setAutoFillBackground(true);
    QPalette topPal = top->palette();
    topPal.setColor(QPalette::Window, QColor(0xA7, 0xA7, 0xA7));
    top->setPalette(topPal);
    lbType = new QLabel(QStringLiteral("Buchung"), top);
    lbType->setObjectName(QStringLiteral("lbType"));
    QFont titleFont = lbType->font();
    titleFont.setBold(true);
    lbType->setFont(titleFont);
    setFontSizeOffset(lbType, 4);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(16, 0, 16, 0);
    topLayout->addWidget(lbType);

    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    dtp = new DateEdit(this);
    named(dtp, "dtp");
    cbKat = new QComboBox(this);
    named(cbKat, "cbKat");
    cbUKat = new QComboBox(this);
    named(cbUKat, "cbUKat");
    for (QComboBox* c : {cbKat, cbUKat}) {
        c->setEditable(true);
        c->setMaxVisibleItems(20);
    }
    bnVorlage = new QPushButton(QStringLiteral("..."), this);
    named(bnVorlage, "bnVorlage");
    bnVorlage->setToolTip(QStringLiteral("Aus bisherigen Buchungen übernehmen"));
    bnVorlage->setFixedWidth(28);
    edBuchung = new QPlainTextEdit(this);
    named(edBuchung, "edBuchung");
    edBuchung->setFixedHeight(65);
    edBuchung->setTabChangesFocus(true);
    cbEmpfaenger = new QComboBox(this);
    named(cbEmpfaenger, "cbEmpfaenger");
    cbEmpfaenger->setEditable(true);
    cbEmpfaenger->setMaxVisibleItems(10);
    for (QComboBox* c : {cbKat, cbUKat, cbEmpfaenger}) {
        // Typed text stays as typed; the lists are for picking.
        c->setCompleter(nullptr);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    edBetrag = new QLineEdit(this);
    named(edBetrag, "edBetrag");
    cbMWStProz = new QComboBox(this);
    named(cbMWStProz, "cbMWStProz");
    cbMWStProz->setEditable(true);
    cbMWStProz->setCompleter(nullptr);
    cbMWStProz->setInsertPolicy(QComboBox::NoInsert);
    cbMWStProz->setMaxVisibleItems(10);
    // In the order of the numbers: read as text, 6 and 7 came after 19.
    cbMWStProz->addItems({"0", "6", "7", "10", "11", "15", "16", "19"});
    cbMWStProz->setCurrentIndex(-1);
    cbMWStProz->setEditText(QString());
    edBeleg = new QLineEdit(this);
    named(edBeleg, "edBeleg");
    cbEUR = new QComboBox(this);
    named(cbEUR, "cbEUR");
    cbEUR->setMaxVisibleItems(10);
    // A plain scrolling list of ten rows: some styles open a list of every item around the
    // current one instead. (A style sheet would do it too, but would draw the field flat and
    // grey, as if it were disabled.)
    auto* listStyle = new PlainComboListStyle;
    listStyle->setParent(cbEUR);
    cbEUR->setStyle(listStyle);
    // White like the fields beside it: it is chosen from, not typed into, but it is no button.
    QPalette euerPal = cbEUR->palette();
    euerPal.setColor(QPalette::Button, euerPal.color(QPalette::Base));
    euerPal.setColor(QPalette::ButtonText, euerPal.color(QPalette::Text));
    cbEUR->setPalette(euerPal);
    cbEUR->setItemDelegate(new EuerItemDelegate(cbEUR));
    lbHelpEUR = new QLabel(QStringLiteral(" ? "), this);
    named(lbHelpEUR, "lbHelpEUR");
    QFont linkFont = lbHelpEUR->font();
    linkFont.setBold(true);
    lbHelpEUR->setFont(linkFont);
    setFontSizeOffset(lbHelpEUR, 2);
    lbHelpEUR->setCursor(Qt::PointingHandCursor);
    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    named(bnOK, "bnOK");
    bnOK->setDefault(true);
    bnOK->setEnabled(false);
    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    named(bnESC, "bnESC");
    bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
    named(bnHelp, "bnHelp");
    bnAtt = new QPushButton(QStringLiteral("Anlagen..."), this);
    named(bnAtt, "bnAtt");
    cbAFA = new QLineEdit(this);
    named(cbAFA, "cbAFA");
    lbNetto = new QLabel(QStringLiteral("0,00"), this);
    named(lbNetto, "lbNetto");
    lbUSt = new QLabel(QStringLiteral("0,00"), this);
    named(lbUSt, "lbUSt");
    lbID = new QLabel(this);
    named(lbID, "lbID");
    lbID->hide();
    for (QPushButton* b : {bnESC, bnHelp, bnAtt, bnVorlage})
        b->setAutoDefault(false);

    lbBetrag = labelFor(QStringLiteral("&Betrag (Brutto):"), edBetrag, this);
    lbBetrag->setObjectName(QStringLiteral("lbBetrag"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(labelFor(QStringLiteral("&Datum:"), dtp, this), 0, 0);
    grid->addWidget(dtp, 0, 1);
    grid->addWidget(labelFor(QStringLiteral("Be&leg-Nr:"), edBeleg, this), 0, 3);
    grid->addWidget(edBeleg, 0, 4);
    grid->addWidget(labelFor(QStringLiteral("&Kategorie:"), cbKat, this), 1, 0);
    grid->addWidget(cbKat, 1, 1);
    grid->addWidget(labelFor(QStringLiteral("&Unterkategorie:"), cbUKat, this), 1, 3);
    auto* subRow = new QHBoxLayout;
    subRow->addWidget(cbUKat, 1);
    subRow->addWidget(bnVorlage);
    grid->addLayout(subRow, 1, 4);
    auto* textLabel = labelFor(QStringLiteral("Buchungste&xt:"), edBuchung, this);
    grid->addWidget(textLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(edBuchung, 2, 1, 1, 4);
    payeeLabel = labelFor(QStringLiteral("&Empfänger:"), cbEmpfaenger, this);
    grid->addWidget(payeeLabel, 3, 0);
    grid->addWidget(cbEmpfaenger, 3, 1);
    usefulLifeLabel = labelFor(QStringLiteral("&AFA-Dauer (Anzahl):"), cbAFA, this);
    grid->addWidget(usefulLifeLabel, 3, 3);
    grid->addWidget(cbAFA, 3, 4);
    // Hidden for income, the row keeps its place: the fields do not shift between the modes.
    for (QWidget* w : {static_cast<QWidget*>(usefulLifeLabel), static_cast<QWidget*>(cbAFA)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    grid->addWidget(lbBetrag, 4, 0);
    grid->addWidget(edBetrag, 4, 1);
    grid->addWidget(labelFor(QStringLiteral("&MWSt in %:"), cbMWStProz, this), 4, 3);
    grid->addWidget(cbMWStProz, 4, 4);
    grid->addWidget(new QLabel(QStringLiteral("Netto:"), this), 5, 0);
    grid->addWidget(lbNetto, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("MWSt:"), this), 5, 3);
    grid->addWidget(lbUSt, 5, 4);
    // The field texts are long ("Kraftfahrkosten für Wege zwischen Wohnung und Betriebsstätte"):
    // the field takes the whole width, so that the chosen one is read in full.
    // Alt+E is the payee's (the customer's for income).
    grid->addWidget(labelFor(QStringLiteral("EÜR-Be&zugsfeld:"), cbEUR, this), 6, 0);
    auto* euerRow = new QHBoxLayout;
    euerRow->addWidget(cbEUR, 1);
    euerRow->addWidget(lbHelpEUR);
    grid->addLayout(euerRow, 6, 1, 1, 4);
    // Both field columns equally wide.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(1, 190);
    grid->setColumnMinimumWidth(4, 190);
    grid->setColumnMinimumWidth(2, 16);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bnAtt);
    buttons->addStretch(1);
    buttons->addWidget(bnHelp);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnESC);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addLayout(grid);
    body->addStretch(1);
    body->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(top);
    outer->addLayout(body, 1);

    // The fields as they stand, row by row, left to right; the buttons last.
    QWidget* order[] = {dtp,      edBeleg,    cbKat, cbUKat, bnVorlage, edBuchung, cbEmpfaenger, cbAFA,
                        edBetrag, cbMWStProz, cbEUR, bnAtt,  bnHelp,    bnOK,      bnESC};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(bnOK, &QPushButton::clicked, this, &BookingDialog::onOk);
    connect(bnESC, &QPushButton::clicked, this, &QDialog::reject);
    connect(bnHelp, &QPushButton::clicked, this, &BookingDialog::onHelp);
    // F1 asks for help on what has the focus: on the EÜR field, the page of the chosen field.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] {
        if (focusWidget() == cbEUR && cbEUR->currentIndex() >= 0)
            onEuerHelp();
        else
            onHelp();
    });
    connect(bnVorlage, &QPushButton::clicked, this, &BookingDialog::onTemplate);
    connect(bnAtt, &QPushButton::clicked, this, &BookingDialog::onAttachments);
    connect(edBetrag, &QLineEdit::textChanged, this, &BookingDialog::updateNetAndVat);
    connect(cbMWStProz, &QComboBox::editTextChanged, this, &BookingDialog::updateNetAndVat);
    connect(edBuchung, &QPlainTextEdit::textChanged, this, &BookingDialog::updateOkButton);
    connect(edBetrag, &QLineEdit::textChanged, this, &BookingDialog::updateOkButton);
    for (QComboBox* c : {cbKat, cbUKat, cbEmpfaenger, cbMWStProz})
        connect(c, &QComboBox::editTextChanged, this, &BookingDialog::updateOkButton);
    connect(cbEUR, &QComboBox::currentIndexChanged, this, &BookingDialog::updateOkButton);
    // The subcategories follow every change of the main category: an item chosen with the mouse
    // or the keys, or a name typed.
    connect(cbKat, &QComboBox::editTextChanged, this, &BookingDialog::onCategoryChosen);
    connect(cbAFA, &QLineEdit::textChanged, this, &BookingDialog::updateOkButton);
    // Only what the user does proposes an EÜR field: a booking opened for editing keeps its own.
    for (QComboBox* c : {cbKat, cbUKat}) {
        connect(c, &QComboBox::activated, this, &BookingDialog::proposeEuer);
        connect(c->lineEdit(), &QLineEdit::textEdited, this, &BookingDialog::proposeEuer);
    }
    connect(cbEUR, &QComboBox::activated, this, [this] { m_euerProposed = false; });
    // Every text typed here goes into the ledger or the payee list.
    for (QWidget* field : std::initializer_list<QWidget*>{cbKat, cbUKat, edBuchung, cbEmpfaenger, edBetrag,
                                                          cbMWStProz, edBeleg, cbAFA})
        keepStorableText(field, m_prompts);

    for (QComboBox* c : {cbKat, cbUKat, cbEmpfaenger}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    edBuchung->installEventFilter(this);
    lbHelpEUR->installEventFilter(this);
}

void BookingDialog::fillEuerItems(bool income)
{
    cbEUR->clear();
    m_extraEuerItem = false;
    m_euerProposed = false;
    m_euerItemsForIncome = income;
    if (income) {
        // The income positions in the order of the form; they have no help page of their own.
        cbEUR->addItems(income::choosableNames());
        cbEUR->setCurrentIndex(-1);
        return;
    }
    // EÜR fields: the text from the fourth character on, sorted, with the field number attached.
    struct Item
    {
        QString text;
        int number;
    };
    std::vector<Item> items;
    for (const QString& entry : euer::fieldTexts()) {
        bool ok = false;
        const int number = entry.left(2).toInt(&ok);
        items.push_back({entry.mid(3, 500), ok ? number : 1});
    }
    QStringList texts;
    for (const Item& i : items)
        texts.append(i.text);
    comboitems::sortList(texts);
    for (const QString& t : std::as_const(texts)) {
        const auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.text == t; });
        cbEUR->addItem(t, it->number);
    }
    cbEUR->setCurrentIndex(-1);
}

void BookingDialog::fillLists()
{
    fillEuerItems(false);

    comboitems::setSorted(cbEmpfaenger, m_book.payees);
    cbEmpfaenger->setEditText(QString());

    categories::cleanCategories(m_book.categories);
    QStringList mains;
    QSet<QString> seen;
    const auto addMain = [&](const QString& kategorie) {
        const QString main = mainPart(kategorie);
        if (main.isEmpty())
            return;
        const QString key = collation::caseKey(main);
        if (!seen.contains(key)) {
            seen.insert(key);
            mains.append(main);
        }
    };
    for (const QString& entry : m_book.categories.entries())
        addMain(entry);
    const TableFile& t = m_book.table;
    ledger::scanIds(t, m_book.lastId, {});
    const TableFile::FieldRef katField = t.fieldRef(fields::category);
    for (int row = 0; row < t.rowCount(); ++row) {
        // A split booking's "Splittbuchung" is no category: offered here, it would turn an
        // ordinary booking into a split booking without parts.
        const QByteArrayView kat = t.valueView(katField, row);
        if (!kat.isEmpty() && kat != QByteArrayView(ledger::kSplitCategoryText))
            addMain(QString::fromUtf8(kat));
    }
    comboitems::setSorted(cbKat, mains);
    cbKat->setEditText(QString());
}

void BookingDialog::setMode(Mode mode)
{
    m_mode = mode;
    if (isIncome() != m_euerItemsForIncome)
        fillEuerItems(isIncome());
    QPalette pal = lbType->palette();
    switch (mode) {
    case Mode::NewIncome:
        setWindowTitle(kCaption);
        lbType->setText(kNewIncomeTitle);
        pal.setColor(QPalette::WindowText, kIncomeColour);
        break;
    case Mode::EditIncome:
        setWindowTitle(kCaption);
        lbType->setText(kEditIncomeTitle);
        pal.setColor(QPalette::WindowText, Qt::black);
        break;
    case Mode::NewExpense:
        setWindowTitle(kCaption);
        lbType->setText(kNewTitle);
        pal.setColor(QPalette::WindowText, Qt::red);
        break;
    case Mode::EditExpense:
        setWindowTitle(kCaption);
        lbType->setText(kEditTitle);
        pal.setColor(QPalette::WindowText, Qt::black);
        break;
    case Mode::Part:
        lbType->setText(QStringLiteral("Buchung"));
        pal.setColor(QPalette::WindowText, Qt::black);
        bnAtt->hide();
        break;
    }
    lbType->setPalette(pal);
    // Income comes from a customer and is not depreciated. Alt+E stays with the field.
    payeeLabel->setText(isIncome() ? QStringLiteral("Kund&e:") : QStringLiteral("&Empfänger:"));
    usefulLifeLabel->setVisible(!isIncome());
    cbAFA->setVisible(!isIncome());
    applySmallBusiness();
}

void BookingDialog::setSmallBusiness(bool smallBusiness)
{
    m_smallBusiness = smallBusiness;
    applySmallBusiness();
}

void BookingDialog::applySmallBusiness()
{
    const bool fixed = m_smallBusiness && isIncome();
    cbMWStProz->setEnabled(!fixed);
    if (fixed && cbMWStProz->currentText() != QStringLiteral("0"))
        cbMWStProz->setEditText(QStringLiteral("0"));
}

void BookingDialog::loadBooking(int row)
{
    const Booking booking = Booking::fromRow(m_book.table, row);
    const QDate date = dates::parse(booking.dateText());
    const bool income = booking.has(fields::income);
    setMode(income ? Mode::EditIncome : Mode::EditExpense);
    m_editRow = row;
    dtp->setDate(date);
    edBuchung->setPlainText(booking.text());
    const QString kategorie = booking.category();
    if (kategorie.contains(QLatin1Char(':')))
        setCategory(mainPart(kategorie), kategorie.section(QLatin1Char(':'), 1, 1));
    else
        setCategory(kategorie, QString());
    edBetrag->setText(booking.value(income ? fields::income : fields::expense));
    cbEmpfaenger->setEditText(booking.payee());
    cbMWStProz->setEditText(booking.vatRate());
    // A small business books no VAT: its income shows the rate it will be stored with.
    applySmallBusiness();
    chooseEuer(booking.euer());
    cbAFA->setText(booking.usefulLife());
    // After amount and rate, so the stored figures are shown as they are.
    lbUSt->setText(booking.value(fields::vat));
    lbNetto->setText(booking.value(fields::net));
    edBeleg->setText(booking.receipt());
    lbID->setText(booking.id());
    m_attachments = booking.value(fields::attachments);
    // Alt+A is the useful life's; the amount keeps its Alt+B.
    if (!income)
        lbBetrag->setText(QStringLiteral("Ausgabe (&Brutto)"));
}

void BookingDialog::setCategory(const QString& main, const QString& sub)
{
    cbKat->setEditText(main);
    cbUKat->setEditText(sub);
    onCategoryChosen();
}

void BookingDialog::chooseEuer(const QString& text)
{
    m_euerProposed = false;
    if (text.isEmpty()) {
        cbEUR->setCurrentIndex(-1);
        return;
    }
    const int index = cbEUR->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        cbEUR->setCurrentIndex(index);
        return;
    }
    // Dropping it would lose the booking's line in the report: it stays, as an item of its own.
    // An older field name keeps the help page of the field it is counted on.
    const int current = cbEUR->findText(euer::applyOlderNames(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QVariant number = current >= 0 ? cbEUR->itemData(current) : QVariant();
    if (m_extraEuerItem) {
        cbEUR->setItemText(0, text);
        cbEUR->setItemData(0, number);
    } else {
        cbEUR->insertItem(0, text, number);
        m_extraEuerItem = true;
    }
    cbEUR->setCurrentIndex(0);
}

QString BookingDialog::euerText() const
{
    return cbEUR->currentIndex() < 0 ? QString() : cbEUR->currentText();
}

bookings::BookingInput BookingDialog::billData() const
{
    bookings::BookingInput d;
    d.beleg = edBeleg->text();
    d.datum = dtp->date();
    d.buchungstext = edBuchung->toPlainText();
    d.empfaenger = cbEmpfaenger->currentText();
    d.euer = euerText();
    d.afa = isIncome() ? QString() : cbAFA->text();
    d.income = isIncome();
    d.betrag = edBetrag->text();
    d.rate = cbMWStProz->currentText();
    d.netto = lbNetto->text();
    d.mwst = lbUSt->text();
    d.kategorie = cbKat->currentText();
    d.unterkategorie = cbUKat->currentText();
    d.bildliste = m_attachments;
    d.id = lbID->text();
    return d;
}

void BookingDialog::onOk()
{
    // A date still half typed or impossible is refused; everything typed stays for correcting.
    // A part booking has no date of its own.
    if (m_mode != Mode::Part && !dtp->hasValidDate()) {
        m_prompts.message(this, kDateMessage);
        return;
    }
    // A typo in the amount or the rate must not cost the user everything typed: report it and
    // stay open.
    long double amount = 0;
    if (!num::tryParseAmount(edBetrag->text(), amount)) {
        m_prompts.message(this, bookings::kBadAmountMessage);
        return;
    }
    try {
        bookings::netAndVat(edBetrag->text(), cbMWStProz->currentText());
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
        return;
    }
    // Thousands points are for typing; the amount goes on without them.
    const QString plain = num::plainAmountText(edBetrag->text());
    if (plain != edBetrag->text())
        edBetrag->setText(plain);
    if (m_mode == Mode::Part) {
        accept();
        return;
    }
    if (!receiptNumberConfirmed())
        return;
    const bookings::BookingInput data = billData();
    try {
        const bool newBooking = m_mode == Mode::NewExpense || m_mode == Mode::NewIncome;
        m_gridRow = store ? store(data, newBooking ? -1 : m_editRow) : -1;
    } catch (const bookings::NotStoredError& e) {
        // Nothing changed: the dialog stays open with everything typed, to try again or cancel.
        m_prompts.error(this, e.text());
        return;
    } catch (const ZwError& e) {
        // The booking is stored; only the payee list could not be written.
        m_prompts.error(this, e.text());
    }
    accept();
}

bool BookingDialog::receiptNumberConfirmed()
{
    // A number used twice is most often a slip: two papers filed under one number, or one paper
    // booked twice.
    const int other = bookings::rowWithReceipt(m_book.table, edBeleg->text(), m_editRow);
    if (other < 0)
        return true;
    const QString question = QStringLiteral("Die Beleg-Nr %1 hat schon die Buchung\n\n%2\n\nTrotzdem speichern?")
                                 .arg(edBeleg->text().trimmed(), bookings::bookingSummary(m_book, other));
    if (m_prompts.ask(this, QStringLiteral("Beleg-Nr schon vergeben"), question))
        return true;
    edBeleg->setFocus();
    // Once what the closing box left to do is done: it would take the selection away again.
    QTimer::singleShot(0, edBeleg, &QLineEdit::selectAll);
    return false;
}

void BookingDialog::onAttachments()
{
    if (!editAttachments)
        return;
    // Kept in this dialog's copy until the booking itself is stored.
    const std::optional<QString> list = editAttachments(this, edBeleg->text(), dates::format(dtp->date()), m_attachments);
    if (list)
        m_attachments = *list;
}

void BookingDialog::onTemplate()
{
    TemplatePicker picker(m_book.table, this);
    picker.openHelpPage = openHelpPage;
    picker.setSearchMode(isIncome() ? QStringLiteral("Einnahmen") : QStringLiteral("Ausgaben"));
    if (m_prompts.execDialog(picker) != QDialog::Accepted)
        return;
    applyTemplate(picker.selectedLine());
}

void BookingDialog::applyTemplate(const QString& line)
{
    const QStringList f = line.split(QChar(0x01));
    const auto field = [&](int n) { return f.value(n - 1); };
    edBuchung->setPlainText(field(1));
    if (!field(2).isEmpty()) {
        cbKat->setEditText(mainPart(field(2)));
        cbUKat->setEditText(field(2).section(QLatin1Char(':'), 1));
    }
    cbEmpfaenger->setEditText(field(3));
    edBetrag->setText(field(4));
    cbMWStProz->setEditText(field(5));
    if (!field(6).isEmpty())
        chooseEuer(field(6));
    applySmallBusiness();
    updateNetAndVat();
}

void BookingDialog::onHelp()
{
    if (openHelpPage)
        openHelpPage(QStringLiteral("Buchungsdialog.htm"));
}

void BookingDialog::onEuerHelp()
{
    if (cbEUR->currentIndex() < 0 || !openHelpPage)
        return;
    // A text from outside the list has no field of its own: the page from its start.
    const QVariant number = cbEUR->currentData();
    openHelpPage(number.isValid() ? QStringLiteral("EURTexte.htm#") + twoDigits(number.toInt())
                                  : QStringLiteral("EURTexte.htm"));
}

const BookingDialog::CategoryHistory& BookingDialog::history()
{
    // Gathered once, so that following each typed letter costs no pass over a large ledger.
    if (m_history)
        return *m_history;
    m_history.emplace();
    CategoryHistory& h = *m_history;
    const TableFile& t = m_book.table;
    const TableFile::FieldRef fields[2] = {t.fieldRef(fields::category), t.fieldRef(fields::euer)};
    const TableFile::FieldRef partsField = t.fieldRef(fields::parts);
    // Many bookings share few categories: each text is converted once.
    QHash<QByteArray, QString> mainOf;
    const auto remember = [&](QByteArrayView kat, QByteArrayView euer) {
        if (kat.isEmpty() || euer.isEmpty())
            return;
        const QString text = QString::fromUtf8(kat);
        const QString field = QString::fromUtf8(euer);
        h.euerByCategory.insert(text, field);
        h.euerByMain.insert(mainPart(text), field);
    };
    for (int row = 0; row < t.rowCount(); ++row) {
        QByteArrayView v[2];
        t.lineValueViews(t.rows.at(row), fields, 2, v);
        const QByteArrayView kat = v[0];
        if (kat == QByteArrayView(ledger::kSplitCategoryText)) {
            // Each part has a category and an EÜR field of its own.
            for (const BookingPart& part : BookingPart::listFromText(QString::fromUtf8(t.valueView(partsField, row))))
                remember(part.cell(BookingPart::Category).toUtf8(), part.cell(BookingPart::Euer).toUtf8());
            continue;
        }
        remember(kat, v[1]);
        const qsizetype colon = kat.indexOf(':');
        if (colon < 0)
            continue;
        QByteArrayView sub = kat.sliced(colon + 1);
        const qsizetype second = sub.indexOf(':');
        if (second >= 0)
            sub = sub.first(second);
        const QByteArray main = kat.first(colon).toByteArray();
        auto it = mainOf.find(main);
        if (it == mainOf.end())
            it = mainOf.insert(main, QString::fromUtf8(main));
        h.subs[*it].append(QString::fromUtf8(sub));
    }
    return h;
}

void BookingDialog::onCategoryChosen()
{
    const CategoryHistory& h = history();
    const QString keep = cbUKat->currentText();
    const QString main = cbKat->currentText();
    QStringList subs;
    QSet<QString> seen;
    const auto addSub = [&](const QString& sub) {
        const QString key = collation::caseKey(sub);
        if (!seen.contains(key)) {
            seen.insert(key);
            subs.append(sub);
        }
    };
    for (const QString& sub : h.subs.value(main))
        addSub(sub);
    for (const QString& entry : m_book.categories.entries()) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon >= 0 && QStringView(entry).left(colon) == main)
            addSub(entry.section(QLatin1Char(':'), 1, 1));
    }
    cbUKat->clear();
    comboitems::setSorted(cbUKat, subs);
    cbUKat->setEditText(keep);
}

void BookingDialog::onSubcategoryLeft()
{
    const QString text = cbUKat->currentText();
    if (!text.isEmpty())
        comboitems::addSorted(cbUKat, text);
}

void BookingDialog::proposeEuer()
{
    if (cbEUR->currentIndex() >= 0 && !m_euerProposed)
        return;
    const CategoryHistory& h = history();
    const QString main = cbKat->currentText();
    const QString sub = cbUKat->currentText();
    QString used;
    if (!sub.isEmpty())
        used = h.euerByCategory.value(main + QLatin1Char(':') + sub);
    if (used.isEmpty())
        used = h.euerByMain.value(main);
    // A small business books its income on a position of its own, not on the taxable or tax-free
    // one the category may have been used with before.
    if (isIncome() && m_smallBusiness) {
        const std::optional<income::Position> position = income::positionOf(used);
        if (position == income::Position::Taxable || position == income::Position::TaxFree)
            used = income::name(income::Position::SmallBusiness);
    }
    // Only a field of the list: an older name is proposed as the field it counts on today.
    const int index = used.isEmpty() ? -1
                                     : cbEUR->findText(euer::applyOlderNames(used),
                                                       Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && cbEUR->currentIndex() < 0)
        return;
    cbEUR->setCurrentIndex(index);
    m_euerProposed = index >= 0;
}

void BookingDialog::onBookingTextTyped()
{
    const QString text = edBuchung->toPlainText();
    if (text.size() <= 2)
        return;
    if (!m_completer)
        m_completer = std::make_unique<bookings::BookingTextCompleter>(m_book.table);
    const QString match = m_completer->complete(text);
    if (match.isNull())
        return;
    const int caret = std::min(int(edBuchung->textCursor().position()), int(match.size()));
    edBuchung->setPlainText(match);
    QTextCursor cursor = edBuchung->textCursor();
    cursor.setPosition(int(match.size()));
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    edBuchung->setTextCursor(cursor);
}

void BookingDialog::updateNetAndVat()
{
    // A text that is not a number yet is a normal step of typing ("1." on the way to
    // "1.428,00"): the fields are marked, and only OK insists.
    const QString amount = edBetrag->text();
    const QString rate = cbMWStProz->currentText();
    long double g = 0;
    qint64 r = 0;
    const bool amountOk = amount.isEmpty() || num::tryParseAmount(amount, g);
    const bool rateOk = rate.isEmpty() || num::tryStrToInt(rate, r);
    markInvalid(edBetrag, !amountOk, kAmountTip);
    markInvalid(cbMWStProz->lineEdit(), !rateOk, kRateTip);
    if (!amount.isEmpty() && (!amountOk || !rateOk)) {
        lbUSt->setText(kNoNumber);
        lbNetto->setText(kNoNumber);
        return;
    }
    const bookings::NetVat nv = bookings::netAndVat(amount, rate);
    lbUSt->setText(nv.mwst);
    lbNetto->setText(nv.netto);
}

void BookingDialog::updateOkButton()
{
    bnOK->setEnabled(!edBuchung->toPlainText().isEmpty() && !edBetrag->text().isEmpty());
}

bool BookingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edBuchung) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter confirms the dialog instead of starting a new line.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (bnOK->isEnabled())
                    bnOK->click();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete)
                onBookingTextTyped();
        }
        return false;
    }
    if (watched == lbHelpEUR) {
        if (event->type() == QEvent::MouseButtonRelease)
            onEuerHelp();
        return false;
    }
    for (QComboBox* c : {cbKat, cbUKat, cbEmpfaenger}) {
        if (watched != c && watched != c->lineEdit())
            continue;
        if (event->type() == QEvent::KeyPress && c->currentText().isEmpty()) {
            // The first letter of a name is a capital. Ctrl+V and the like are no letters.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!command && typed.size() == 1 && typed[0] >= QLatin1Char('a') && typed[0] <= QLatin1Char('z')) {
                c->lineEdit()->insert(typed.toUpper());
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && watched == c && c == cbUKat) {
            onSubcategoryLeft();
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}
