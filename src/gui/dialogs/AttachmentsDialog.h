// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class Prompts;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QScrollArea;
class QToolButton;
class ReceiptPictureView;

// The attachments window "Anlagen": the receipt files linked to one booking, a preview of the
// selected one, and the commands that open, add, remove and rename links. Its result is the
// list of files when it is closed with "Übernehmen"; the files themselves are never copied or
// deleted.
class AttachmentsDialog : public QDialog
{
    Q_OBJECT
public:
    struct Env
    {
        QString settingsFile;
        QString hostName;
        QString receiptsDir; // where the file dialog starts
        // Opens a file with the desktop's own application.
        std::function<void(const QString& file)> openDocument;
        // Renaming changes the file at once; only a caller that stores the list at once allows it.
        bool renameAllowed = true;
        // The booking may not change (its ledger is open only for reading): the links are shown
        // and opened, nothing is added, removed or renamed, and there is no "Übernehmen".
        bool readOnly = false;
    };

    AttachmentsDialog(Prompts& prompts, Env env, QWidget* parent = nullptr);
    // Stores the window position.
    ~AttachmentsDialog() override;

    // The booking's receipt number and date, handed over by both callers; not shown.
    void setBooking(const QString& beleg, const QString& date);
    void setFiles(const QStringList& files);
    QStringList files() const;

    // Names the renamed files had before; called on "Abbrechen" and by a caller whose save
    // failed, so that the stored links find their files again.
    void undoRenames();
    // The files renamed on disk so far, in order: old name, new name.
    QList<QPair<QString, QString>> renames() const { return m_renames; }

    // The source picture at its own size (empty for files that are not previewed) and the size
    // it is shown in.
    const QImage& sourcePicture() const { return m_source; }
    QSize displaySize() const;

    // Controls, named as the form names them.
    QToolButton* bnToolOK = nullptr;
    QToolButton* bnToolESC = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* bnAdd = nullptr;
    QListWidget* Files = nullptr;
    QMenu* PopupFiles = nullptr;
    QAction* mnu_openFile = nullptr;
    QAction* pop_NewLink = nullptr;
    QAction* Verknpfunglsen1 = nullptr;
    QAction* mnu_Rename = nullptr;
    QToolButton* s100 = nullptr;
    QToolButton* sbreit = nullptr;
    QToolButton* sganz = nullptr;
    QComboBox* cbZoom = nullptr;
    QLabel* lbPixelInfo = nullptr;
    QScrollArea* ScrollPic = nullptr;
    ReceiptPictureView* PaintBoxPic = nullptr;
    QLabel* PnPicOptions = nullptr;

    // Handlers.
    void onOk();
    void onCancel();
    void onFileSelected();
    void onOpenFile();
    void onNewLink();
    void onRemoveLink();
    void onRenameFile();
    void onZoom100();
    void onFitWidth();
    void onFitWhole();
    void onZoomChosen();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildForm();
    int selectedIndex() const;
    void addLinks(const QStringList& paths);
    void loadSource(const QString& file);
    void clearPicture();

    Prompts& m_prompts;
    Env m_env;
    QString m_beleg;
    QString m_date;
    QImage m_source;
    bool m_shown = false;
    QList<QPair<QString, QString>> m_renames; // old name, new name
};
