// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/AttachmentsDialog.h"

#include "gui/dialogs/ReceiptPreview.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/TextCleaning.h"
#include "gui/kit/WindowPlacement.h"
#include "core/base/Cp1252.h"
#include "core/storage/DesktopOpener.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The settings key under which this window's placement is stored and restored.
const QString kPositionKey = QStringLiteral("Scann");
const QString kFilter =
    QStringLiteral("Belege (*.pdf *.jpg *.jpeg *.png *.bmp *.tif *.tiff);;Alle Dateien (*)");
// Every entry has the same height, which matches setUniformItemSizes on the list.
constexpr int kItemHeight = 22;
// The full path is kept in this role and is what is painted, opened and returned. The item text is
// set to the path as well but is not used for painting.
constexpr int kFileRole = Qt::UserRole;

// Everything before the last "/", or "/" alone for a file in the root folder.
QString folderOf(const QString& path)
{
    // A path without any "/" has no folder and gives an empty string. "/a/b.pdf" gives "/a", and
    // "/b.pdf" gives "/".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// A list entry: the file name without its folder; a missing file greyed with " (fehlt)".
class FileDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, kItemHeight}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        const QString path = index.data(kFileRole).toString();
        // The file is checked on disk at each paint, so an entry shows as missing or present again
        // at its next repaint without the list being rebuilt.
        const bool exists = QFileInfo::exists(path);
        QString name = QFileInfo(path).fileName();
        if (!exists)
            name += QStringLiteral(" (fehlt)");
        const QIcon icon = option.widget ? option.widget->style()->standardIcon(QStyle::SP_FileIcon) : QIcon();
        icon.paint(painter, QRect(option.rect.left() + 3, option.rect.top() + 3, 16, 16), Qt::AlignCenter,
                   exists ? QIcon::Normal : QIcon::Disabled);
        painter->save();
        QColor colour = selected ? pal.highlightedText().color() : pal.text().color();
        // A missing file is drawn in the disabled text colour even when selected.
        if (!exists)
            colour = pal.color(QPalette::Disabled, QPalette::Text);
        painter->setPen(colour);
        const QFontMetrics fm(option.font);
        const QRect r = option.rect.adjusted(22, 2, 0, 0);
        // The name is shortened to the row width minus the 20 pixels taken by the icon and its
        // margin.
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fitTextToWidth(name, option.rect.width() - 20, fm));
        painter->restore();
    }
};

// The links are stored in the ledger, in Windows-1252: a path with a character it lacks would
// be stored with "?" and never find its file again. Such paths are left out, and the message
// names the characters and the files.
QStringList storablePaths(const QStringList& paths, QWidget* parent, Prompts& prompts)
{
    // Every refused path is named, while each bad character is listed only once, so a single
    // message covers all refused files.
    QStringList kept, refused;
    QStringList characters;
    for (const QString& path : paths) {
        const QStringList bad = cp1252::unencodableCharacters(path);
        if (bad.isEmpty()) {
            kept.append(path);
            continue;
        }
        refused.append(QStringLiteral("\"%1\"").arg(path));
        for (const QString& c : bad)
            if (!characters.contains(c))
                characters.append(c);
    }
    // One refused file gets the singular wording and several get the plural. Nothing is shown when
    // all paths are kept.
    if (refused.size() == 1)
        prompts.message(parent, cp1252::unencodableMessage(characters)
                                    + QStringLiteral("\n\nDie Datei %1 wurde nicht verknüpft. Bitte benennen Sie die "
                                                     "Datei oder ihren Ordner um.")
                                          .arg(refused.first()));
    else if (refused.size() > 1)
        prompts.message(parent, cp1252::unencodableMessage(characters)
                                    + QStringLiteral("\n\nDie Dateien %1 wurden nicht verknüpft. Bitte benennen Sie "
                                                     "die Dateien oder ihre Ordner um.")
                                          .arg(refused.join(QStringLiteral(", "))));
    // The kept paths come back in their original order.
    return kept;
}

} // namespace

