// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class Prompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// "Optionen...": the payee column, the small-business option, the standard printer and the receipts folder, read from the
// settings file when the dialog opens and written on "&Ok". The page last shown is remembered
// whenever the dialog closes.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // printers: the installed printers in the platform's order; currentPrinter: the printer the
    // program prints on now. The dialog never changes the current printer.
    OptionsDialog(const QString& settingsFile, const QString& dataDir, const QStringList& printers,
                 const QString& currentPrinter, Prompts& prompts, QWidget* parent = nullptr);

    // The page shown ("Allgemein", ...).
    QString currentPage() const;

    QTreeWidget* TreeView1 = nullptr;
    QStackedWidget* nb1 = nullptr;
    QCheckBox* cbShowEmpf = nullptr;
    QCheckBox* cbKleinunternehmer = nullptr; // "Kleinunternehmer (§ 19 UStG)": income without VAT
    QComboBox* cbPrinter = nullptr;
    QLineEdit* edOrdner = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* edWaehrung = nullptr;
    QComboBox* cbMenuDesign = nullptr;
    QComboBox* cbFuncDesign = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnESC = nullptr;

public Q_SLOTS:
    void onSectionChanged();
    void onChooseFolder();
    // Writes the settings; a settings file that cannot be written keeps the dialog open.
    void onOk();
    void done(int result) override;

private:
    QString m_settingsFile;
    Prompts& m_prompts;

    QWidget* addPage(const QString& caption);
    void start(const QString& dataDir, const QStringList& printers, const QString& currentPrinter);
};
