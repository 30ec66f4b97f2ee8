// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// "Info...": the program's name and the date it was built.
class InfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InfoDialog(QWidget* parent = nullptr);
    static QString buildDate();
};
