// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/WidgetRoutines.h"

#include "gui/kit/TextCleaning.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

namespace {

// Name of the dynamic property that setFontSizeOffset writes and adjust reads back. A widget that
// never got an offset reads as 0 through toInt and so gets 8 points.
const char kOffsetProperty[] = "zwFontSizeOffset";

// None leaves the widget's font as it is. Keep sets family and size but leaves bold, italic and
// underline. Plain also clears those three.
enum class FontKind { None, Keep, Plain };

// The order of the tests matters. Tree and table views are item views too, so they are tested
// first and become Plain, while list views and headers fall through to Keep. A stacked widget is
// also a QFrame and is caught before the exact-QFrame test.
FontKind fontKind(const QWidget* w)
{
    // Edits, notebooks, trees and grids get a plain style.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QStackedWidget*>(w)
        || qobject_cast<const QTreeView*>(w) || qobject_cast<const QTableView*>(w))
        return FontKind::Plain;
    // A date or time edit is a spin box, so it is split off here: it goes Plain, and every other
    // spin box keeps its style flags.
    if (qobject_cast<const QAbstractSpinBox*>(w))
        return w->inherits("QDateTimeEdit") ? FontKind::Plain : FontKind::Keep;
    if (qobject_cast<const QHeaderView*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QToolBar*>(w) || qobject_cast<const QLabel*>(w)
        || qobject_cast<const QAbstractButton*>(w))
        return FontKind::Keep;
    // Plain frames serve as panels.
    if (w->metaObject() == &QFrame::staticMetaObject)
        return FontKind::Keep;
    // Widgets of any other class, including QFrame subclasses not listed above, keep their font
    // untouched.
    return FontKind::None;
}

void adjust(QWidget* w)
{
    const FontKind kind = fontKind(w);
    if (kind == FontKind::None)
        return;
    QFont font = w->font();
    font.setFamily(QStringLiteral("Arial"));
    // Offset 2, as the status panels set, gives 10 points; offset 4 gives 12.
    font.setPointSize(8 + w->property(kOffsetProperty).toInt());
    if (kind == FontKind::Plain) {
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
    }
    w->setFont(font);
}

} // namespace

// Binary search for the smallest prefix length lo whose width with the dots is not below width -
// 8. Example with 10-px characters, 9-px dots, width 100 and a 12-character text of 120 px: 120 >
// 94, limit 92. mid 6 gives 69 < 92, so lo = 7; mid 9 gives 99, so hi = 9; mid 8 gives 89, so lo =
// 9. Result: 9 characters plus "..." at 99 px.
QString fitTextToWidth(const QString& text, int width, const QFontMetrics& metrics)
{
    if (metrics.horizontalAdvance(text) <= width - 6)
        return text;
    const QString dots = QStringLiteral("...");
    const int limit = width - 8;
    // The prefix width grows with its length: search the shortest prefix that reaches the limit.
    qsizetype lo = 0;
    // The upper bound includes the whole text, so if no shorter prefix reaches the limit the
    // result is the full text plus "...".
    qsizetype hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        // The search relies on a prefix's width never shrinking as it grows by a character.
        if (metrics.horizontalAdvance(text.left(mid) + dots) < limit)
            lo = mid + 1;
        else
            hi = mid;
    }
    return text.left(lo) + dots;
}

void setFontSizeOffset(QWidget* widget, int offset)
{
    widget->setProperty(kOffsetProperty, offset);
}

// Also ensures the text cleaning is installed, which is harmless when repeated. findChildren
// searches recursively, so nested widgets are adjusted too, but the window's own font is left
// alone.
void adjustFonts(QWidget* window)
{
    // Every form passes here: the text fields' cleaning is surely in place (normally it is
    // installed with the application object already).
    installTextCleaning();
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children)
        adjust(w);
}

void markInvalid(QWidget* field, bool invalid, const QString& tooltip)
{
    // Returning when the state is unchanged keeps repeated calls during typing from rewriting the
    // tooltip and style sheet. A new tooltip given while the field is already marked is therefore
    // not applied.
    if (field->property("zwInvalid").toBool() == invalid)
        return;
    field->setProperty("zwInvalid", invalid);
    field->setToolTip(invalid ? tooltip : QString());
    // The field's whole style sheet is replaced while marked and emptied when unmarked.
    field->setStyleSheet(invalid ? QStringLiteral("border: 1px solid red;") : QString());
}

namespace {

// Event filter installed on the field it watches. It keeps one flag per field recording whether
// the user has worked in it.
class SelectTextOnEntry : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // Typing, clicking and input-method composition all count as working in the field.
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
            m_untouched = false;
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Window activation, and a setFocus() call without a reason (Qt's default is
            // OtherFocusReason), count as the window opening. They select the text only while the
            // field is untouched.
            const bool opening = reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason;
            // A mouse click brings MouseFocusReason and is not listed, so the caret stays where
            // the user clicked.
            const bool select = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                                || reason == Qt::ShortcutFocusReason || (m_untouched && opening);
            if (!select)
                break;
            // The field takes the focus first; some place their caret on the way.
            watched->event(event);
            // Selecting after the field has handled FocusIn itself keeps its own caret placement
            // from undoing the selection.
            if (auto* line = qobject_cast<QLineEdit*>(watched))
                line->selectAll();
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
                spin->selectAll();
            // Returning true keeps the field from handling the same FocusIn event a second time.
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Set false by the first key press, click or input event; it is never set back to true.
    bool m_untouched = true;
};

} // namespace

void selectTextOnEntry(QWidget* field)
{
    // The filter is a child of the field, so it is deleted together with the field.
    field->installEventFilter(new SelectTextOnEntry(field));
}
