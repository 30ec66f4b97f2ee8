// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ExportDialog.h"

#include "core/accounting/CsvExport.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "core/base/Errors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The table and booking list are held by reference, so both must outlive the dialog. The tab
// separator is preselected.
ExportDialog::ExportDialog(const TableFile& table, const SortedBookingList& list, const QString& dataDir, Prompts& prompts,
                     QWidget* parent)
    : QDialog(parent)
    , m_table(table)
    , m_list(list)
    , m_dataDir(dataDir)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("f_Export"));
    setWindowTitle(QStringLiteral("Datensätze exportieren..."));

    Label1 = new QLabel(QStringLiteral("Dateiname:"), this);
    edFile = new QLineEdit(this);
    edFile->setObjectName(QStringLiteral("edFile"));
    edFile->setToolTip(QStringLiteral("Ein Dateiname ohne Ordner wird im Datenordner %1 angelegt.").arg(dataDir));
    Label1->setBuddy(edFile);
    bnFile = new QPushButton(QStringLiteral("..."), this);
    bnFile->setObjectName(QStringLiteral("bnFile"));
    bnFile->setToolTip(QStringLiteral("Datei auswählen"));
    bnFile->setAccessibleName(QStringLiteral("Datei auswählen"));
    Label2 = new QLabel(QStringLiteral("Trennung der Datensätze durch:"), this);
    rbSemi = new QRadioButton(QStringLiteral("Semikola"), this);
    rbSemi->setObjectName(QStringLiteral("rbSemi"));
    rbTab = new QRadioButton(QStringLiteral("Tabulator"), this);
    rbTab->setObjectName(QStringLiteral("rbTab"));
    // `onExport` looks only at `rbSemi`, so any state other than semicolon means tab.
    rbTab->setChecked(true);
    BitBtn1 = new QPushButton(QStringLiteral("Starten"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(bnFile);
    layout->addLayout(fileRow);
    layout->addSpacing(8);
    layout->addWidget(Label2);
    auto* choice = new QHBoxLayout;
    choice->addWidget(rbSemi);
    choice->addWidget(rbTab);
    choice->addStretch(1);
    layout->addLayout(choice);
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &ExportDialog::onExport);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(bnFile, &QPushButton::clicked, this, &ExportDialog::onChooseFile);
    adjustFonts(this);
    edFile->setMinimumWidth(380);
    // The button is as wide as the "..." text plus 24 pixels, measured after `adjustFonts` so the
    // final font is used.
    bnFile->setFixedWidth(bnFile->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    // Fixing the size to the size hint comes last, so it includes the 380-pixel minimum of the
    // name field and the adjusted fonts.
    setFixedSize(sizeHint());
}

void ExportDialog::onExport()
{
    const char separator = rbSemi->isChecked() ? ';' : '\t';
    // The full path is built from the raw text, while `checkFileName` below judges the raw text
    // itself, not the joined path.
    const QString fileName = csvexport::inFolder(edFile->text(), m_dataDir);
    const QString refused = csvexport::checkFileName(edFile->text());
    if (!refused.isEmpty()) {
        m_prompts.message(this, refused);
        return;
    }
    csvexport::ExportResult result;
    // A `ZwError` from the export is shown as an error and leaves the dialog open for another try;
    // other exception types are not caught here.
    try {
        result = csvexport::exportBookings(m_table, m_list, fileName, separator);
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
        return;
    }
    // The result's message is shown first, then the dialog closes as accepted.
    m_prompts.message(this, result.message);
    accept();
}

void ExportDialog::onChooseFile()
{
    const QString named = edFile->text();
    // An empty field starts the save dialog in the data folder; otherwise it starts at the typed
    // name, placed in the data folder by `inFolder`.
    const QString start = named.isEmpty() ? m_dataDir : csvexport::inFolder(named, m_dataDir);
    const std::optional<QString> chosen = m_prompts.saveFileName(
        this, QStringLiteral("Exportieren als csv-Datei"), start, QStringLiteral("CSV-Dateien (*.csv)"));
    // A cancelled or empty choice leaves the typed name as it was.
    if (chosen && !chosen->isEmpty())
        edFile->setText(*chosen);
}
