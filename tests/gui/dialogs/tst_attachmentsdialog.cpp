// SPDX-License-Identifier: GPL-3.0-or-later
// The attachments window on its own: real picture files, real clicks.
#include "support/ScriptedPrompts.h"
#include "gui/dialogs/AttachmentsDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Receipts made by the test: small pictures of each kind, a large photo and a one-page PDF.
struct Receipts
{
    // Removed with every file in it when the Receipts object goes, so each test starts from fresh
    // files that lie only under this folder.
    QTemporaryDir dir;
    // Absolute paths of the files the constructor writes; txt holds its path even if the text file
    // could not be opened.
    QString bmp, jpg, png, photo, pdf, txt;

    Receipts()
    {
        // Each picture's suffix matches the wanted kind, so QImage::save picks the writer from the
        // name; the photo is large enough that fitting it into the view must scale it down.
        bmp = picture(QStringLiteral("klein.bmp"), {40, 30}, QImage::Format_RGB888);
        jpg = picture(QStringLiteral("quittung.jpg"), {64, 48}, QImage::Format_RGB32);
        png = picture(QStringLiteral("beleg.png"), {50, 40}, QImage::Format_ARGB32);
        photo = picture(QStringLiteral("foto.jpg"), {3000, 2000}, QImage::Format_RGB32);
        pdf = dir.filePath(QStringLiteral("rechnung.pdf"));
        {
            // Writer and painter live in their own block: the painter, declared last, is destroyed
            // first and ends the page, then the writer goes, so the PDF is complete on disk before
            // any test reads it.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A6));
            QPainter p(&writer);
            // Only the top quarter of the page gets text; the tests check the rendered page size,
            // not its content.
            p.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, QStringLiteral("Rechnung"));
        }
        txt = dir.filePath(QStringLiteral("notiz.txt"));
        QFile f(txt);
        // The note is written only if the file opens; QFile closes it when it goes out of scope.
        if (f.open(QIODevice::WriteOnly))
            f.write("Notiz");
    }
    // Writes a one-colour image of the given size and format under dir and returns its path; the
    // save result is not checked.
    QString picture(const QString& name, QSize size, QImage::Format format)
    {
        QImage image(size, format);
        image.fill(QColor(200, 120, 40));
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }
};

// Builds and shows one dialog with scripted prompts and an environment of its own, and offers the
// mouse steps the tests repeat.
struct Window
{
    // Hands out the answers a test queues and records each question the dialog asks.
    ScriptedPrompts prompts;
    // Every path the dialog passes to openDocument, in call order, in place of opening a viewer.
    QStringList opened;
    // Holds the settings file, so no test reads or writes another test's settings.
    QTemporaryDir config;
    std::unique_ptr<AttachmentsDialog> dlg;

    explicit Window(const QStringList& files, bool renameAllowed = true)
    {
        AttachmentsDialog::Env env;
        env.settingsFile = config.filePath(QStringLiteral("zettelwerk.cfg"));
        env.hostName = QStringLiteral("testhost");
        // Start folder of the add dialog; the add test finds it in the recorded question.
        env.receiptsDir = QStringLiteral("/belege");
        env.openDocument = [this](const QString& f) { opened.append(f); };
        env.renameAllowed = renameAllowed;
        dlg = std::make_unique<AttachmentsDialog>(prompts, env);
        dlg->setFiles(files);
        // Shown, so clicks land on real item rectangles in the list.
        dlg->show();
    }
    void click(int i, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidget* list = dlg->Files;
        // Clicks the centre of item i's rectangle on the viewport, so the list's own mouse
        // handling selects it; Ctrl as modifier adds to the selection.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(i)).center());
    }
    // Right click on the list, then a click on the popup's entry.
    void menu(QAction* action)
    {
        QWidget* viewport = dlg->Files->viewport();
        // Sent straight to the viewport at a fixed point near its corner, which opens the dialog's
        // popup without a real right button press.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &event);
        QMenu* popup = dlg->PopupFiles;
        // The popup may appear only after the event is handled, so the check waits for it before
        // clicking the action's rectangle.
        QTRY_VERIFY(popup->isVisible());
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
    }
    void zoom(const QString& text)
    {
        QComboBox* cb = dlg->cbZoom;
        // Opens the combo's list and clicks the row whose text matches, going through the same
        // path as a user's choice rather than setting the index.
        cb->showPopup();
        QAbstractItemView* view = cb->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(cb->findText(text), 0)).center());
    }
};

} // namespace

class TestScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row of preview_data runs preview once, with the columns fetched by name.
    void preview_data();
    void preview();
    void zoom();
    void addRemoveOpen();
    void rename();
    void droppedFiles();
};

void TestScanner::preview_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("pixelInfo");
    QTest::addColumn<QString>("folderPanel");
    // An invalid size means nothing is read; pixelInfo "keep" means the label still shows the
    // first file's figures; folderPanel "dir" means the receipts folder path.
    QTest::newRow("bitmap with its colour depth") << "bmp" << QSize(40, 30) << "16M, 40 x 30 Pixel" << "dir";
    QTest::newRow("jpg") << "jpg" << QSize(64, 48) << "64 x 48 Pixel" << "dir";
    QTest::newRow("png") << "png" << QSize(50, 40) << "50 x 40 Pixel" << "dir";
    // A6 at 150 dpi.
    QTest::newRow("first page of a PDF") << "pdf" << QSize(619, 875) << "619 x 875 Pixel" << "dir";
    QTest::newRow("a text file is listed, not previewed") << "txt" << QSize() << "keep" << "dir";
    QTest::newRow("a missing file stays listed") << "missing" << QSize() << "keep" << "dir";
    QTest::newRow("a file in the root folder") << "root" << QSize() << "keep" << "/";
}

void TestScanner::preview()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QString, pixelInfo);
    QFETCH(QString, folderPanel);
    Receipts r;
    const QMap<QString, QString> files = {{"bmp", r.bmp}, {"jpg", r.jpg}, {"png", r.png}, {"pdf", r.pdf},
                                          {"txt", r.txt}, {"missing", r.dir.filePath(QStringLiteral("weg.jpg"))},
                                          {"root", QStringLiteral("/gibtsnicht.jpg")}};
    // The first entry is shown when the window opens.
    Window w({r.png, files[file]});
    // The first entry is a 50 x 40 PNG, so this label is the baseline that "keep" rows expect to
    // survive.
    QCOMPARE(w.dlg->lbPixelInfo->text(), QStringLiteral("50 x 40 Pixel"));
    // Selecting the second row loads it; it stays listed whether or not it can be read.
    w.click(1);
    QCOMPARE(w.dlg->Files->count(), 2);
    // A file with no preview yields an empty picture of size 0 x 0.
    QCOMPARE(w.dlg->sourcePicture().size(), size.isValid() ? size : QSize(0, 0));
    QCOMPARE(w.dlg->lbPixelInfo->text(), pixelInfo == "keep" ? QStringLiteral("50 x 40 Pixel") : pixelInfo);
    // The folder panel shows one leading space and then the folder of the selected file; for the
    // root file that is "/".
    QCOMPARE(w.dlg->PnPicOptions->text(), QStringLiteral(" ") + (folderPanel == "dir" ? r.dir.path() : folderPanel));
    if (!size.isValid())
        QCOMPARE(w.dlg->displaySize(), QSize(0, 0));
}

