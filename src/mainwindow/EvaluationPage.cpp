// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/EvaluationPage.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

EvaluationPage::EvaluationPage(QWidget* parent)
    : PageFrame(QStringLiteral("Auswertung"), QStringLiteral("Auswertungen"), parent)
{
    setObjectName(QStringLiteral("pgAuswertung"));
    auto* title = new QLabel(QStringLiteral(" Auswertungsergebnis"), headerStrip());
    headerLayout()->addWidget(title);
    headerLayout()->addStretch(1);
    // The options strip goes into the action area of the page, with its caption padded by spaces.
    addActionWidget(makeStrip(QStringLiteral("   Optionen"), QColor(0xf7, 0xf7, 0xf7), 22, this));
    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("pnAuswertung"));
    area->setFrameShape(QFrame::StyledPanel);
    // Stretch factor 1 lets the result area take all the room left below the header.
    contentLayout()->addWidget(area, 1);
}
