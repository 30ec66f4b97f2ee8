// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

struct AppPaths;
class QMenu;
class QPushButton;
class QTableWidget;

// "Information über Verzeichnispfade...": the program's folders and settings file.
class FolderInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FolderInfoDialog(const AppPaths& paths, QWidget* parent = nullptr);

    QTableWidget* ve = nullptr;
    QPushButton* bnOK = nullptr;
    QMenu* PopupMenu1 = nullptr;
};
