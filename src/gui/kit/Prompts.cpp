// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Boxes without a title of their own carry the application title.
QString titleOr(const QString& title)
{
    // isEmpty is true for both a null and an empty string, so either one gives the application
    // title.
    return title.isEmpty() ? kApplicationTitle : title;
}

} // namespace

void WidgetPrompts::message(QWidget* parent, const QString& text, const QString& title)
{
    // Each box is a local object: exec blocks until it closes, and the box is destroyed on return.
    // The parent places it over that window.
    QMessageBox box(QMessageBox::Information, titleOr(title), text, QMessageBox::Ok, parent);
    box.exec();
}

void WidgetPrompts::warning(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, titleOr(title), text, QMessageBox::Ok, parent);
    box.exec();
}

void WidgetPrompts::error(QWidget* parent, const QString& text)
{
    // An error box always carries the application title; callers cannot choose another.
    QMessageBox box(QMessageBox::Critical, titleOr(QString()), text, QMessageBox::Ok, parent);
    box.exec();
}

bool WidgetPrompts::ask(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    // Enter picks Yes and Escape picks No, so true comes back only for an explicit Yes.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> WidgetPrompts::inputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                                 const QString& text)
{
    bool ok = false;
    // ok is false only on Cancel. An accepted empty text comes back as an empty string, not as
    // nullopt.
    const QString result = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return result;
}

std::optional<QString> WidgetPrompts::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                                   const QString& filter)
{
    // The dialog returns an empty name when it is cancelled; that becomes nullopt.
    const QString name = QFileDialog::getOpenFileName(parent, caption, dir, filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> WidgetPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                                   const QString& filter)
{
    // The caller changes the extension itself; the dialog must not ask about overwriting a
    // name the caller will not use.
    const QString name =
        QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<Prompts::SaveChoice> Prompts::saveFileAndFilter(QWidget* parent, const QString& caption,
                                                              const QString& dir, const QString& filters)
{
    // The default goes through the virtual saveFileName, so a subclass that only overrides that
    // method (a test fake) still works here.
    const std::optional<QString> name = saveFileName(parent, caption, dir, filters);
    if (!name)
        return std::nullopt;
    // Example: filters "A (*.a);;B (*.b)" and name "x.B" give suffix "B", which matches "*.b"
    // ignoring case, so "B (*.b)" is chosen. Name "x" has no suffix and gets the first filter.
    // Empty filters give a list of one empty string, so the filter is empty.
    const QStringList list = filters.split(QStringLiteral(";;"));
    const QString suffix = QFileInfo(*name).suffix();
    QString chosen = list.value(0);
    for (const QString& f : list) {
        if (!suffix.isEmpty() && f.contains(QStringLiteral("*.") + suffix, Qt::CaseInsensitive)) {
            chosen = f;
            break;
        }
    }
    return SaveChoice{*name, chosen};
}

std::optional<Prompts::SaveChoice> WidgetPrompts::saveFileAndFilter(QWidget* parent, const QString& caption,
                                                                    const QString& dir, const QString& filters)
{
    QString filter;
    // Qt writes the filter the user picked into filter, so no guessing from the extension is
    // needed here.
    const QString name = QFileDialog::getSaveFileName(parent, caption, dir, filters, &filter,
                                                      QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return SaveChoice{name, filter};
}

std::optional<QString> WidgetPrompts::folderName(QWidget* parent, const QString& caption, const QString& dir)
{
    // A cancelled folder dialog returns an empty name, as the file dialogs do.
    const QString name = QFileDialog::getExistingDirectory(parent, caption, dir);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

int WidgetPrompts::execDialog(QDialog& dialog)
{
    // Runs the dialog modally and returns exec's result unchanged.
    return dialog.exec();
}
