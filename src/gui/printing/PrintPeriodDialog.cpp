// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/printing/PrintPeriodDialog.h"

#include "gui/kit/DateEdit.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PrintPeriodDialog::PrintPeriodDialog(Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("f_Drucken"));
    setWindowTitle(QStringLiteral("Drucken"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    Label1 = new QLabel(QStringLiteral("Drucke Buchungen im Zeitraum:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    auto* dates = new QHBoxLayout;
    dtVon = new DateEdit(this);
    dtVon->setObjectName(QStringLiteral("dtVon"));
    dates->addWidget(dtVon);
    Label2 = new QLabel(QStringLiteral("bis"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    dates->addWidget(Label2);
    dtBis = new DateEdit(this);
    dtBis->setObjectName(QStringLiteral("dtBis"));
    dates->addWidget(dtBis);
    dates->addStretch(1);
    layout->addLayout(dates);

    pnInfo = new QLabel(QStringLiteral("Der Ausdruck erfolgt in DIN-A4-Größe, Querformat. Ändern Sie hier noch bei "
                                       "Bedarf den Zeitraum, für den die Buchungen gedruckt werden sollen."),
                        this);
    pnInfo->setObjectName(QStringLiteral("pnInfo"));
    pnInfo->setWordWrap(true);
    pnInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnInfo->setMargin(6);
    pnInfo->setMinimumWidth(340);
    layout->addWidget(pnInfo);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    // As the default button, Enter reaches onOk and its checks rather than closing the dialog
    // directly.
    bnOK->setDefault(true);
    buttons->addWidget(bnOK);
    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnESC->setObjectName(QStringLiteral("bnESC"));
    buttons->addWidget(bnESC);
    layout->addLayout(buttons);
    // OK goes through onOk instead of straight to accept(), so a bad period keeps the dialog open.
    // Cancel rejects without touching the stored dates.
    connect(bnOK, &QPushButton::clicked, this, &PrintPeriodDialog::onOk);
    connect(bnESC, &QPushButton::clicked, this, &QDialog::reject);

    adjustFonts(this);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized. The info
    // panel's 340 minimum width, with word wrap, sets the width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Only fills the editors. from() and to() change when OK passes its checks.
void PrintPeriodDialog::setPeriod(const QDate& from, const QDate& to)
{
    dtVon->setDate(from);
    dtBis->setDate(to);
}

void PrintPeriodDialog::onOk()
{
    // Both editors must hold a complete date. Otherwise the message is shown and the dialog stays
    // open, with m_from and m_to unchanged.
    if (!dtVon->hasValidDate() || !dtBis->hasValidDate()) {
        m_prompts.message(this, QStringLiteral("Bitte geben Sie ein gültiges Datum ein."));
        return;
    }
    // A start after the end would print only empty frames.
    if (dtVon->date() > dtBis->date()) {
        m_prompts.message(this, QStringLiteral("Das Enddatum muss hinter dem Anfangsdatum liegen!"));
        return;
    }
    // The dates are stored only after both checks pass. After Accepted, from() and to() are
    // therefore complete and ordered; equal dates are allowed and give a one-day period. Before
    // that they are null QDates.
    m_from = dtVon->date();
    m_to = dtBis->date();
    accept();
}