void TestScanner::zoom()
{
    Receipts r;
    Window w({r.png, r.photo});
    // Taken before any zooming; the fit and width checks below measure against this box.
    const QSize box = w.dlg->ScrollPic->contentsRect().size();
    // A small picture in "Ganze Seite" keeps its size.
    QCOMPARE(w.dlg->cbZoom->currentText(), QStringLiteral("Ganze Seite"));
    QCOMPARE(w.dlg->displaySize(), QSize(50, 40));

    // A large one fits the box, less 10 pixels, with its aspect ratio.
    w.click(1);
    // Cache key of the photo as first read, compared at the end.
    const qint64 key = w.dlg->sourcePicture().cacheKey();
    const QSize fit = w.dlg->displaySize();
    QVERIFY(fit.width() <= box.width() - 10 && fit.height() <= box.height() - 10);
    QVERIFY(fit.width() == box.width() - 10 || fit.height() == box.height() - 10);
    // Allows rounding in one dimension: at 3:2 a width of 800 needs a height of 533.3; 800*2000 -
    // 533*3000 is 1000, within the 3000 that one pixel of height moves the product.
    QVERIFY(qAbs(fit.width() * 2000 - fit.height() * 3000) <= 3000);

    w.zoom(QStringLiteral("50%"));
    // Fixed percentages scale the source: 3000 x 2000 at 50% is 1500 x 1000.
    QCOMPARE(w.dlg->displaySize(), QSize(1500, 1000));
    QTest::mouseClick(w.dlg->s100, Qt::LeftButton);
    // The s100 button also sets the combo's text to 100%.
    QCOMPARE(w.dlg->cbZoom->currentText(), QStringLiteral("100%"));
    QCOMPARE(w.dlg->displaySize(), QSize(3000, 2000));
    w.zoom(QStringLiteral("200%"));
    QCOMPARE(w.dlg->displaySize(), QSize(6000, 4000));
    QTest::mouseClick(w.dlg->sbreit, Qt::LeftButton);
    // This mode pins only the width, to the box less 60 pixels; the height follows the picture.
    QCOMPARE(w.dlg->displaySize().width(), box.width() - 60);
    QTest::mouseClick(w.dlg->sganz, Qt::LeftButton);
    // Back to whole page gives exactly the earlier fit.
    QCOMPARE(w.dlg->displaySize(), fit);
    // Zooming works on the picture read once.
    QCOMPARE(w.dlg->sourcePicture().cacheKey(), key);
}

void TestScanner::addRemoveOpen()
{
    Receipts r;
    Window w({r.png, r.jpg});
    QCOMPARE(w.dlg->windowTitle(), QStringLiteral("Anlagen"));

    // Opening with nothing selected opens the first file; a double click opens that file.
    // A double click is a click and a second press that is a double click.
    w.click(1);
    // The double click on row 1 opens jpg.
    QTest::mouseDClick(w.dlg->Files->viewport(), Qt::LeftButton, {},
                       w.dlg->Files->visualItemRect(w.dlg->Files->item(1)).center());
    w.dlg->Files->clearSelection();
    // With no selection the menu's open entry opens the first row, png, so opened ends as jpg,
    // then png.
    w.menu(w.dlg->mnu_openFile);
    QCOMPARE(w.opened, (QStringList{r.jpg, r.png}));

    // A new link starts in the receipts folder, is appended, selected and shown.
    w.prompts.answerText(r.bmp);
    // The queued answer stands for the file dialog's choice of the bitmap.
    QTest::mouseClick(w.dlg->bnAdd, Qt::LeftButton);
    // The question is recorded as start folder and filter joined by a bar.
    QCOMPARE(w.prompts.asked.last().text,
             QStringLiteral("/belege|Belege (*.pdf *.jpg *.jpeg *.png *.bmp *.tif *.tiff);;Alle Dateien (*)"));
    QCOMPARE(w.dlg->files(), (QStringList{r.png, r.jpg, r.bmp}));
    QCOMPARE(w.dlg->Files->selectedItems().size(), 1);
    // The new link's preview replaces the old one, so the label shows the bitmap's figures.
    QCOMPARE(w.dlg->lbPixelInfo->text(), QStringLiteral("16M, 40 x 30 Pixel"));
    // A cancelled file dialog adds nothing.
    w.prompts.answerText(std::nullopt);
    // A nullopt answer is a cancelled file dialog.
    w.menu(w.dlg->pop_NewLink);
    QCOMPARE(w.dlg->files().size(), 3);

    // Removing with nothing selected does nothing and asks nothing.
    w.dlg->Files->clearSelection();
    // Counted first, so an unexpected question would show as one more entry.
    const int asked = w.prompts.asked.size();
    w.menu(w.dlg->Verknpfunglsen1);
    QCOMPARE(w.prompts.asked.size(), asked);
    QCOMPARE(w.dlg->files().size(), 3);
    // "No" keeps the link; "Yes" removes the selected ones; the files stay.
    w.click(0);
    // Ctrl-click keeps row 0 selected and adds row 2: png and bmp.
    w.click(2, Qt::ControlModifier);
    w.prompts.answerAsk(false);
    // The answer false keeps both links.
    w.menu(w.dlg->Verknpfunglsen1);
    QCOMPARE(w.dlg->files().size(), 3);
    w.prompts.answerAsk(true);
    w.menu(w.dlg->Verknpfunglsen1);
    QCOMPARE(w.prompts.asked.last().text, QStringLiteral("Verknüpfung wirklich entfernen?"));
    QCOMPARE(w.dlg->files(), QStringList{r.jpg});
    // Only links are removed; the files stay on disk.
    QVERIFY(QFile::exists(r.png) && QFile::exists(r.bmp));

    QTest::mouseClick(w.dlg->bnToolOK, Qt::LeftButton);
    QCOMPARE(w.dlg->result(), int(QDialog::Accepted));
    // Fails if a queued answer was left unused, so every scripted question was really asked.
    QVERIFY(w.prompts.allAnswered());
}

