// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The frame every page of the main window shares: grey title bar, the silver action panel
// headed "   Aktionen" at the left, and at the right a light yellow header strip over the content.
class PageFrame : public QWidget
{
    Q_OBJECT
public:
    PageFrame(const QString& caption, const QString& title, QWidget* parent = nullptr);

    QString caption() const { return m_caption; } // identifies the page
    QLabel* titleLabel() const { return m_title; }
    QHBoxLayout* titleLayout() const { return m_titleLayout; }
    QHBoxLayout* headerLayout() const { return m_headerLayout; }
    QFrame* headerStrip() const { return m_header; }
    QVBoxLayout* contentLayout() const { return m_content; }

    // A flat blue link button in the action panel.
    QPushButton* addAction(const QString& text, const QString& objectName);
    void addActionSeparator();
    void addActionWidget(QWidget* widget);
    // A hidden note strip at the end of the content, for what a page leaves out: maroon on the
    // header's yellow, wrapped. Shown with showNote.
    QLabel* addNote(const QString& objectName);
    static void showNote(QLabel* note, const QString& text);

    // A strip in the colour of the header, e.g. for a list's title.
    static QFrame* makeStrip(const QString& text, const QColor& colour, int height, QWidget* parent);
    // A flat blue link button.
    static QPushButton* makeLink(const QString& text, const QString& objectName, QWidget* parent);

private:
    QString m_caption;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_titleLayout = nullptr;
    QVBoxLayout* m_actions = nullptr;
    QFrame* m_header = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QVBoxLayout* m_content = nullptr;
};
