// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/PageFrame.h"

#include <QStringList>

class QListWidget;

// The page "Empfaenger": the sorted payee list and the name of the payee file.
class PayeePage : public PageFrame
{
    Q_OBJECT
public:
    explicit PayeePage(QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // Shows a copy of the payees and selects the first one.
    void reload(const QStringList& payees, const QString& fileName);

private:
    QListWidget* m_list = nullptr;
    QLabel* m_fileName = nullptr;
};
