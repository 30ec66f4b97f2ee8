// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/OptionsDialog.h"

#include "core/base/Errors.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/TextCleaning.h"
#include "core/base/Cp1252.h"
#include "core/model/IncomePositions.h"
#include "core/storage/IniFile.h"
#include "core/storage/TextFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Section and key names in the settings file.
const QString kOptionen = QStringLiteral("Optionen");
const QString kShowEmpf = QStringLiteral("ShowEmpf");
const QString kWaehrung = QStringLiteral("Waehrung");
const QString kDrucken = QStringLiteral("Drucken");
const QString kActivePrinter = QStringLiteral("ActivePrinter");
const QString kVerzeichnisse = QStringLiteral("Verzeichnisse");
const QString kBelege = QStringLiteral("Belege");
// Name of the dynamic property that holds each page's caption; tree entries are matched to pages
// by this text.
const QString kPageProperty = QStringLiteral("caption");

// Word-wrapped label for the explanations under each option.
QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds a tree with three entries and a stack with five pages, wires the signals, then loads the
// settings through `start`. Only the settings of the shown controls and the hidden currency field
// are written by `onOk`.
OptionsDialog::OptionsDialog(const QString& settingsFile, const QString& dataDir, const QStringList& printers,
                           const QString& currentPrinter, Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_settingsFile(settingsFile)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frm_Options"));
    setWindowTitle(QStringLiteral("Optionen..."));

    auto* register_ = new QLabel(QStringLiteral("  Register "), this);
    register_->setFixedHeight(20);
    register_->setAutoFillBackground(true);
    register_->setStyleSheet(QStringLiteral("background: #a7a7a7; color: white; font-weight: bold;"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setFixedWidth(140);
    // Each entry's text must equal an `addPage` caption exactly, because `onSectionChanged` finds
    // pages by that text.
    for (const char* entry : {"Allgemein", "Drucker", "Verzeichnisse"})
        new QTreeWidgetItem(TreeView1, QStringList{QString::fromUtf8(entry)});
    // The tree is ordered by text, independent of insertion order.
    TreeView1->sortItems(0, Qt::AscendingOrder);

    nb1 = new QStackedWidget(this);
    nb1->setObjectName(QStringLiteral("nb1"));

    // Pages are added in this order: Allgemein (index 0), Drucker, Verzeichnisse, Währung,
    // Oberflächendesign.
    QWidget* general = addPage(QStringLiteral("Allgemein"));
    auto* generalLayout = new QVBoxLayout(general);
    auto* heading = new QLabel(QStringLiteral("Darstellung"), general);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    generalLayout->addWidget(heading);
    cbShowEmpf = new QCheckBox(QStringLiteral("Empfänger in Buchungsliste anzeigen"), general);
    cbShowEmpf->setObjectName(QStringLiteral("cbShowEmpf"));
    generalLayout->addWidget(cbShowEmpf);
    generalLayout->addWidget(note(QStringLiteral("Dekativieren Sie diese Option. wenn Sie mehr Platz in der "
                                                 "Buchungsansicht für andere Felder benötigen."),
                                  general));
    auto* taxHeading = new QLabel(QStringLiteral("Umsatzsteuer"), general);
    taxHeading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    generalLayout->addSpacing(8);
    generalLayout->addWidget(taxHeading);
    cbKleinunternehmer = new QCheckBox(QStringLiteral("Kleinunternehmer (§ 19 UStG)"), general);
    cbKleinunternehmer->setObjectName(QStringLiteral("cbKleinunternehmer"));
    generalLayout->addWidget(cbKleinunternehmer);
    generalLayout->addWidget(note(QStringLiteral("Einnahmen werden dann ohne Umsatzsteuer gebucht (Steuersatz 0)."),
                                  general));
    generalLayout->addStretch(1);

    QWidget* printer = addPage(QStringLiteral("Drucker"));
    auto* printerLayout = new QVBoxLayout(printer);
    printerLayout->addWidget(new QLabel(QStringLiteral("Standarddrucker"), printer));
    cbPrinter = new QComboBox(printer);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter->setEditable(false);
    printerLayout->addWidget(cbPrinter);
    printerLayout->addWidget(note(QStringLiteral("Bitte wählen Sie hier den Drucker aus, auf dem normalerweise der "
                                                 "Ausdruck erfolgen soll."),
                                  printer));
    printerLayout->addStretch(1);

    QWidget* folders = addPage(QStringLiteral("Verzeichnisse"));
    auto* foldersLayout = new QVBoxLayout(folders);
    foldersLayout->addWidget(new QLabel(QStringLiteral("Standard-Ablagepfad der Belegdateien"), folders));
    auto* folderRow = new QHBoxLayout;
    edOrdner = new QLineEdit(folders);
    edOrdner->setObjectName(QStringLiteral("edOrdner"));
    Button1 = new QPushButton(QStringLiteral("Suchen"), folders);
    Button1->setObjectName(QStringLiteral("Button1"));
    folderRow->addWidget(edOrdner, 1);
    folderRow->addWidget(Button1);
    foldersLayout->addLayout(folderRow);
    foldersLayout->addStretch(1);

    // Two pages the tree does not offer: their values are shown nowhere and written back unchanged.
    QWidget* currency = addPage(QStringLiteral("Währung"));
    auto* currencyLayout = new QVBoxLayout(currency);
    edWaehrung = new QLineEdit(currency);
    edWaehrung->setObjectName(QStringLiteral("edWaehrung"));
    // Stored in Windows-1252 like the program's other files.
    keepStorableText(edWaehrung, m_prompts);
    currencyLayout->addWidget(edWaehrung);
    currencyLayout->addStretch(1);
    QWidget* design = addPage(QStringLiteral("Oberflächendesign"));
    auto* designLayout = new QVBoxLayout(design);
    cbMenuDesign = new QComboBox(design);
    cbMenuDesign->setObjectName(QStringLiteral("cbMenuDesign"));
    cbFuncDesign = new QComboBox(design);
    cbFuncDesign->setObjectName(QStringLiteral("cbFuncDesign"));
    designLayout->addWidget(cbMenuDesign);
    designLayout->addWidget(cbFuncDesign);
    designLayout->addStretch(1);

    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnESC->setObjectName(QStringLiteral("bnESC"));

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(register_);
    left->addWidget(TreeView1, 1);
    auto* pageFrame = new QFrame(this);
    pageFrame->setFrameShape(QFrame::StyledPanel);
    auto* pageLayout = new QVBoxLayout(pageFrame);
    pageLayout->addWidget(nb1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(pageFrame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnESC);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // These are connected before `start`, so selecting the last-used entry there already switches
    // the page.
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &OptionsDialog::onSectionChanged);
    connect(Button1, &QPushButton::clicked, this, &OptionsDialog::onChooseFolder);
    connect(bnOK, &QPushButton::clicked, this, &OptionsDialog::onOk);
    connect(bnESC, &QPushButton::clicked, this, &QDialog::reject);

    // `start` needs every widget built; the fixed size comes after so it is the final size.
    start(dataDir, printers, currentPrinter);
    setFixedSize(520, 300);
}

// The page is parented to the stack and tagged with its caption; the caller gives it a layout.
QWidget* OptionsDialog::addPage(const QString& caption)
{
    auto* page = new QWidget(nb1);
    page->setProperty(kPageProperty.toUtf8().constData(), caption);
    nb1->addWidget(page);
    return page;
}

void OptionsDialog::start(const QString& dataDir, const QStringList& printers, const QString& currentPrinter)
{
    adjustFonts(this);
    // This object only reads; `onOk` and `done` each open their own `IniFile` to write.
    const IniFile ini(m_settingsFile);

    // The stored printer is only shown as the choice: switching the printer is left to the
    // print commands, so a cancelled dialog never changes where the program prints.
    const QString stored = ini.readString(kDrucken, kActivePrinter);
    cbPrinter->addItems(printers);
    // The stored printer is preselected only if it is in the list; otherwise the current printer
    // is. If neither is listed, index -1 leaves the box with no selection and an empty
    // `currentText`.
    const QString shown = printers.contains(stored) ? stored : currentPrinter;
    cbPrinter->setCurrentIndex(int(printers.indexOf(shown)));

    // The last page is read from the "Options" section, not from "Optionen", with "Allgemein" as
    // the default.
    const QString last = ini.readString(QStringLiteral("Options"), QStringLiteral("LastOption"),
                                        QStringLiteral("Allgemein"));
    const QList<QTreeWidgetItem*> found = TreeView1->findItems(last, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Index 0 comes first, so an unknown name still shows Allgemein. A found entry becomes
    // current, and its selection signal switches the stack.
    nb1->setCurrentIndex(0);
    if (!found.isEmpty())
        TreeView1->setCurrentItem(found.first());

    // "Show recipients" defaults to on when the key is missing, the small-business option to off.
    cbShowEmpf->setChecked(ini.readBool(kOptionen, kShowEmpf, true));
    cbKleinunternehmer->setChecked(
        ini.readBool(QString::fromLatin1(income::kOptionsSection), QString::fromLatin1(income::kSmallBusinessKey), false));
    // The currency is read as raw bytes and decoded from Windows-1252; a missing or empty value
    // shows "€".
    const QString currency = cp1252::toUnicode(ini.readRaw(kOptionen, kWaehrung));
    edWaehrung->setText(currency.isEmpty() ? QStringLiteral("€") : currency);
    // Each design combo holds at most one item, the stored value, and stays empty when none is
    // stored.
    for (const auto& [key, combo] : {std::pair{QStringLiteral("Menu"), cbMenuDesign},
                                     std::pair{QStringLiteral("Func"), cbFuncDesign}}) {
        const QString value = ini.readString(QStringLiteral("Design"), key);
        if (!value.isEmpty())
            combo->addItem(value);
    }
    // Without a stored folder, the default is the data folder with a trailing slash plus "Belege".
    edOrdner->setText(ini.readString(kVerzeichnisse, kBelege, withTrailingSlash(dataDir) + kBelege));
}

// Returns the caption property of the visible page, or an empty string when the stack has no
// current page.
QString OptionsDialog::currentPage() const
{
    const QWidget* page = nb1->currentWidget();
    return page ? page->property(kPageProperty.toUtf8().constData()).toString() : QString();
}

// The selected entry's text is compared with each page's caption. A text that matches no page
// leaves the current page as it is.
void OptionsDialog::onSectionChanged()
{
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (selected.isEmpty())
        return;
    const QString caption = selected.first()->text(0);
    for (int i = 0; i < nb1->count(); ++i)
        if (nb1->widget(i)->property(kPageProperty.toUtf8().constData()).toString() == caption)
            nb1->setCurrentIndex(i);
}

// A cancelled folder choice returns nothing and leaves the field unchanged.
void OptionsDialog::onChooseFolder()
{
    const auto folder =
        m_prompts.folderName(this, QStringLiteral("Standard-Ablagepfad der Belegdateien"), edOrdner->text());
    if (folder)
        edOrdner->setText(*folder);
}

// Every value is put into a freshly opened `IniFile` and saved once. A failed save shows the error
// and keeps the dialog open, so nothing is lost.
void OptionsDialog::onOk()
{
    IniFile ini(m_settingsFile);
    ini.writeBool(kOptionen, kShowEmpf, cbShowEmpf->isChecked());
    // A settings file that never had the option keeps its bytes until the option is chosen.
    const QString section = QString::fromLatin1(income::kOptionsSection);
    const QString key = QString::fromLatin1(income::kSmallBusinessKey);
    // The key is written when the box is checked or the key already exists. So once present,
    // unchecking writes false rather than leaving the old true.
    if (cbKleinunternehmer->isChecked() || ini.hasKey(section, key))
        ini.writeBool(section, key, cbKleinunternehmer->isChecked());
    // The currency is written as Windows-1252 bytes, matching the raw read in `start`.
    ini.writeRaw(kOptionen, kWaehrung, cp1252::fromUnicode(edWaehrung->text()));
    // This stores the printer's name, which is empty if the box had no selection.
    ini.writeString(kDrucken, kActivePrinter, cbPrinter->currentText());
    ini.writeString(kVerzeichnisse, kBelege, edOrdner->text());
    try {
        ini.save();
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
        return;
    }
    accept();
}

// Runs for every way the dialog closes, accepted or not, and records the selected tree entry as
// the page to open next time.
void OptionsDialog::done(int result)
{
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (!selected.isEmpty()) {
        IniFile ini(m_settingsFile);
        ini.writeString(QStringLiteral("Options"), QStringLiteral("LastOption"), selected.first()->text(0));
        try {
            ini.save();
        } catch (const ZwError& e) {
            // A failed save is reported, but the dialog still closes through `QDialog::done`.
            m_prompts.error(this, e.text());
        }
    }
    QDialog::done(result);
}
