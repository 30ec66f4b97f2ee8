// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/CategoryPage.h"

#include "core/model/Categories.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QChar kPathDelimiter = u'\\';
} // namespace

CategoryPage::CategoryPage(QWidget* parent)
    : PageFrame(QStringLiteral("Kategorien"), QStringLiteral("Kategorien verwalten"), parent)
{
    setObjectName(QStringLiteral("pgKategorien"));
    bnAddMainkat = addAction(QStringLiteral("Neue Hauptkategorie..."), QStringLiteral("bnAddMainkat"));
    bnAddSubKat = addAction(QStringLiteral("Neue Unterkategorie..."), QStringLiteral("bnAddSubKat"));
    bnKatEdit = addAction(QStringLiteral("Kategorie bearbeiten..."), QStringLiteral("bnKatEdit"));
    bnKatDelete = addAction(QStringLiteral("Kategorie löschen..."), QStringLiteral("bnKatDelete"));

    auto* title = new QLabel(QStringLiteral(" Kategorieliste"), headerStrip());
    headerLayout()->addWidget(title);
    headerLayout()->addStretch(1);

    TVKat = new QTreeWidget(this);
    TVKat->setObjectName(QStringLiteral("TVKat"));
    TVKat->setHeaderHidden(true);
    TVKat->setRootIsDecorated(true);
    TVKat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TVKat->setSelectionMode(QAbstractItemView::SingleSelection);
    contentLayout()->addWidget(TVKat, 1);

    // makeStrip is given no text here; the QLabel found inside the strip becomes m_fileName, which
    // setFileName later writes to.
    QFrame* strip = makeStrip(QString(), QColor(0xff, 0xff, 0xe1), 22, this);
    strip->setObjectName(QStringLiteral("pnKatFileName"));
    m_fileName = strip->findChild<QLabel*>();
    contentLayout()->addWidget(strip);
}

void CategoryPage::setFileName(const QString& fileName)
{
    // A space precedes the name, as it does the title label's text.
    m_fileName->setText(QStringLiteral(" ") + fileName);
}

void CategoryPage::reloadCategories(const CategoryList& categories)
{
    // Painting is off while the tree is emptied and refilled so that it is not redrawn for each
    // new item; it is switched back on after expandAll.
    TVKat->setUpdatesEnabled(false);
    TVKat->clear();
    // First pass: only entries without ":" become top-level nodes. Every main node then exists
    // before the second pass looks it up, whatever order the list has.
    for (const QString& entry : categories.entries())
        if (!entry.contains(u':'))
            new QTreeWidgetItem(TVKat, QStringList{entry});
    for (const QString& entry : categories.entries()) {
        const qsizetype colon = entry.indexOf(u':');
        if (colon < 0)
            continue;
        // A top-level node's path is just its text, so "Auto:Benzin" finds the node "Auto",
        // matching letter case exactly. When no such node exists, the entry is skipped.
        QTreeWidgetItem* main = findNode(entry.left(colon));
        if (!main)
            continue;
        const qsizetype second = entry.indexOf(u':', colon + 1);
        // Example: for "Auto:Benzin:Extra", colon is 4 and second is 11, so mid(5, 6) gives
        // "Benzin". Without a second colon, the whole rest is used.
        const QString sub = second < 0 ? entry.mid(colon + 1) : entry.mid(colon + 1, second - colon - 1);
        new QTreeWidgetItem(main, QStringList{sub});
    }
    TVKat->expandAll();
    TVKat->setUpdatesEnabled(true);
}

// Recursive: a child "Benzin" under "Auto" gives "Auto\Benzin". A null node gives an empty string.
QString CategoryPage::pathOf(const QTreeWidgetItem* node)
{
    if (!node)
        return {};
    if (node->parent())
        return pathOf(node->parent()) + kPathDelimiter + node->text(0);
    return node->text(0);
}

QString CategoryPage::toPath(const QString& category)
{
    QString path = category;
    // Every colon is replaced, not just the first.
    return path.replace(u':', kPathDelimiter);
}

QString CategoryPage::toCategory(const QString& path)
{
    QString category = path;
    return category.replace(kPathDelimiter, u':');
}

QList<QTreeWidgetItem*> CategoryPage::depthFirst() const
{
    QList<QTreeWidgetItem*> nodes;
    // The iterator visits each parent before its children, so the list follows the order of the
    // expanded tree.
    QTreeWidgetItemIterator it(TVKat);
    while (*it) {
        nodes << *it;
        ++it;
    }
    return nodes;
}

QTreeWidgetItem* CategoryPage::findNode(const QString& path) const
{
    // Linear scan that builds each node's path. When two nodes share a path, the earlier one in
    // depth-first order wins.
    for (QTreeWidgetItem* node : depthFirst())
        if (pathOf(node) == path)
            return node;
    return nullptr;
}

QString CategoryPage::selectedPath() const
{
    const QList<QTreeWidgetItem*> selected = TVKat->selectedItems();
    // The tree allows a single selection only, so taking the first selected item is enough.
    return selected.isEmpty() ? QString() : pathOf(selected.first());
}

void CategoryPage::selectPath(const QString& path)
{
    if (QTreeWidgetItem* node = findNode(path))
        TVKat->setCurrentItem(node);
}

int CategoryPage::nodeIndex(const QTreeWidgetItem* node) const
{
    // indexOf also yields -1 for a node that is not in this tree.
    return node ? int(depthFirst().indexOf(const_cast<QTreeWidgetItem*>(node))) : -1;
}

void CategoryPage::selectNodeAt(int index)
{
    const QList<QTreeWidgetItem*> nodes = depthFirst();
    // An out-of-range index, such as the -1 from nodeIndex, leaves the current item unchanged.
    if (index >= 0 && index < nodes.size())
        TVKat->setCurrentItem(nodes.at(index));
}
