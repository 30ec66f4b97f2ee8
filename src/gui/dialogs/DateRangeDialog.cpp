// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/DateRangeDialog.h"

#include "gui/kit/DateEdit.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Builds the dialog, then sets both fields to `today` before any of the date handlers below are
// connected. Once they are connected, a typed or picked start can pull the end date forward.
DateRangeDialog::DateRangeDialog(Prompts& prompts, const QDate& today, QWidget* parent)
    : QDialog(parent)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("f_Zeitbereich"));
    setWindowTitle(QStringLiteral("Zeitbereich auswählen..."));
    setFixedSize(498, 342);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    auto* dates = new QGridLayout;
    dates->setHorizontalSpacing(24);
    dates->addWidget(new QLabel(QStringLiteral("Anfangsdatum"), this), 0, 0);
    dates->addWidget(new QLabel(QStringLiteral("Enddatum"), this), 0, 1);
    MaskEdit1 = new DateEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new DateEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    dates->addWidget(MaskEdit1, 1, 0);
    dates->addWidget(MaskEdit2, 1, 1);
    layout->addLayout(dates);
    layout->addSpacing(16);

    auto* hint = new QLabel(QStringLiteral("Bitte wählen Sie einen Zeitraum aus der Auswahl oder geben Sie direkt "
                                           "Anfangs- und Enddatum ein (Format: tt.mm.jjjj). Beispiel: 22.02.1997 und "
                                           "01.06.1997. "),
                            this);
    hint->setObjectName(QStringLiteral("lbHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("QLabel { color: navy; }"));
    layout->addWidget(hint);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
    bnHelp->setObjectName(QStringLiteral("bnHelp"));
    bnOk = new QPushButton(QStringLiteral("&Ok"), this);
    bnOk->setObjectName(QStringLiteral("bnOk"));
    bnOk->setDefault(true);
    bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    buttons->addWidget(bnHelp);
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    layout->addLayout(buttons);
    connect(bnOk, &QPushButton::clicked, this, &DateRangeDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &DateRangeDialog::reject);

    // These two calls come before the connects below, so the initial dates neither move the end
    // nor set `m_endEdited`.
    MaskEdit1->setDate(today);
    MaskEdit2->setDate(today);
    // A typed start counts once its year is complete: on the way to "20.07.2011" the field
    // reads "20.07.20" as 2020, which would push the end years ahead.
    connect(MaskEdit1, &DateEdit::dateChanged, this, [this](const QDate& start) {
        // `section('.', 2)` takes the text after the second dot. A typed "dd.mm.yyyy" yields four
        // characters and passes; a half-typed "dd.mm.yy" yields two and is ignored until the year
        // is complete.
        if (MaskEdit1->lineEdit()->text().trimmed().section(QLatin1Char('.'), 2).size() == 4)
            startChanged(start);
    });
    // Leaving the start field also applies its date, so a start whose year was typed shorter than
    // four digits still reaches `startChanged` once editing finishes.
    connect(MaskEdit1->lineEdit(), &QLineEdit::editingFinished, this, [this] { startChanged(MaskEdit1->date()); });
    // Any change of the end date by the user, typed or picked, stops it following the start.
    connect(MaskEdit2->lineEdit(), &QLineEdit::textEdited, this, [this] { m_endEdited = true; });
    // `m_movingEnd` is true only while `startChanged` sets the end, so that programmatic move is
    // not mistaken for a user edit.
    connect(MaskEdit2, &DateEdit::dateChanged, this, [this] {
        if (!m_movingEnd)
            m_endEdited = true;
    });

    adjustFonts(this);
    // Centres the fixed-size frame on the primary screen's available area; with no primary screen,
    // the window keeps the position Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QDate DateRangeDialog::startDate() const
{
    return MaskEdit1->date();
}

QDate DateRangeDialog::endDate() const
{
    return MaskEdit2->date();
}

// Moves the end only forward, and only while the user has not touched it. Example: both fields on
// the 1st, start set to the 15th, so the end becomes the 15th. Start then set back to the 10th:
// the end stays on the 15th, because 15th >= 10th.
void DateRangeDialog::startChanged(const QDate& start)
{
    if (m_endEdited || !start.isValid())
        return;
    const QDate end = MaskEdit2->date();
    if (end.isValid() && end >= start)
        return;
    // The flag brackets `setDate` so the `dateChanged` handler in the constructor leaves
    // `m_endEdited` false for this change.
    m_movingEnd = true;
    MaskEdit2->setDate(start);
    m_movingEnd = false;
}

void DateRangeDialog::accept()
{
    // Validity is checked before order, so comparing the dates only happens with two valid ones.
    // Returning without `QDialog::accept` keeps the dialog open with the user's input.
    if (!MaskEdit1->hasValidDate() || !MaskEdit2->hasValidDate()) {
        m_prompts.message(this, QStringLiteral("Bitte geben Sie gültiges Datum ein!"));
        return;
    }
    // Only a strictly later start is refused, so a one-day range with equal dates passes.
    if (startDate() > endDate()) {
        m_prompts.message(this, QStringLiteral("Das Enddatum muss hinter dem Anfangsdatum liegen!"));
        return;
    }
    QDialog::accept();
}
