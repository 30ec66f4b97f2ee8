// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class Prompts;
class QListWidget;
class QPushButton;

// Chooses the categories of an evaluation from the whole category list. The selection of the
// last OK is kept by the caller for the running program and ticked again at the next opening.
class CategoryChooser : public QDialog
{
    Q_OBJECT
public:
    // remembered: the names ticked at the last OK; replaced by the ticked entries on OK.
    CategoryChooser(const QStringList& categories, QStringList& remembered, const QString& settingsFile,
                 const QString& hostName, Prompts& prompts, QWidget* parent = nullptr);

    // The ticked entries in list order.
    QStringList tickedNames() const;

    void accept() override;
    void done(int result) override;

    QListWidget* lbKat = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

private:
    QStringList& m_remembered;
    QString m_settingsFile;
    QString m_hostName;
    Prompts& m_prompts;

    void restorePosition();
};
