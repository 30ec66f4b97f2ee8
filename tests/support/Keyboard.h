// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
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