// The picture at its display size. Reductions are scaled once per zoom; enlargements are drawn
// from the source picture, only where the box is exposed, so that 200 % of a large photo never
// needs a picture four times its size in memory.
class ReceiptPictureView : public QWidget
{
public:
    explicit ReceiptPictureView(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("PaintBoxPic"));
        // paintEvent fills the whole exposed rectangle itself, so Qt need not clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void clear()
    {
        m_source = nullptr;
        m_display = QImage();
        update();
    }
    void setPicture(const QImage* source, QSize size)
    {
        // Only the pointer is stored, not a copy: the image must stay alive and unchanged while it
        // is shown, and the dialog clears this view whenever it resets its m_source.
        m_source = source;
        m_display = QImage();
        // A scaled copy is made only when the display area is no larger than the source area. For
        // example, a 2000×1000 source shown at 1000×500 is scaled once, while at 4000×2000 it
        // leaves m_display empty and paintEvent draws from the source.
        if (source && !source->isNull() && size.width() * size.height() <= source->width() * source->height())
            m_display = preview::scaled(*source, size);
        resize(size);
        update();
    }
    // While true, paint events are skipped, so the picture is not drawn in the half-set state
    // between resizing, moving and repositioning the scroll bars.
    bool applying = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (applying)
            return;
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().window());
        if (!m_display.isNull()) {
            painter.drawImage(0, 0, m_display);
        } else if (m_source && !m_source->isNull()) {
            // The exposed rectangle is mapped back to source pixels by the ratio of the sizes.
            // With a 1000-pixel-wide source shown 2000 wide, fx = 0.5, and an exposed strip at x =
            // 400 of width 200 is drawn from source x = 200, width 100.
            const QRect target = event->rect();
            const double fx = double(m_source->width()) / width();
            const double fy = double(m_source->height()) / height();
            const QRectF from(target.x() * fx, target.y() * fy, target.width() * fx, target.height() * fy);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(target), *m_source, from);
        }
    }

private:
    const QImage* m_source = nullptr;
    QImage m_display;
};

AttachmentsDialog::AttachmentsDialog(Prompts& prompts, Env env, QWidget* parent)
    : QDialog(parent)
    , m_prompts(prompts)
    , m_env(std::move(env))
{
    // Without an opener from the environment, files are opened with the desktop's default
    // application.
    if (!m_env.openDocument)
        m_env.openDocument = [](const QString& file) { desktop::openDocument(file); };
    buildForm();
    adjustFonts(this);
    // Runs after buildForm, once all widgets exist, so the restored size is applied to the
    // finished layout.
    restoreWindowPlacement(this, m_env.settingsFile, m_env.hostName, kPositionKey);
}

AttachmentsDialog::~AttachmentsDialog()
{
    // Saves the placement as the dialog is destroyed. A settings file that cannot be written is
    // reported through Prompts.
    storeWindowPlacement(this, m_env.settingsFile, m_env.hostName, kPositionKey,
                         [this](const QString& text) { m_prompts.message(this, text); });
}

