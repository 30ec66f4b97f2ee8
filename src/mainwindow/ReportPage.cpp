// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ReportPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ReportPage::ReportPage(QWidget* parent)
    : PageFrame(QStringLiteral("Report"), QStringLiteral("Report"), parent)
{
    setObjectName(QStringLiteral("pgReport"));
    sbPrint1 = addAction(QStringLiteral("Drucken"), QStringLiteral("sbPrint1"));
    sbPrint1->setEnabled(false);

    headerLayout()->addWidget(new QLabel(QStringLiteral("EÜR-Ausgabenzeilen und Felder: "), headerStrip()));
    bnCalcTime1 = makeLink(QStringLiteral("Anderen Zeitraum wählen..."), QStringLiteral("bnCalcTime1"), headerStrip());
    headerLayout()->addWidget(bnCalcTime1);
    headerLayout()->addStretch(1);

    sgReport = new QTableWidget(this);
    sgReport->setObjectName(QStringLiteral("sgReport"));
    sgReport->verticalHeader()->setVisible(false);
    sgReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    contentLayout()->addWidget(sgReport, 1);
}
