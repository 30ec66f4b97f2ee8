// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/PageFrame.h"

#include "gui/kit/WidgetRoutines.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Paints the widget's own background in the colour by changing the Window role of a copy of its
// palette; without setAutoFillBackground a plain QWidget or QFrame would leave that colour
// unpainted.
void fill(QWidget* w, const QColor& colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

} // namespace

// Builds the whole frame once: a vertical layout holding the title bar over a body row, the body
// row holding the fixed-width action panel at the left and a column of header strip over content
// at the right.
PageFrame::PageFrame(const QString& caption, const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
{
    // Zero margins and spacing let the coloured strips meet each other and the window edges
    // without gaps.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* titleBar = new QFrame(this);
    titleBar->setFixedHeight(24);
    fill(titleBar, QColor(0x80, 0x80, 0x80));
    m_titleLayout = new QHBoxLayout(titleBar);
    m_titleLayout->setContentsMargins(8, 0, 8, 0);
    m_title = new QLabel(title, titleBar);
    m_title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    setFontSizeOffset(m_title, 4);
    m_titleLayout->addWidget(m_title);
    // The stretch keeps the title at the left; widgets a page adds later through titleLayout()
    // come after it, so they sit at the right.
    m_titleLayout->addStretch(1);
    outer->addWidget(titleBar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Stretch factor 1 gives the body all the height left below the fixed 24-pixel title bar.
    outer->addLayout(body, 1);

    auto* actionPanel = new QFrame(this);
    actionPanel->setFixedWidth(168);
    fill(actionPanel, QColor(0xc0, 0xc0, 0xc0));
    m_actions = new QVBoxLayout(actionPanel);
    m_actions->setContentsMargins(0, 0, 0, 6);
    m_actions->setSpacing(1);
    auto* actionsStrip = makeStrip(QStringLiteral("   Aktionen"), QColor(0xa7, 0xa7, 0xa7), 26, actionPanel);
    // makeStrip gives its strip exactly one QLabel, so findChild finds the caption label to make
    // it bold.
    actionsStrip->findChild<QLabel*>()->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_actions->addWidget(actionsStrip);
    m_actions->addSpacing(4);
    // This closing stretch keeps the actions at the top, and addActionWidget relies on it staying
    // the last item of m_actions.
    m_actions->addStretch(1);
    body->addWidget(actionPanel);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    m_header = new QFrame(this);
    m_header->setFixedHeight(26);
    fill(m_header, QColor(0xff, 0xff, 0xce));
    m_headerLayout = new QHBoxLayout(m_header);
    m_headerLayout->setContentsMargins(6, 0, 6, 0);
    right->addWidget(m_header);
    // Pages put their own widgets into this layout; its stretch factor 1 gives it the height below
    // the 26-pixel header.
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    right->addLayout(m_content, 1);
    body->addLayout(right, 1);
}

QPushButton* PageFrame::addAction(const QString& text, const QString& objectName)
{
    QPushButton* button = makeLink(text, objectName, this);
    button->setContentsMargins(0, 0, 0, 0);
    addActionWidget(button);
    return button;
}

void PageFrame::addActionSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    addActionWidget(line);
}

// Inserts at count() - 1, the index of the closing stretch: right after construction the layout
// holds strip, spacing and stretch, so count() is 3 and the first action goes to index 2. Anything
// added to m_actions after the stretch would break this.
void PageFrame::addActionWidget(QWidget* widget)
{
    // Before the closing stretch.
    m_actions->insertWidget(m_actions->count() - 1, widget);
}

// The text may be empty, as when a page fills the label later; callers reach the label through
// findChild, and the right margin of 4 keeps it off the strip's right edge.
QFrame* PageFrame::makeStrip(const QString& text, const QColor& colour, int height, QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setFixedHeight(height);
    fill(strip, colour);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 4, 0);
    auto* label = new QLabel(text, strip);
    layout->addWidget(label);
    layout->addStretch(1);
    return strip;
}

// The note goes after whatever the page has already put into the content layout, so a page calls
// this after adding its main widget to have the note below it.
QLabel* PageFrame::addNote(const QString& objectName)
{
    auto* note = new QLabel(this);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText); // it may quote a ledger's text
    note->setStyleSheet(QStringLiteral("QLabel { color: #800000; background: #ffffce; "
                                       "border-top: 1px solid #a7a7a7; padding: 4px 6px; }"));
    note->setVisible(false);
    m_content->addWidget(note);
    return note;
}

void PageFrame::showNote(QLabel* note, const QString& text)
{
    note->setText(text);
    // Empty text hides the note, so showNote(note, QString()) clears it.
    note->setVisible(!text.isEmpty());
}

QPushButton* PageFrame::makeLink(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // TabFocus keeps a mouse click from moving the focus away from the page's lists and tables.
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #0000ff; text-align: left; border: none; padding: 3px 12px; background: transparent; }"
        "QPushButton:hover { text-decoration: underline; }"
        "QPushButton:disabled { color: #808080; }"));
    return button;
}
