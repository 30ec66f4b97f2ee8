// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/FolderInfoDialog.h"

#include "gui/kit/WidgetRoutines.h"
#include "core/storage/AppPaths.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FolderInfoDialog::FolderInfoDialog(const AppPaths& paths, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_MoreInfo"));
    setWindowTitle(QStringLiteral("Information über Verzeichnispfade..."));

    // Nine rows under the header: five filled, four empty.
    ve = new QTableWidget(9, 2, this);
    ve->setObjectName(QStringLiteral("ve"));
    ve->setHorizontalHeaderLabels({QStringLiteral("Merkmal"), QStringLiteral("Wert")});
    ve->verticalHeader()->setVisible(false);
    ve->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ve->setColumnWidth(0, 181);
    ve->setColumnWidth(1, 570);
    // Five label/value pairs from `paths`; the first value is the literal "?".
    const QString rows[][2] = {
        {QStringLiteral("Programmverzeichnis standard"), QStringLiteral("?")},
        {QStringLiteral("Programmverzeichnis aktuell"), paths.programDir},
        {QStringLiteral("Programmdatenverzeichnis"), paths.configDir},
        {QStringLiteral("Programm-Ini-Datei"), paths.settingsFile},
        {QStringLiteral("Datenverzeichnis aktuell"), paths.dataDir},
    };
    // Rows at index 5 and above lie past `std::size(rows)` and receive empty strings.
    for (int r = 0; r < ve->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            ve->setItem(r, c, new QTableWidgetItem(r < int(std::size(rows)) ? rows[r][c] : QString()));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Verzeichnis anzeigen"));
    ve->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped from the viewport, not the
    // table, to place the menu at the clicked point.
    connect(ve, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(ve->viewport()->mapToGlobal(pos)); });

    auto* hint = new QLabel(QStringLiteral("Klicken Sie mit der rechten Maustaste auf einen Eintrag auf der rechten "
                                           "Seite für mehr Informationen."),
                            this);
    hint->setWordWrap(true);
    bnOK = new QPushButton(QStringLiteral("OK"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    connect(bnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(bnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ve, 1);
    layout->addLayout(bottom);
    adjustFonts(this);
    // The fixed size is set after `adjustFonts` and overrides whatever size the layout would ask
    // for.
    setFixedSize(689, 357);
}
