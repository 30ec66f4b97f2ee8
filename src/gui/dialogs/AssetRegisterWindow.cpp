// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/AssetRegisterWindow.h"

#include "core/base/Errors.h"
#include "gui/kit/Prompts.h"
#include "core/storage/IniFile.h"
#include "gui/models/AssetModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Report");
const QString kKey = QStringLiteral("AfAMethode");

} // namespace

assets::Method storedAfaMethod(const QString& settingsFile)
{
    return assets::methodFromName(IniFile(settingsFile).readString(kSection, kKey));
}

// The assets are collected once here. Changing the method only rebuilds the register from
// m_register and does not read the table again.
AssetRegisterWindow::AssetRegisterWindow(const TableFile& table, int year, const QString& settingsFile, Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_register(assets::collect(table))
    , m_year(year)
    , m_settingsFile(settingsFile)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("f_Anlagen"));
    setWindowTitle(QStringLiteral("Anlagenverzeichnis"));

    lbTitel = new QLabel(QStringLiteral("Anlagenverzeichnis %1").arg(year), this);
    lbTitel->setObjectName(QStringLiteral("lbTitel"));
    QFont big = lbTitel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    lbTitel->setFont(big);

    auto* lbMethode = new QLabel(QStringLiteral("AfA-Methode:"), this);
    cbMethode = new QComboBox(this);
    cbMethode->setObjectName(QStringLiteral("cbMethode"));
    cbMethode->addItem(assets::methodCaption(assets::Method::Monthly), int(assets::Method::Monthly));
    cbMethode->addItem(assets::methodCaption(assets::Method::HalfYear), int(assets::Method::HalfYear));
    // Set before the signal is connected below, so choosing the stored method does not run
    // onMethodChanged and write the settings back.
    cbMethode->setCurrentIndex(cbMethode->findData(int(storedAfaMethod(settingsFile))));
    cbMethode->setToolTip(QStringLiteral("Im Jahr der Anschaffung wird seit 2004 monatsgenau abgeschrieben, der "
                                         "Anschaffungsmonat zählt voll. Für Anschaffungen vor 2004 gilt die "
                                         "Halbjahresregel: bis 30.06. die volle Jahres-AfA, ab 01.07. die Hälfte; "
                                         "„Monatsgenau“ rechnet auch sie nach Monaten. Der EÜR-Report rechnet "
                                         "ebenso."));
    lbMethode->setBuddy(cbMethode);

    m_model = new AssetModel(this);
    sgAnlagen = new QTableView(this);
    sgAnlagen->setObjectName(QStringLiteral("sgAnlagen"));
    sgAnlagen->setModel(m_model);
    sgAnlagen->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgAnlagen->setSelectionMode(QAbstractItemView::SingleSelection);
    sgAnlagen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgAnlagen->verticalHeader()->hide();
    sgAnlagen->verticalHeader()->setDefaultSectionSize(20);
    sgAnlagen->setWordWrap(false);
    // Only the booking text column stretches. fitColumns sizes all the others.
    sgAnlagen->horizontalHeader()->setSectionResizeMode(assets::Buchungstext, QHeaderView::Stretch);

    bnDrucken = new QPushButton(QStringLiteral("Drucken..."), this);
    bnDrucken->setObjectName(QStringLiteral("bnDrucken"));
    bnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    bnSchliessen->setObjectName(QStringLiteral("bnSchliessen"));

    auto* top = new QHBoxLayout;
    top->addWidget(lbTitel);
    top->addStretch(1);
    top->addWidget(lbMethode);
    top->addWidget(cbMethode);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnDrucken);
    buttons->addWidget(bnSchliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(sgAnlagen, 1);
    layout->addLayout(buttons);

    // currentIndexChanged is emitted for every change of index, including one made by code after
    // this point.
    connect(cbMethode, &QComboBox::currentIndexChanged, this, &AssetRegisterWindow::onMethodChanged);
    connect(sgAnlagen, &QTableView::doubleClicked, this, &AssetRegisterWindow::onAssetDoubleClicked);
    connect(bnDrucken, &QPushButton::clicked, this, &AssetRegisterWindow::printRequested);
    connect(bnSchliessen, &QPushButton::clicked, this, &QDialog::reject);

    // The first register uses the stored method, the same one the combo box was set to above.
    m_model->setRegister(assets::registerFor(m_register, m_year, storedAfaMethod(settingsFile)));
    fitColumns();
    resize(1120, 560);
}

void AssetRegisterWindow::onMethodChanged()
{
    // The method comes from the item data set by addItem, not from the visible caption.
    const auto method = assets::Method(cbMethode->currentData().toInt());
    // The view shows the new method before the settings are saved. If saving fails, the error is
    // shown but the view keeps the new method.
    m_model->setRegister(assets::registerFor(m_register, m_year, method));
    IniFile ini(m_settingsFile);
    ini.writeString(kSection, kKey, assets::methodName(method));
    try {
        ini.save();
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
    }
}

void AssetRegisterWindow::onAssetDoubleClicked(const QModelIndex& index)
{
    // A negative booking row means the clicked row has no booking, and the window then stays open.
    const int booking = m_model->bookingRowAt(index.row());
    if (booking < 0)
        return;
    // Stored before accept(), so chosenBooking() already holds it when exec() returns.
    m_chosen = booking;
    accept();
}

void AssetRegisterWindow::fitColumns()
{
    // Fixed columns fit their title, the first rows and the total; the booking text takes the rest.
    QHeaderView* header = sgAnlagen->horizontalHeader();
    const QFontMetrics fm(sgAnlagen->font());
    QFont bold = sgAnlagen->font();
    bold.setBold(true);
    const QFontMetrics fmBold(bold);
    for (int c = 0; c < assets::ColumnCount; ++c) {
        if (c == assets::Buchungstext)
            continue;
        // The title is measured with the header's own font, which can differ from the cells' font.
        int w = header->fontMetrics().horizontalAdvance(assets::columnTitles().at(c));
        // The last row is measured in bold, matching the comment above that it holds the total. At
        // most the first 500 other rows are measured to bound the cost. With 3 rows, rows 0 and 1
        // are measured in the normal font and row 2 in bold.
        const int last = m_model->rowCount() - 1;
        for (int r = 0; r < std::min(last, 500); ++r)
            w = std::max(w, fm.horizontalAdvance(m_model->cellText(r, c)));
        w = std::max(w, fmBold.horizontalAdvance(m_model->cellText(last, c)));
        // 16 pixels of room are added to the widest text for the cell's margins.
        header->resizeSection(c, w + 16);
    }
}
