// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/pages/PageFrame.h"

#include <QStringList>

#include <optional>

class QListWidget;
class QPushButton;

// The page "Empfaenger": the payees in German order without regard to letter case, the three
// payee commands and the name of the payee file.
class PayeePage : public PageFrame
{
    Q_OBJECT
public:
    explicit PayeePage(QWidget* parent = nullptr);

    QListWidget* list() const { return lbEmpfaenger; }
    void setFileName(const QString& fileName);
    // Shows a sorted copy of the payees and selects the first one.
    void reload(const QStringList& payees);
    // The entries as shown (sorted).
    QStringList entries() const;
    // The selected entry: its row (-1 when none) and its name.
    int selectedRow() const;
    std::optional<QString> selectedName() const;
    // Selects the first entry with exactly that text.
    void selectName(const QString& name);

    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;

private:
    QListWidget* lbEmpfaenger = nullptr;
    QLabel* m_fileName = nullptr;
};
