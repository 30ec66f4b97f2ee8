// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/pages/PageFrame.h"

class CategoryList;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The page "Kategorien": the category tree, its four commands and the name of the category
// file. The tree is a view of the category list: rebuilt from it, never holding data of its own.
// A node's path is its text, for a subcategory preceded by its main category and "\".
class CategoryPage : public PageFrame
{
    Q_OBJECT
public:
    explicit CategoryPage(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return TVKat; }
    void setFileName(const QString& fileName);

    // Rebuilds the tree: main categories first, then each "Main:Sub" below the node of its main
    // category (letter case counts); an entry whose main category has no node is not shown.
    // Text after a second ":" is not shown.
    void reloadCategories(const CategoryList& categories);

    // Path of the selected node; empty without a selection.
    QString selectedPath() const;
    // The first node in depth-first order with exactly that path, or none.
    QTreeWidgetItem* findNode(const QString& path) const;
    // Selects the node with that path, or nothing.
    void selectPath(const QString& path);
    // Position of the node in depth-first order over all nodes; -1 for none.
    int nodeIndex(const QTreeWidgetItem* node) const;
    void selectNodeAt(int index);

    static QString pathOf(const QTreeWidgetItem* node);
    // "Main:Sub" <-> "Main\Sub".
    static QString toPath(const QString& category);
    static QString toCategory(const QString& path);

    QPushButton* bnAddMainkat = nullptr;
    QPushButton* bnAddSubKat = nullptr;
    QPushButton* bnKatEdit = nullptr;
    QPushButton* bnKatDelete = nullptr;

private:
    QTreeWidget* TVKat = nullptr;
    QLabel* m_fileName = nullptr;

    QList<QTreeWidgetItem*> depthFirst() const;
};
