// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/VatReturnDialog.h"

#include "core/base/Errors.h"
#include "core/model/Periods.h"
#include "print/VatReturnLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// The table is held by reference. The print handler is moved in and may be empty. The constructor
// ends by computing the figures once for the given year and period.
VatReturnDialog::VatReturnDialog(const TableFile& table, int year, int periodIndex, bool smallBusiness,
                                 const QDateTime& now, PrintHandler print, QWidget* parent)
    : QDialog(parent)
    , m_table(table)
    , m_smallBusiness(smallBusiness)
    , m_now(now)
    , m_print(std::move(print))
{
    setObjectName(QStringLiteral("Tf_Umsatzsteuer"));
    setWindowTitle(QStringLiteral("Umsatzsteuer"));
    resize(600, 400);

    auto* top = new QLabel(QStringLiteral("Umsatzsteuer-Voranmeldung nach vereinnahmten Entgelten: "
                                          "Bitte wählen Sie ein Jahr und einen Monat oder ein Quartal."),
                           this);
    top->setWordWrap(true);
    top->setStyleSheet(QStringLiteral("QLabel { color: navy; background: white; padding: 6px; }"));

    dtJahr = new QSpinBox(this);
    dtJahr->setObjectName(QStringLiteral("dtJahr"));
    dtJahr->setRange(1980, 3000);
    // The year is clamped into the spin box range: 1975 shows as 1980, 3050 as 3000.
    dtJahr->setValue(std::clamp(year, 1980, 3000));
    cbZeitraum = new QComboBox(this);
    cbZeitraum->setObjectName(QStringLiteral("cbZeitraum"));
    cbZeitraum->addItems(periods::calcPeriodTexts());
    cbZeitraum->setMaxVisibleItems(20);
    // A period index outside the list is clamped: -1 selects the first entry, and a too-large
    // index selects the last.
    cbZeitraum->setCurrentIndex(std::clamp(periodIndex, 0, int(periods::calcPeriodTexts().size()) - 1));

    auto* choice = new QGridLayout;
    auto* yearLabel = new QLabel(QStringLiteral("&Jahr:"), this);
    yearLabel->setBuddy(dtJahr);
    auto* periodLabel = new QLabel(QStringLiteral("&Zeitraum:"), this);
    periodLabel->setBuddy(cbZeitraum);
    choice->addWidget(yearLabel, 0, 0);
    choice->addWidget(dtJahr, 0, 1);
    choice->addWidget(periodLabel, 0, 2);
    choice->addWidget(cbZeitraum, 0, 3);
    // The empty stretching column 4 keeps the year and period controls packed to the left.
    choice->setColumnStretch(4, 1);

    sgUst = new QTableWidget(0, 3, this);
    sgUst->setObjectName(QStringLiteral("sgUst"));
    sgUst->setHorizontalHeaderLabels({QStringLiteral("Kennzahl"), QStringLiteral("Bezeichnung"),
                                      QStringLiteral("Betrag")});
    sgUst->verticalHeader()->setVisible(false);
    sgUst->verticalHeader()->setDefaultSectionSize(20);
    sgUst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgUst->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgUst->setSelectionMode(QAbstractItemView::SingleSelection);
    sgUst->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgUst->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    sgUst->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    sgUst->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    lbHinweis = new QLabel(this);
    lbHinweis->setObjectName(QStringLiteral("lbHinweis"));
    lbHinweis->setWordWrap(true);
    lbHinweis->setStyleSheet(QStringLiteral("QLabel { color: #800000; }"));
    lbHinweis->setVisible(false);

    bnDrucken = new QPushButton(QStringLiteral("&Drucken..."), this);
    bnDrucken->setObjectName(QStringLiteral("bnDrucken"));
    bnSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    bnSchliessen->setObjectName(QStringLiteral("bnSchliessen"));
    bnSchliessen->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnDrucken);
    buttons->addWidget(bnSchliessen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(top);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addLayout(choice);
    body->addWidget(sgUst, 1);
    body->addWidget(lbHinweis);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    // The signals are connected only after the start values are set, so setting them triggered no
    // rebuild. The explicit call below builds the first figures.
    connect(dtJahr, &QSpinBox::valueChanged, this, &VatReturnDialog::rebuild);
    connect(cbZeitraum, &QComboBox::currentIndexChanged, this, &VatReturnDialog::rebuild);
    connect(bnDrucken, &QPushButton::clicked, this, &VatReturnDialog::printFigures);
    connect(bnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    rebuild();
}

void VatReturnDialog::rebuild()
{
    const vat::Period period{dtJahr->value(), cbZeitraum->currentIndex()};
    // The rows are cleared before computing, so a failed computation leaves the grid empty rather
    // than showing the previous period's figures.
    sgUst->setRowCount(0);
    try {
        m_figures = vat::compute(m_table, period, m_smallBusiness);
        // If vat::compute throws, m_figures keeps its old content. m_valid is what keeps
        // printFigures from printing it.
        m_valid = true;
    } catch (const ZwError& e) {
        // Nothing half-computed is shown: the message says why there are no figures.
        m_valid = false;
        lbHinweis->setText(e.text());
        lbHinweis->setVisible(true);
        bnDrucken->setEnabled(false);
        return;
    }
    const QList<vat::Line> lines = vat::lines(m_figures);
    // The loop starts at index 1, so the first entry of vat::lines never reaches the grid.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const vat::Line& l = lines[i];
        const int row = sgUst->rowCount();
        sgUst->insertRow(row);
        // A line without a label is shown as a sentence: its value goes into the wide description
        // column and the amount cell stays empty. A labelled line shows its text there and its
        // value right-aligned in the amount column.
        const bool sentence = l.label.isEmpty();
        sgUst->setItem(row, 0, new QTableWidgetItem(l.label));
        sgUst->setItem(row, 1, new QTableWidgetItem(sentence ? l.value : l.text));
        auto* amount = new QTableWidgetItem(sentence ? QString() : l.value);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgUst->setItem(row, 2, amount);
    }
    // This also replaces an error message left by an earlier failed rebuild. The hint is hidden
    // when there is nothing to say.
    const QString left = vat::unreadableText(m_figures);
    lbHinweis->setText(left);
    lbHinweis->setVisible(!left.isEmpty());
    bnDrucken->setEnabled(true);
}

void VatReturnDialog::printFigures()
{
    // The button is disabled after a failure, but this guard also covers a missing print handler.
    if (!m_valid || !m_print)
        return;
    // The layout lives only for this call, so the handler must use it before returning and must
    // not keep a reference to it. The time printed is the one passed to the constructor, not the
    // time of printing.
    VatReturnLayout layout(m_figures, m_now);
    m_print(layout);
}
