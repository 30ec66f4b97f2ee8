// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/kit/Prompts.h"

// Passes every box, question and dialog on to another Prompts and, when it has closed and taken
// the keyboard focus with it, gives the focus back to the widget that had it. Without a window
// manager nobody else does, and some managers leave it to the program: the window under the box
// would take no key (Del, Ctrl+Z) until the user clicks into it.
class FocusReturningPrompts : public Prompts
{
public:
    explicit FocusReturningPrompts(Prompts& prompts)
        : m_prompts(prompts)
    {
    }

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

private:
    Prompts& m_prompts;
};
