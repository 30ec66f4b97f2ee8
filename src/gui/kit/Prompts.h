// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

// The application title. It is not made Qt's application display name, because Qt would then
// append it to every window caption.
inline const QString kApplicationTitle = QStringLiteral("Zettelwerk 2011");

// Everything that blocks on the user goes through this one interface: message boxes,
// Yes/No questions, input queries, file dialogs and the modal run of our own dialogs.
// The program uses WidgetPrompts; tests pass a scripted fake.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // Message box with an OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& title = QString()) = 0;
    // The same with a warning icon: something the user asked for could not be done.
    virtual void warning(QWidget* parent, const QString& text, const QString& title = QString()) = 0;
    // The standard error display for a failed command (conversion error, failed write).
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Yes/No question box with a question icon; true for Yes.
    virtual bool ask(QWidget* parent, const QString& title, const QString& text) = 0;
    // Input query: caption, prompt, pre-filled text; nothing on Cancel.
    virtual std::optional<QString> inputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                              const QString& text) = 0;
    // Filters in Qt form, e.g. "Zettelwald (*.zwk)".
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                                const QString& filter) = 0;
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                                const QString& filter) = 0;
    // A save dialog that also returns which of the filters ("A (*.a);;B (*.b)") was chosen. The
    // plain form takes the filter that names the chosen file's extension, else the first.
    struct SaveChoice
    {
        QString fileName;
        QString filter;
    };
    virtual std::optional<SaveChoice> saveFileAndFilter(QWidget* parent, const QString& caption, const QString& dir,
                                                        const QString& filters);
    virtual std::optional<QString> folderName(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // Shows one of our own dialogs modally and returns its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
};

// The real thing: QMessageBox, QInputDialog, QFileDialog, QDialog::exec().
class WidgetPrompts : public Prompts
{
public:
    void message(QWidget* parent, const QString& text, const QString& title = QString()) override;
    void warning(QWidget* parent, const QString& text, const QString& title = QString()) override;
    void error(QWidget* parent, const QString& text) override;
    bool ask(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> inputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                      const QString& text) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) override;
    std::optional<SaveChoice> saveFileAndFilter(QWidget* parent, const QString& caption, const QString& dir,
                                                const QString& filters) override;
    std::optional<QString> folderName(QWidget* parent, const QString& caption, const QString& dir) override;
    int execDialog(QDialog& dialog) override;
};
