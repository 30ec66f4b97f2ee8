// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/CategoryChooser.h"

#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/WindowPlacement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Key under which the window placement is both stored and restored in the settings file.
const QString kPositionKey = QStringLiteral("ChooseKat");

} // namespace

// m_remembered refers to the caller's list, so that list must outlive the dialog, because accept
// writes into it.
CategoryChooser::CategoryChooser(const QStringList& categories, QStringList& remembered, const QString& settingsFile,
                           const QString& hostName, Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_remembered(remembered)
    , m_settingsFile(settingsFile)
    , m_hostName(hostName)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("f_ChooseKat"));
    setWindowTitle(QStringLiteral("Kategorien auswählen..."));
    setSizeGripEnabled(true);
    resize(573, 394);

    auto* layout = new QVBoxLayout(this);
    lbKat = new QListWidget(this);
    lbKat->setObjectName(QStringLiteral("lbKat"));
    for (const QString& name : categories) {
        auto* item = new QListWidgetItem(name, lbKat);
        // The check box, not the list selection, decides which names tickedNames returns.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A remembered name that is no longer a category simply finds no entry.
        item->setCheckState(remembered.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
    // Stretch factor 1 lets the list take any extra height when the user resizes the dialog with
    // the size grip.
    layout->addWidget(lbKat, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bnOk = new QPushButton(QStringLiteral("&Ok"), this);
    bnOk->setObjectName(QStringLiteral("bnOk"));
    bnOk->setDefault(true);
    bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    layout->addLayout(buttons);
    // This goes to the overridden accept, which copies the ticks before the dialog closes.
    connect(bnOk, &QPushButton::clicked, this, &CategoryChooser::accept);
    connect(bnCancel, &QPushButton::clicked, this, &CategoryChooser::reject);

    adjustFonts(this);
    // This runs after resize and adjustFonts, so centring uses the final size of the dialog.
    restorePosition();
}

QStringList CategoryChooser::tickedNames() const
{
    QStringList names;
    for (int i = 0; i < lbKat->count(); ++i) {
        if (lbKat->item(i)->checkState() == Qt::Checked)
            names.append(lbKat->item(i)->text());
    }
    return names;
}

// Only OK updates the caller's list. Cancel goes through reject and leaves the list unchanged.
void CategoryChooser::accept()
{
    m_remembered = tickedNames();
    QDialog::accept();
}

// OK, Cancel and closing all end here, so the placement is stored on each of them. Messages from
// storing are shown through m_prompts.
void CategoryChooser::done(int result)
{
    storeWindowPlacement(this, m_settingsFile, m_hostName, kPositionKey,
                         [this](const QString& text) { m_prompts.message(this, text); });
    QDialog::done(result);
}

void CategoryChooser::restorePosition()
{
    // A stored placement wins over centring. A stored minimized state is cleared so that the
    // dialog opens visible.
    if (restoreWindowPlacement(this, m_settingsFile, m_hostName, kPositionKey)) {
        if (windowState().testFlag(Qt::WindowMinimized))
            setWindowState(Qt::WindowNoState);
        return;
    }
    // With no stored placement, the dialog is centred on the free area of the primary screen. With
    // no primary screen, Qt's own placement stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // For a 573×394 dialog on a 1920×1040 free area at (0,0), the centre is (959,519), so the
        // top-left corner becomes (673,323).
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
