// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QListWidget;
class QToolBar;

// "Formular-Ansichten...": the pages of the EÜR form as pictures "EUR2010*.jpg" of the
// resources folder, a list at the left and the chosen page scaled to fit at the right.
class FormViewerDialog : public QDialog
{
    Q_OBJECT
public:
    FormViewerDialog(const QString& resourcesDir, const QString& settingsFile, const QString& hostName,
                QWidget* parent = nullptr);
    ~FormViewerDialog() override;

    QListWidget* flb = nullptr;
    QLabel* Image1 = nullptr;
    QToolBar* ToolBar1 = nullptr;

    // The picture loaded, unscaled; null when none is shown.
    const QPixmap& picture() const { return m_picture; }

public Q_SLOTS:
    void onPictureChosen();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_folder;
    QString m_settingsFile;
    QString m_hostName;
    QPixmap m_picture;
    QString m_hint; // where the pictures go, while there are none

    void fitPicture();
};
