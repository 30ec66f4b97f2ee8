// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/FormViewerDialog.h"

#include "gui/kit/WindowPlacement.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Name under which the window placement is stored and restored.
const QString kWinPos = QStringLiteral("Formular");
} // namespace

FormViewerDialog::FormViewerDialog(const QString& resourcesDir, const QString& settingsFile, const QString& hostName,
                         QWidget* parent)
    : QDialog(parent)
    , m_folder(resourcesDir)
    , m_settingsFile(settingsFile)
    , m_hostName(hostName)
{
    setObjectName(QStringLiteral("f_formular"));
    setWindowTitle(QStringLiteral("Formular-Ansichten..."));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(799, 553);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    QAction* close = ToolBar1->addAction(QStringLiteral("Schließen"));
    close->setObjectName(QStringLiteral("bnClose"));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    flb = new QListWidget(this);
    flb->setObjectName(QStringLiteral("flb"));
    flb->setFixedWidth(160);
    // The list is filled once, sorted by name; pictures added later appear only in a newly opened
    // dialog.
    flb->addItems(QDir(resourcesDir).entryList({QStringLiteral("EUR2010*.jpg")}, QDir::Files, QDir::Name));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(1, 1);
    // The `Ignored` policy keeps the scaled pixmap from setting the label's size hint, so the
    // picture follows the window's size and does not fix it.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    // With no pictures, `m_hint` holds the instructions; otherwise it stays empty, and
    // `fitPicture` then shows empty text when a load fails.
    if (flb->count() == 0) {
        // Zettelwerk ships no form pages: say where they go instead of showing an empty window.
        Image1->setWordWrap(true);
        Image1->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_hint = QStringLiteral("Es sind keine Formularseiten vorhanden.\n\n"
                                "Legen Sie die Seiten der Anlage EÜR als JPEG-Bilder mit Namen, die mit "
                                "\"EUR2010\" beginnen und auf \".jpg\" enden (zum Beispiel "
                                "EUR2010_Seite1.jpg, EUR2010_Seite2.jpg), in den Ordner\n\n%1\n\n"
                                "Beim nächsten Öffnen dieses Fensters erscheinen sie links in der Liste.")
                     .arg(QDir::toNativeSeparators(resourcesDir));
        Image1->setText(m_hint);
        Image1->setMargin(24);
    }

    auto* body = new QHBoxLayout;
    body->addWidget(flb);
    body->addWidget(Image1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addLayout(body, 1);

    // Both signals lead to the same slot: arrow keys change the current row, and a click on the
    // row already current still reloads it.
    connect(flb, &QListWidget::itemClicked, this, &FormViewerDialog::onPictureChosen);
    connect(flb, &QListWidget::currentRowChanged, this, &FormViewerDialog::onPictureChosen);

    // With no stored placement, the dialog is centred and maximised. A restored minimised state is
    // cleared so the dialog does not open minimised.
    if (!restoreWindowPlacement(this, settingsFile, hostName, kWinPos)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        setWindowState(Qt::WindowMaximized);
    } else if (windowState().testFlag(Qt::WindowMinimized)) {
        setWindowState(Qt::WindowNoState);
    }
}

// Stores the placement when the dialog is destroyed; the empty callback discards any message about
// a failed write.
FormViewerDialog::~FormViewerDialog()
{
    // Nobody is left to show a message at this point; a position that was not stored is lost.
    storeWindowPlacement(this, m_settingsFile, m_hostName, kWinPos, [](const QString&) {});
}

void FormViewerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Selecting the first row on show emits `currentRowChanged`, which loads the first picture. A
    // row chosen earlier is kept.
    if (flb->count() > 0 && flb->currentRow() < 0)
        flb->setCurrentRow(0);
}

void FormViewerDialog::onPictureChosen()
{
    const QListWidgetItem* item = flb->currentItem();
    if (!item)
        return;
    // `QPixmap::load` leaves a null pixmap on failure, so `fitPicture` falls back to the hint
    // text.
    m_picture.load(QDir(m_folder).filePath(item->text()));
    fitPicture();
}

void FormViewerDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitPicture();
}

// Scales from the unscaled `m_picture` on every call, so repeated resizes never scale an already
// scaled copy. `KeepAspectRatio` fits the whole page inside the label.
void FormViewerDialog::fitPicture()
{
    if (m_picture.isNull()) {
        // Setting text on the label replaces any pixmap shown before.
        Image1->setText(m_hint);
        return;
    }
    Image1->setPixmap(m_picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
