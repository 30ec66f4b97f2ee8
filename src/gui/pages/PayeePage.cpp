// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/PayeePage.h"

#include "gui/kit/SortedCombo.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Adds the three payee commands to the action panel in order, a title in the header strip, the
// list filling the content, and the file name strip below it.
PayeePage::PayeePage(QWidget* parent)
    : PageFrame(QStringLiteral("Empfaenger"), QStringLiteral("Empfängerliste verwalten"), parent)
{
    setObjectName(QStringLiteral("pgEmpfaenger"));
    SpeedButton2 = addAction(QStringLiteral("Neuer Empfänger..."), QStringLiteral("SpeedButton2"));
    SpeedButton3 = addAction(QStringLiteral("Empfänger bearbeiten..."), QStringLiteral("SpeedButton3"));
    SpeedButton4 = addAction(QStringLiteral("Empfänger löschen..."), QStringLiteral("SpeedButton4"));

    auto* title = new QLabel(QStringLiteral(" Empfängerliste"), headerStrip());
    headerLayout()->addWidget(title);
    headerLayout()->addStretch(1);

    lbEmpfaenger = new QListWidget(this);
    lbEmpfaenger->setObjectName(QStringLiteral("lbEmpfaenger"));
    lbEmpfaenger->setUniformItemSizes(true);
    lbEmpfaenger->setSelectionMode(QAbstractItemView::SingleSelection);
    lbEmpfaenger->setStyleSheet(QStringLiteral("QListWidget::item { height: 20px; }"));
    contentLayout()->addWidget(lbEmpfaenger, 1);

    // A strip with empty text; its label is kept in m_fileName and filled by setFileName.
    QFrame* strip = makeStrip(QString(), QColor(0xff, 0xff, 0xe1), 22, this);
    strip->setObjectName(QStringLiteral("pnRecFileName"));
    m_fileName = strip->findChild<QLabel*>();
    contentLayout()->addWidget(strip);
}

void PayeePage::setFileName(const QString& fileName)
{
    // The leading space keeps the name off the strip's left edge.
    m_fileName->setText(QStringLiteral(" ") + fileName);
}

// Sorts a copy with comboitems::sortList, so the caller's list is left as it is; an empty list
// leaves the widget empty and nothing selected.
void PayeePage::reload(const QStringList& payees)
{
    QStringList sorted = payees;
    comboitems::sortList(sorted);
    lbEmpfaenger->clear();
    lbEmpfaenger->addItems(sorted);
    if (lbEmpfaenger->count() > 0)
        lbEmpfaenger->setCurrentRow(0);
}

// Read back from the widget, so the order is the sorted one that reload showed.
QStringList PayeePage::entries() const
{
    QStringList out;
    for (int i = 0; i < lbEmpfaenger->count(); ++i)
        out << lbEmpfaenger->item(i)->text();
    return out;
}

int PayeePage::selectedRow() const
{
    // With SingleSelection at most one item is selected, so the first is the selected one.
    const QList<QListWidgetItem*> selected = lbEmpfaenger->selectedItems();
    return selected.isEmpty() ? -1 : lbEmpfaenger->row(selected.first());
}

std::optional<QString> PayeePage::selectedName() const
{
    const int row = selectedRow();
    if (row < 0)
        return std::nullopt;
    return lbEmpfaenger->item(row)->text();
}

// Scans from the top and compares the text exactly, with letter case; when no entry matches, the
// current selection stays unchanged.
void PayeePage::selectName(const QString& name)
{
    for (int i = 0; i < lbEmpfaenger->count(); ++i) {
        if (lbEmpfaenger->item(i)->text() == name) {
            lbEmpfaenger->setCurrentRow(i);
            return;
        }
    }
}
