// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>

// keyClicks knows ASCII only; umlauts go in as key events with their text.
inline void typeInto(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
        }
    }
}

// What the user's next key reaches: an open menu, else the widget with the focus, once the
// events before the key are handled. Nothing (and a failed test) when no widget has the focus:
// then the key reaches nothing for the user either.
inline QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000)) {
        QTest::qFail("no widget has the keyboard focus", __FILE__, __LINE__);
        return nullptr;
    }
    return QApplication::focusWidget();
}

// A key as the user presses it; false when it reached nothing.
inline bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = keyTarget();
    if (target)
        QTest::keyClick(target, key, modifiers);
    return target != nullptr;
}

inline bool type(const QString& text)
{
    QWidget* target = keyTarget();
    if (target)
        typeInto(target, text);
    return target != nullptr;
}

// A dialog as its modal run shows it: above the main window and active.
inline bool showActive(QDialog& d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    return QTest::qWaitForWindowActive(&d) && QApplication::focusWidget();
}

// The widget a user reaches on the way in: the edit inside a combo or date box stands for its box.
inline QWidget* namedFocus()
{
    QWidget* w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w;
}

// Alt letters used twice among what the user sees at once: the entries of the menu bar, the
// entries of each menu, and the labelled fields and buttons of the window. One line per letter
// used twice: "Alt+E: &Empfänger: | &EÜR-Bezugsfeld:".
inline QStringList duplicateAltLetters(QWidget* window)
{
    QStringList clashes;
    const auto check = [&](const QStringList& texts) {
        QMap<QString, QStringList> byKey;
        for (const QString& text : texts) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty())
                byKey[key.toString()] << text;
        }
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            if (it->size() > 1)
                clashes << it.key() + QStringLiteral(": ") + it->join(QStringLiteral(" | "));
    };
    const auto visibleTexts = [](const QList<QAction*>& actions) {
        QStringList texts;
        for (const QAction* a : actions)
            if (a->isVisible() && !a->isSeparator())
                texts << a->text();
        return texts;
    };
    QStringList own;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        own << visibleTexts(bar->actions());
        for (const QAction* top : bar->actions())
            if (top->menu())
                check(visibleTexts(top->menu()->actions()));
    }
    // Only the window's own widgets: a dialog open over it has letters of its own.
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && label->window() == window && label->isVisibleTo(window))
            own << label->text();
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->window() == window && button->isVisibleTo(window))
            own << button->text();
    check(own);
    return clashes;
}
