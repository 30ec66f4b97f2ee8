// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/kit/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>
#include <variant>

// A Prompts fake for tests: answers come from a queue filled in advance, and every call is
// recorded. Messages and errors need no answer. A question nobody scripted, or one of another
// kind than the next answer, fails the running test.
class ScriptedPrompts : public Prompts
{
public:
    struct Asked
    {
        QString kind; // "message", "warning", "error", "ask", "input", "open", "save", "folder", "dialog"
        QString title;
        QString text;
    };
    using DialogAnswer = std::function<int(QDialog&)>;
    DialogAnswer unscriptedDialog;

    QList<Asked> asked;
    // A real box takes the focus when it opens, and when it closes nobody gives it back (so it
    // is without a window manager, and under the offscreen platform). With this set, every box,
    // question and file dialog stands in as a window that opens over its parent, becomes active
    // and closes, so that a test meets the focus as the user does after the box.
    bool boxesTakeTheFocus = false;
    // For a test that only looks at what a command asks: with this set, a prompt nobody scripted
    // does not fail the test but is answered as a user who declines would answer it (No, Cancel),
    // and a dialog is handed to unscriptedDialog (rejected without one).
    bool refuseUnscripted = false;

    void answerAsk(bool yes) { m_answers.emplace_back(yes); }
    // For inputQuery and the file and folder dialogs; nullopt is Cancel.
    void answerText(std::optional<QString> text) { m_answers.emplace_back(std::move(text)); }
    // Receives the dialog before it would be shown; returns QDialog::Accepted or Rejected.
    void answerDialog(DialogAnswer fill) { m_answers.emplace_back(std::move(fill)); }

    bool allAnswered() const { return m_answers.empty(); }
    // Texts of the message boxes and error displays, in order.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const Asked& a : asked)
            if (a.kind == QLatin1String("message") || a.kind == QLatin1String("warning")
                || a.kind == QLatin1String("error"))
                out << a.text;
        return out;
    }

    void message(QWidget* parent, const QString& text, const QString& title = QString()) override
    {
        asked.append({QStringLiteral("message"), title, text});
        standInBox(parent);
    }
    void warning(QWidget* parent, const QString& text, const QString& title = QString()) override
    {
        asked.append({QStringLiteral("warning"), title, text});
        standInBox(parent);
    }
    void error(QWidget* parent, const QString& text) override
    {
        asked.append({QStringLiteral("error"), QString(), text});
        standInBox(parent);
    }
    bool ask(QWidget* parent, const QString& title, const QString& text) override
    {
        asked.append({QStringLiteral("ask"), title, text});
        standInBox(parent);
        const bool* yes = next<bool>(text);
        return yes && *yes;
    }
    std::optional<QString> inputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                      const QString& text) override
    {
        asked.append({QStringLiteral("input"), caption, prompt + QLatin1Char('|') + text});
        standInBox(parent);
        return textAnswer(prompt);
    }
    std::optional<QString> openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) override
    {
        asked.append({QStringLiteral("open"), caption, dir + QLatin1Char('|') + filter});
        standInBox(parent);
        return textAnswer(caption);
    }
    std::optional<QString> saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) override
    {
        asked.append({QStringLiteral("save"), caption, dir + QLatin1Char('|') + filter});
        standInBox(parent);
        return textAnswer(caption);
    }
    std::optional<QString> folderName(QWidget* parent, const QString& caption, const QString& dir) override
    {
        asked.append({QStringLiteral("folder"), caption, dir});
        standInBox(parent);
        return textAnswer(caption);
    }
    int execDialog(QDialog& dialog) override
    {
        asked.append({QStringLiteral("dialog"), dialog.windowTitle(), dialog.objectName()});
        if (refuseUnscripted && m_answers.empty())
            return unscriptedDialog ? unscriptedDialog(dialog) : int(QDialog::Rejected);
        const DialogAnswer* fill = next<DialogAnswer>(dialog.windowTitle());
        return fill ? (*fill)(dialog) : int(QDialog::Rejected);
    }

private:
    using Answer = std::variant<bool, std::optional<QString>, DialogAnswer>;
    std::deque<Answer> m_answers;
    std::deque<Answer> m_used; // keeps answers alive while their pointer is in use

    void standInBox(QWidget* parent) const
    {
        if (!boxesTakeTheFocus)
            return;
        QDialog box(parent ? parent->window() : nullptr);
        box.setObjectName(QStringLiteral("standInBox"));
        box.show();
        QApplication::setActiveWindow(&box);
        if (!QTest::qWaitForWindowActive(&box))
            QTest::qFail("the stand-in box did not become active", __FILE__, __LINE__);
        box.hide();
    }

    template <typename T>
    const T* next(const QString& what)
    {
        if (m_answers.empty()) {
            if (refuseUnscripted)
                return nullptr;
            QTest::qFail(qPrintable(QStringLiteral("unscripted prompt: ") + what), __FILE__, __LINE__);
            return nullptr;
        }
        m_used.push_back(std::move(m_answers.front()));
        m_answers.pop_front();
        const T* answer = std::get_if<T>(&m_used.back());
        if (!answer)
            QTest::qFail(qPrintable(QStringLiteral("prompt of another kind than scripted: ") + what), __FILE__,
                         __LINE__);
        return answer;
    }
    std::optional<QString> textAnswer(const QString& what)
    {
        const std::optional<QString>* text = next<std::optional<QString>>(what);
        return text ? *text : std::nullopt;
    }
};