void AttachmentsDialog::buildForm()
{
    setObjectName(QStringLiteral("Frame_Scanner"));
    setWindowTitle(QStringLiteral("Anlagen"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAcceptDrops(true);
    resize(820, 560);

    // Builds the flat, text-only tool buttons shared by the tool bar and the zoom row.
    const auto toolButton = [this](const QString& text, const char* name, const QString& hint = QString()) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        return b;
    };
    bnToolOK = toolButton(QStringLiteral("Übernehmen"), "bnToolOK");
    bnToolESC = toolButton(QStringLiteral("Abbrechen"), "bnToolESC");
    bnAdd = toolButton(QStringLiteral("Neue Verknüpfung"), "bnAdd");
    ToolButton1 = toolButton(QStringLiteral("Hilfe"), "ToolButton1");
    auto* toolBar = new QFrame(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setStyleSheet(QStringLiteral("#ToolBar1 { background: #bebebe; }"));
    auto* tools = new QHBoxLayout(toolBar);
    tools->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* b : {bnToolOK, bnToolESC, bnAdd, ToolButton1})
        tools->addWidget(b);
    tools->addStretch(1);

    Files = new QListWidget(this);
    Files->setObjectName(QStringLiteral("Files"));
    Files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Files->setItemDelegate(new FileDelegate(Files));
    Files->setUniformItemSizes(true);
    Files->setContextMenuPolicy(Qt::CustomContextMenu);
    Files->setMinimumWidth(160);

    PopupFiles = new QMenu(this);
    PopupFiles->setObjectName(QStringLiteral("PopupFiles"));
    const auto menuItem = [this](const QString& text, const char* name) {
        QAction* a = PopupFiles->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnu_openFile = menuItem(QStringLiteral("Öffnen"), "mnu_openFile");
    PopupFiles->addSeparator();
    pop_NewLink = menuItem(QStringLiteral("Neue Verknüpfung"), "pop_NewLink");
    Verknpfunglsen1 = menuItem(QStringLiteral("Verknüpfung lösen"), "Verknpfunglsen1");
    PopupFiles->addSeparator();
    mnu_Rename = menuItem(QStringLiteral("Umbenennen..."), "mnu_Rename");
    // Renaming is offered only when the environment allows it and the dialog is not read-only.
    mnu_Rename->setEnabled(m_env.renameAllowed && !m_env.readOnly);

    s100 = toolButton(QStringLiteral("100%"), "s100", QStringLiteral("Bild in Originalgröße (100%) anzeigen"));
    sbreit = toolButton(QStringLiteral("Breite"), "sbreit", QStringLiteral("Bild in Fensterbreite anzeigen"));
    sganz = toolButton(QStringLiteral("Seite"), "sganz", QStringLiteral("Bild als Ganzseitendarstellung"));
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setToolTip(QStringLiteral("Vergrößerungsfaktor wählen "));
    cbZoom->addItems(preview::zoomItems());
    // A newly shown picture starts as a whole page.
    cbZoom->setCurrentText(preview::kWholePage);
    lbPixelInfo = new QLabel(this);
    lbPixelInfo->setObjectName(QStringLiteral("lbPixelInfo"));
    auto* zoomRow = new QHBoxLayout;
    zoomRow->setContentsMargins(0, 0, 6, 0);
    for (QToolButton* b : {s100, sbreit, sganz})
        zoomRow->addWidget(b);
    zoomRow->addWidget(cbZoom);
    zoomRow->addStretch(1);
    zoomRow->addWidget(lbPixelInfo);

    ScrollPic = new QScrollArea(this);
    ScrollPic->setObjectName(QStringLiteral("ScrollPic"));
    // The canvas keeps the size onZoomChosen gives it, which is what makes the scroll bars appear
    // for large zooms.
    ScrollPic->setWidgetResizable(false);
    ScrollPic->setBackgroundRole(QPalette::Dark);
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("PicCanvas"));
    // The picture is a child of the canvas so that onZoomChosen can move it inside it to centre
    // it.
    PaintBoxPic = new ReceiptPictureView(canvas);
    PaintBoxPic->resize(0, 0);
    ScrollPic->setWidget(canvas);
    // Through eventFilter, every resize of the scroll area lays out the picture again for the
    // current zoom.
    ScrollPic->installEventFilter(this);

    PnPicOptions = new QLabel(this);
    PnPicOptions->setObjectName(QStringLiteral("PnPicOptions"));
    PnPicOptions->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PnPicOptions->setFixedHeight(22);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(zoomRow);
    rightLayout->addWidget(ScrollPic, 1);
    rightLayout->addWidget(PnPicOptions);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(Files);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 600});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(toolBar);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 0, 4, 0);
    body->addWidget(splitter);
    layout->addLayout(body, 1);

    if (m_env.readOnly) {
        setWindowTitle(QStringLiteral("Anlagen [schreibgeschützt]"));
        setAcceptDrops(false);
        // Not offered at all: a disabled button on the grey bar reads as a gap.
        for (QToolButton* b : {bnToolOK, bnAdd}) {
            b->setEnabled(false);
            b->setVisible(false);
        }
        // The menu actions that change links or files are hidden too, not only disabled. Opening
        // and the zoom controls remain available.
        for (QAction* a : {pop_NewLink, Verknpfunglsen1, mnu_Rename}) {
            a->setEnabled(false);
            a->setVisible(false);
        }
    }

    connect(bnToolOK, &QToolButton::clicked, this, &AttachmentsDialog::onOk);
    connect(bnToolESC, &QToolButton::clicked, this, &AttachmentsDialog::onCancel);
    connect(bnAdd, &QToolButton::clicked, this, &AttachmentsDialog::onNewLink);
    connect(Files, &QListWidget::itemSelectionChanged, this, &AttachmentsDialog::onFileSelected);
    connect(Files, &QListWidget::itemDoubleClicked, this, &AttachmentsDialog::onOpenFile);
    connect(Files, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupFiles->popup(Files->viewport()->mapToGlobal(pos)); });
    connect(mnu_openFile, &QAction::triggered, this, &AttachmentsDialog::onOpenFile);
    connect(pop_NewLink, &QAction::triggered, this, &AttachmentsDialog::onNewLink);
    connect(Verknpfunglsen1, &QAction::triggered, this, &AttachmentsDialog::onRemoveLink);
    connect(mnu_Rename, &QAction::triggered, this, &AttachmentsDialog::onRenameFile);
    connect(s100, &QToolButton::clicked, this, &AttachmentsDialog::onZoom100);
    connect(sbreit, &QToolButton::clicked, this, &AttachmentsDialog::onFitWidth);
    connect(sganz, &QToolButton::clicked, this, &AttachmentsDialog::onFitWhole);
    // activated fires only on a choice by the user, so the setCurrentText calls in onZoom100,
    // onFitWidth and onFitWhole do not lay out twice; they call onZoomChosen themselves.
    connect(cbZoom, &QComboBox::activated, this, &AttachmentsDialog::onZoomChosen);
}

