// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

// Types into the value cell of a field editor row as the user does: F2, select all, type, Enter.
inline void typeIntoCell(QTableWidget* grid, int row, const QString& text)
{
    grid->setFocus();
    grid->setCurrentCell(row, 2);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}
