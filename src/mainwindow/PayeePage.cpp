// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/PayeePage.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

PayeePage::PayeePage(QWidget* parent)
    : PageFrame(QStringLiteral("Empfaenger"), QStringLiteral("Empfängerliste verwalten"), parent)
{
    setObjectName(QStringLiteral("pgEmpfaenger"));
    auto* title = new QLabel(QStringLiteral(" Empfängerliste"), headerStrip());
    headerLayout()->addWidget(title);
    headerLayout()->addStretch(1);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbEmpfaenger"));
    // With sorting on, the list shows the payees sorted whatever their order in the file, and row
    // 0 is the first in sorted order.
    m_list->setSortingEnabled(true);
    // Uniform sizes spare the view from measuring every item; the style sheet fixes each item at
    // 20 pixels.
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { height: 20px; }"));
    contentLayout()->addWidget(m_list, 1);

    QFrame* strip = makeStrip(QString(), QColor(0xff, 0xff, 0xe1), 22, this);
    strip->setObjectName(QStringLiteral("pnRecFileName"));
    m_fileName = strip->findChild<QLabel*>();
    contentLayout()->addWidget(strip);
}

void PayeePage::reload(const QStringList& payees, const QString& fileName)
{
    m_list->clear();
    m_list->addItems(payees);
    // An empty payee list leaves no row selected.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_fileName->setText(QStringLiteral(" ") + fileName);
}
