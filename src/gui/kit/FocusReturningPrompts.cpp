// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/FocusReturningPrompts.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// Notes the focus widget; when it goes out of scope and no widget has the focus, the noted one
// gets it back, with its window made active again.
class FocusReturn
{
public:
    // The focus widget is noted at construction, before the wrapped box opens, because the box
    // takes the focus.
    FocusReturn()
        : m_widget(QApplication::focusWidget())
    {
    }
    ~FocusReturn()
    {
        // The focus is only given back if the noted widget still exists (QPointer turns null once
        // it is deleted) and is visible, and if no widget holds the focus already, so a dialog
        // that moved the focus on purpose keeps that choice.
        if (!m_widget || QApplication::focusWidget() || !m_widget->isVisible())
            return;
        // The window is activated first because setFocus only takes effect in the active window.
        m_widget->window()->activateWindow();
        m_widget->setFocus(Qt::ActiveWindowFocusReason);
    }
    // Copying is forbidden so that each scope has exactly one object that gives the focus back.
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_widget;
};

} // namespace

// Each method below follows this pattern: a FocusReturn on the stack, then the forwarded call. Its
// destructor runs after the wrapped prompt has returned, and also when that prompt throws.
void FocusReturningPrompts::message(QWidget* parent, const QString& text, const QString& title)
{
    const FocusReturn back;
    m_prompts.message(parent, text, title);
}

void FocusReturningPrompts::warning(QWidget* parent, const QString& text, const QString& title)
{
    const FocusReturn back;
    m_prompts.warning(parent, text, title);
}

void FocusReturningPrompts::error(QWidget* parent, const QString& text)
{
    const FocusReturn back;
    m_prompts.error(parent, text);
}

// The wrapped answer is returned unchanged; the focus is given back while the return value is
// passed out.
bool FocusReturningPrompts::ask(QWidget* parent, const QString& title, const QString& text)
{
    const FocusReturn back;
    return m_prompts.ask(parent, title, text);
}

std::optional<QString> FocusReturningPrompts::inputQuery(QWidget* parent, const QString& caption,
                                                         const QString& prompt, const QString& text)
{
    const FocusReturn back;
    return m_prompts.inputQuery(parent, caption, prompt, text);
}

std::optional<QString> FocusReturningPrompts::openFileName(QWidget* parent, const QString& caption,
                                                           const QString& dir, const QString& filter)
{
    const FocusReturn back;
    return m_prompts.openFileName(parent, caption, dir, filter);
}

std::optional<QString> FocusReturningPrompts::saveFileName(QWidget* parent, const QString& caption,
                                                           const QString& dir, const QString& filter)
{
    const FocusReturn back;
    return m_prompts.saveFileName(parent, caption, dir, filter);
}

// Forwarding to the wrapped object's own saveFileAndFilter keeps whatever filter that object
// reports, instead of the base class's guess from the extension.
std::optional<Prompts::SaveChoice> FocusReturningPrompts::saveFileAndFilter(QWidget* parent, const QString& caption,
                                                                            const QString& dir,
                                                                            const QString& filters)
{
    const FocusReturn back;
    return m_prompts.saveFileAndFilter(parent, caption, dir, filters);
}

std::optional<QString> FocusReturningPrompts::folderName(QWidget* parent, const QString& caption, const QString& dir)
{
    const FocusReturn back;
    return m_prompts.folderName(parent, caption, dir);
}

// The same applies to the program's own modal dialogs: once exec returns, the widget that had the
// focus before gets it back.
int FocusReturningPrompts::execDialog(QDialog& dialog)
{
    const FocusReturn back;
    return m_prompts.execDialog(dialog);
}
