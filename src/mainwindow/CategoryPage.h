// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/PageFrame.h"

class CategoryList;
class QTreeWidget;

// The page "Kategorien": the category tree and the name of the category file.
class CategoryPage : public PageFrame
{
    Q_OBJECT
public:
    explicit CategoryPage(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    // Main categories at the top level, their subcategories below them.
    void reload(const CategoryList& categories, const QString& fileName);

private:
    QTreeWidget* m_tree = nullptr;
    QLabel* m_fileName = nullptr;
};