void AttachmentsDialog::setBooking(const QString& beleg, const QString& date)
{
    m_beleg = beleg;
    m_date = date;
}

void AttachmentsDialog::setFiles(const QStringList& files)
{
    // Replaces the whole list. The selection is cleared so that showEvent selects the first entry
    // when the dialog is first shown.
    Files->clear();
    addLinks(files);
    Files->clearSelection();
}

QStringList AttachmentsDialog::files() const
{
    QStringList out;
    // The list order is kept, and renamed files appear under their new paths.
    for (int i = 0; i < Files->count(); ++i)
        out.append(Files->item(i)->data(kFileRole).toString());
    return out;
}

QSize AttachmentsDialog::displaySize() const
{
    return PaintBoxPic->size();
}

void AttachmentsDialog::addLinks(const QStringList& paths)
{
    // No duplicate check is made, so one path can appear twice, which is why onRenameFile updates
    // every matching entry.
    for (const QString& path : paths) {
        auto* item = new QListWidgetItem(path, Files);
        item->setData(kFileRole, path);
        item->setToolTip(path);
    }
}

int AttachmentsDialog::selectedIndex() const
{
    // The current item is preferred when it is selected. Otherwise the first entry of
    // selectedItems is used, and -1 is returned when nothing is selected.
    const QListWidgetItem* current = Files->currentItem();
    if (current && current->isSelected())
        return Files->row(current);
    const QList<QListWidgetItem*> selected = Files->selectedItems();
    return selected.isEmpty() ? -1 : Files->row(selected.first());
}

void AttachmentsDialog::onOk()
{
    // Checked here as well as by hiding the button in buildForm.
    if (m_env.readOnly)
        return;
    accept();
}

void AttachmentsDialog::onCancel()
{
    reject();
}

// Every path that rejects the dialog, whether Abbrechen, Escape or the close button, comes through
// here, so renames are undone. Accepting keeps them.
void AttachmentsDialog::reject()
{
    undoRenames();
    QDialog::reject();
}

void AttachmentsDialog::undoRenames()
{
    // Undone newest first, so that a chain such as a→b then b→c is reversed as c→b, then b→a. A
    // step is skipped if its renamed file is gone or its old name is taken again.
    for (auto it = m_renames.crbegin(); it != m_renames.crend(); ++it) {
        if (QFileInfo::exists(it->second) && !QFileInfo::exists(it->first))
            QFile::rename(it->second, it->first);
    }
    m_renames.clear();
}

void AttachmentsDialog::onFileSelected()
{
    // Cleared first, so a selection that ends in nothing leaves the folder line empty.
    PnPicOptions->clear();
    const int i = selectedIndex();
    if (i < 0)
        return;
    const QString path = Files->item(i)->data(kFileRole).toString();
    loadSource(path);
    // Applies the current zoom to the newly loaded picture before the folder is shown.
    onZoomChosen();
    PnPicOptions->setText(QStringLiteral(" ") + folderOf(path));
}

