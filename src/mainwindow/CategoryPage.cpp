// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CategoryPage.h"

#include "ledger/Categories.h"

#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

CategoryPage::CategoryPage(QWidget* parent)
    : PageFrame(QStringLiteral("Kategorien"), QStringLiteral("Kategorien verwalten"), parent)
{
    setObjectName(QStringLiteral("pgKategorien"));
    auto* title = new QLabel(QStringLiteral(" Kategorieliste"), headerStrip());
    headerLayout()->addWidget(title);
    headerLayout()->addStretch(1);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TVKat"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    contentLayout()->addWidget(m_tree, 1);

    // The strip is made with empty text; findChild picks up its label, which reload fills with the
    // file name.
    QFrame* strip = makeStrip(QString(), QColor(0xff, 0xff, 0xe1), 22, this);
    strip->setObjectName(QStringLiteral("pnKatFileName"));
    m_fileName = strip->findChild<QLabel*>();
    contentLayout()->addWidget(strip);
}

void CategoryPage::reload(const CategoryList& categories, const QString& fileName)
{
    m_tree->clear();
    // Main items are keyed by case-folded name, so "Büro:A" and "büro:B" share one top item,
    // labelled with the spelling met first.
    QHash<QString, QTreeWidgetItem*> mains;
    for (const QString& entry : categories.entries()) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString main = colon < 0 ? entry : entry.left(colon);
        QTreeWidgetItem*& top = mains[main.toCaseFolded()];
        // A "Main:Sub" entry met before its main entry creates the main item itself, so no
        // subcategory is left without a parent.
        if (!top)
            top = new QTreeWidgetItem(m_tree, QStringList{main});
        if (colon >= 0)
            new QTreeWidgetItem(top, QStringList{entry.mid(colon + 1)});
    }
    m_fileName->setText(QStringLiteral(" ") + fileName);
}
