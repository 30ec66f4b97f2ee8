// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/CalculationPeriodDialog.h"

#include "core/model/Periods.h"
#include "gui/kit/WidgetRoutines.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds the header text, the year and period fields and the buttons. The year starts at a fixed
// value that callers replace through setYearText.
CalculationPeriodDialog::CalculationPeriodDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_time"));
    setWindowTitle(QStringLiteral("Anderen Berechnungszeitraum wählen..."));
    // The size is fixed, so the user cannot resize the dialog; the layout fills this area.
    setFixedSize(323, 183);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    auto* top = new QLabel(QStringLiteral("Bitte wählen Sie ein Jahr und einen Zeitbereich."), this);
    top->setAutoFillBackground(true);
    top->setStyleSheet(QStringLiteral("QLabel { background: white; color: navy; padding: 10px; }"));
    layout->addWidget(top);

    auto* form = new QFormLayout;
    form->setContentsMargins(16, 8, 16, 8);
    dtYear2 = new QSpinBox(this);
    dtYear2->setObjectName(QStringLiteral("dtYear2"));
    // QSpinBox::setValue clamps to this range, so a stored year of 1970 is shown as 1980 and later
    // returned by yearText as "1980".
    dtYear2->setRange(1980, 3000);
    dtYear2->setValue(2011);
    selectTextOnEntry(dtYear2);
    form->addRow(QStringLiteral("Jahr:"), dtYear2);
    lbQuartal2 = new QComboBox(this);
    lbQuartal2->setObjectName(QStringLiteral("lbQuartal2"));
    // The position of an entry in this list is the number that setPeriodIndex takes and
    // periodIndex returns.
    lbQuartal2->addItems(periods::calcPeriodTexts());
    // Up to 20 entries show in the drop-down at once before it needs to scroll.
    lbQuartal2->setMaxVisibleItems(20);
    form->addRow(QStringLiteral("Zeitbereich:"), lbQuartal2);
    layout->addLayout(form);
    layout->addStretch(1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bnOk"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("bnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* buttonRow = new QVBoxLayout;
    buttonRow->setContentsMargins(16, 0, 16, 0);
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);

    adjustFonts(this);
}

// Surrounding blanks are ignored, so " 2015 " shows 2015. A text that does not parse as an
// integer, such as "" or "abc", shows currentYear instead.
void CalculationPeriodDialog::setYearText(const QString& year, int currentYear)
{
    bool ok = false;
    const int value = year.trimmed().toInt(&ok);
    dtYear2->setValue(ok ? value : currentYear);
}

// The result always has digits, so a year given as an empty text comes back as the current year,
// not as an empty text.
QString CalculationPeriodDialog::yearText() const
{
    return QString::number(dtYear2->value());
}

// An index outside the list, such as -1 or count(), is ignored and the current entry stays. After
// construction that entry is the first one.
void CalculationPeriodDialog::setPeriodIndex(int index)
{
    if (index >= 0 && index < lbQuartal2->count())
        lbQuartal2->setCurrentIndex(index);
}

int CalculationPeriodDialog::periodIndex() const
{
    return lbQuartal2->currentIndex();
}

QString CalculationPeriodDialog::periodText() const
{
    return lbQuartal2->currentText();
}