void AttachmentsDialog::loadSource(const QString& file)
{
    preview::Picture picture = preview::load(file);
    if (picture.image.isNull()) {
        // The pixel label keeps its last text.
        clearPicture();
        return;
    }
    m_source = std::move(picture.image);
    lbPixelInfo->setText(picture.pixelInfo);
}

void AttachmentsDialog::clearPicture()
{
    m_source = QImage();
    PaintBoxPic->clear();
    PaintBoxPic->resize(0, 0);
}

void AttachmentsDialog::onZoomChosen()
{
    // Set first, so that the scroll reset and the resizing below cause no painting until the
    // layout is complete.
    PaintBoxPic->applying = true;
    ScrollPic->horizontalScrollBar()->setValue(0);
    ScrollPic->verticalScrollBar()->setValue(0);
    // Before the dialog is shown, the scroll box has no real size to fit to. showEvent calls
    // onFileSelected again once it is visible.
    if (!isVisible() || m_source.isNull()) {
        PaintBoxPic->applying = false;
        PaintBoxPic->update();
        return;
    }
    // The inside of the scroll box, with the room of its scroll bars.
    const QSize box = ScrollPic->contentsRect().size();
    const preview::Zoom zoom = preview::zoomFor(cbZoom->currentText(), m_source.size(), box);
    const Qt::ScrollBarPolicy bars = zoom.scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    ScrollPic->setHorizontalScrollBarPolicy(bars);
    ScrollPic->setVerticalScrollBarPolicy(bars);
    const QSize size = zoom.size;
    // A picture narrower than the box is centred, and a wider one gets a 10-pixel margin. For
    // example, a box 800 wide and a picture 600 wide give left = 100.
    const int left = size.width() <= box.width() ? (box.width() - size.width()) / 2 : 10;
    QWidget* canvas = ScrollPic->widget();
    // The canvas covers the box (two pixels less on each side when scroll bars may appear) and at
    // least the picture plus its margins. With the numbers above and no scroll bars, the width is
    // max(800, 100 + 600 + 10) = 800.
    canvas->resize(std::max(box.width() - (zoom.scrollBars ? 2 : 0), left + size.width() + 10),
                   std::max(box.height() - (zoom.scrollBars ? 2 : 0), size.height() + 4));
    PaintBoxPic->setPicture(&m_source, size);
    PaintBoxPic->move(left, 2);
    // Painting is allowed again only after the picture is sized and placed, and one update draws
    // it.
    PaintBoxPic->applying = false;
    PaintBoxPic->update();
}

void AttachmentsDialog::onZoom100()
{
    cbZoom->setCurrentText(QStringLiteral("100%"));
    onZoomChosen();
}

void AttachmentsDialog::onFitWidth()
{
    cbZoom->setCurrentText(preview::kWindowWidth);
    onZoomChosen();
}

void AttachmentsDialog::onFitWhole()
{
    cbZoom->setCurrentText(preview::kWholePage);
    onZoomChosen();
}

void AttachmentsDialog::onOpenFile()
{
    if (Files->count() == 0)
        return;
    const int i = selectedIndex();
    // With nothing selected, the first entry is opened.
    m_env.openDocument(Files->item(i < 0 ? 0 : i)->data(kFileRole).toString());
}

void AttachmentsDialog::onNewLink()
{
    if (m_env.readOnly)
        return;
    const std::optional<QString> chosen =
        m_prompts.openFileName(this, QStringLiteral("Neue Verknüpfung"), m_env.receiptsDir, kFilter);
    // A cancelled dialog, an empty name or a path that cannot be stored in Windows-1252 adds
    // nothing. storablePaths has already told the user why.
    if (!chosen || chosen->isEmpty() || storablePaths({*chosen}, this, m_prompts).isEmpty())
        return;
    // Cleared first, so that in the extended selection mode only the new entry ends up selected.
    // Making it current then shows it through itemSelectionChanged.
    Files->clearSelection();
    addLinks({*chosen});
    Files->setCurrentRow(Files->count() - 1);
}