void TestScanner::rename()
{
    Receipts r;
    Window w({r.png, r.jpg});
    w.click(0);
    const QString renamed = r.dir.filePath(QStringLiteral("Tankbeleg.png"));
    w.prompts.answerText(QStringLiteral("Tankbeleg.png"));
    // The dialog asks for a new name, offering the current file name, and renames the file on disk
    // within its folder.
    w.menu(w.dlg->mnu_Rename);
    // Recorded as label and old name joined by a bar.
    QCOMPARE(w.prompts.asked.last().text, QStringLiteral("Neuer Dateiname:|beleg.png"));
    QCOMPARE(w.dlg->files(), (QStringList{renamed, r.jpg}));
    QVERIFY(QFile::exists(renamed) && !QFile::exists(r.png));

    // An existing target and a name with a folder are refused; the file keeps its name.
    w.prompts.answerText(QStringLiteral("quittung.jpg"));
    // quittung.jpg already exists in the same folder, so this rename is refused.
    w.menu(w.dlg->mnu_Rename);
    w.prompts.answerText(QStringLiteral("../anderswo.png"));
    // A name with a relative folder is refused as well, even though its target does not exist.
    w.menu(w.dlg->mnu_Rename);
    // shownTexts lists the messages shown, in order: one for each refusal.
    QCOMPARE(w.prompts.shownTexts(),
             (QStringList{"Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen.",
                          "Bitte nur einen Dateinamen ohne Verzeichnis eingeben."}));
    QCOMPARE(w.dlg->files(), (QStringList{renamed, r.jpg}));
    QVERIFY(QFile::exists(renamed) && QFile::exists(r.jpg));

    // Cancelling the window gives the file its old name back: the stored link still names it.
    QTest::mouseClick(w.dlg->bnToolESC, Qt::LeftButton);
    QCOMPARE(w.dlg->result(), int(QDialog::Rejected));
    // Rejecting the window undoes the rename on disk.
    QVERIFY(QFile::exists(r.png) && !QFile::exists(renamed));
    QVERIFY(w.prompts.allAnswered());

    // Where the list is not stored at once, renaming is not offered.
    Window kept({r.png}, false);
    // With renameAllowed false the menu entry is disabled from the start.
    QVERIFY(!kept.dlg->mnu_Rename->isEnabled());
}

void TestScanner::droppedFiles()
{
    Receipts r;
    Window w({r.png});
    QMimeData mime;
    // One local file and one remote URL in the same drag.
    mime.setUrls({QUrl::fromLocalFile(r.pdf), QUrl(QStringLiteral("https://example.org/x.pdf"))});
    const QPoint at = w.dlg->Files->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.dlg.get(), &enter);
    // Drag enter must be accepted, or the drop that follows would not be delivered.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.dlg.get(), &drop);
    // Only the local file is appended after the existing link; the remote URL is left out.
    QCOMPARE(w.dlg->files(), (QStringList{r.png, r.pdf}));
}

QTEST_MAIN(TestScanner)
#include "tst_attachmentsdialog.moc"
