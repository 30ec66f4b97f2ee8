// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SortedBookingList;
class TableFile;

// "Datensätze exportieren...": asks for the file name and the separator and writes every
// booking, in the order of the booking list, as a CSV file. A file name without a folder goes
// into the data folder; "..." chooses the file in a save dialog.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    ExportDialog(const TableFile& table, const SortedBookingList& list, const QString& dataDir, Prompts& prompts,
              QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* edFile = nullptr;
    QPushButton* bnFile = nullptr; // "..."
    QLabel* Label2 = nullptr;
    QRadioButton* rbSemi = nullptr;
    QRadioButton* rbTab = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

public Q_SLOTS:
    // Runs the export; a refused name or a failed write keeps the dialog open.
    void onExport();
    // "...": the save dialog, starting at the file named so far or in the data folder.
    void onChooseFile();

private:
    const TableFile& m_table;
    const SortedBookingList& m_list;
    QString m_dataDir;
    Prompts& m_prompts;
};
