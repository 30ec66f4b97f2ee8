// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/AssetRegister.h"

#include <QDialog>

class AssetModel;
class Prompts;
class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

// The window "Anlagenverzeichnis": the asset register of the calculation year. The method for
// acquisitions before 2004 is chosen here and kept in the settings ("Report"/"AfAMethode"), where
// the EÜR report reads it too; a double click on an asset closes the window with that booking
// chosen.
class AssetRegisterWindow : public QDialog
{
    Q_OBJECT
public:
    // Collects the assets of the table (ConvertError for an asset date that cannot be read).
    AssetRegisterWindow(
        const TableFile& table, int year, const QString& settingsFile, Prompts& prompts, QWidget* parent = nullptr);

    // The booking row chosen by a double click; -1 when none.
    int chosenBooking() const { return m_chosen; }
    AssetModel* model() const { return m_model; }

    QLabel* lbTitel = nullptr;
    QComboBox* cbMethode = nullptr;
    QTableView* sgAnlagen = nullptr;
    QPushButton* bnDrucken = nullptr;
    QPushButton* bnSchliessen = nullptr;

Q_SIGNALS:
    // "Drucken..." was clicked; the opener prints the register the window shows.
    void printRequested();

private:
    void onMethodChanged();
    void onAssetDoubleClicked(const QModelIndex& index);
    void fitColumns();

    assets::Register m_register;
    int m_year;
    QString m_settingsFile;
    Prompts& m_prompts;
    AssetModel* m_model = nullptr;
    int m_chosen = -1;
};

// The method stored in the settings; the rule of the year of acquisition when none is stored.
assets::Method storedAfaMethod(const QString& settingsFile);