void AttachmentsDialog::onRemoveLink()
{
    // Nothing selected, nothing to remove: no question either.
    if (m_env.readOnly || Files->count() == 0 || Files->selectedItems().isEmpty())
        return;
    if (!m_prompts.ask(this, QStringLiteral("Bestätigung"), QStringLiteral("Verknüpfung wirklich entfernen?")))
        return;
    // Items are taken from the end backwards, so removing one does not shift the rows still to be
    // visited.
    for (int i = Files->count() - 1; i >= 0; --i) {
        if (Files->item(i)->isSelected())
            delete Files->takeItem(i);
    }
    Files->clearSelection();
    // The shown picture may belong to a removed entry, so the preview and the folder line are
    // cleared.
    clearPicture();
    PnPicOptions->clear();
}

void AttachmentsDialog::onRenameFile()
{
    const int i = selectedIndex();
    if (!m_env.renameAllowed || m_env.readOnly || i < 0)
        return;
    const QString path = Files->item(i)->data(kFileRole).toString();
    const QFileInfo info(path);
    // isFile is false both for a missing path and for a folder, so neither can be renamed here.
    if (!info.isFile()) {
        m_prompts.message(this, QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(path));
        return;
    }
    const std::optional<QString> answer = m_prompts.inputQuery(this, QStringLiteral("Umbenennen"),
                                                               QStringLiteral("Neuer Dateiname:"), info.fileName());
    if (!answer)
        return;
    const QString name = answer->trimmed();
    if (name.isEmpty() || name == info.fileName())
        return;
    // The new name goes into the booking's attachment list, which is stored in Windows-1252.
    if (!isStorableText(name, this, m_prompts))
        return;
    // Only the name changes: the file stays in its folder.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) {
        m_prompts.message(this, QStringLiteral("Bitte nur einen Dateinamen ohne Verzeichnis eingeben."));
        return;
    }
    const QString target = info.dir().filePath(name);
    // An existing target is refused, so no file is ever replaced by the rename.
    if (QFileInfo::exists(target)) {
        m_prompts.message(
            this, QStringLiteral("Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen."));
        return;
    }
    if (!QFile::rename(path, target)) {
        m_prompts.message(this, QStringLiteral("Die Datei \"%1\" konnte nicht umbenannt werden.").arg(path));
        return;
    }
    // The original and new paths are recorded so that reject() can restore the old name.
    m_renames.append({path, target});
    // Every entry with the old path is updated, since addLinks lets one file be listed more than
    // once.
    for (int k = 0; k < Files->count(); ++k) {
        QListWidgetItem* item = Files->item(k);
        if (item->data(kFileRole).toString() == path) {
            item->setData(kFileRole, target);
            item->setText(target);
            item->setToolTip(target);
        }
    }
    // Reloads the preview and the folder line from the new path.
    onFileSelected();
}

void AttachmentsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show selects an entry. Later shows keep the user's selection.
    if (m_shown)
        return;
    m_shown = true;
    if (Files->count() > 0) {
        Files->setCurrentRow(0);
        // Runs after QDialog::showEvent, when isVisible() is true, so onZoomChosen can size the
        // picture to the real scroll box.
        onFileSelected();
    }
}

bool AttachmentsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A resize with no picture loaded needs no layout.
    if (watched == ScrollPic && event->type() == QEvent::Resize && !m_source.isNull())
        onZoomChosen();
    return QDialog::eventFilter(watched, event);
}

void AttachmentsDialog::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_env.readOnly)
        return;
    // The drag is accepted if at least one URL is a local file. A read-only dialog accepts none,
    // so nothing can be dropped.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); }))
        event->acceptProposedAction();
}

void AttachmentsDialog::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // Only local files are taken, and any other URL in the drop is ignored.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty() || m_env.readOnly)
        return;
    // The drop is accepted before the paths are checked, so it counts as taken even when
    // storablePaths then refuses every file.
    event->acceptProposedAction();
    paths = storablePaths(paths, this, m_prompts);
    if (paths.isEmpty())
        return;
    Files->clearSelection();
    addLinks(paths);
    // The last dropped file becomes current and is shown.
    Files->setCurrentRow(Files->count() - 1);
}
