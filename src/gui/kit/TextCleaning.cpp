// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/TextCleaning.h"

#include "gui/kit/Prompts.h"
#include "core/base/Cp1252.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextEdit>

namespace {

// Property that marks an object as hooked, so repeated events never connect the same field twice.
const char kHooked[] = "zwTextCleaning";

// The cursor position in the cleaned text that matches pos in the original.
int cleanedPosition(const QString& text, int pos)
{
    // Cleaning only the part before pos gives the new length. For "a\r\nb" with pos 3, the prefix
    // "a\r\n" cleans to "a ", so the position is 2.
    return int(cleanFieldText(text.left(pos)).size());
}

bool isClean(const QString& text)
{
    // Tab, CR and LF are Other_Control characters, so any of them makes the text unclean.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

void cleanLineEdit(QLineEdit* edit)
{
    const QString text = edit->text();
    // Returning early also ends the cycle: setText fires textChanged again, and on that second
    // pass the text is clean.
    if (isClean(text))
        return;
    const int pos = cleanedPosition(text, edit->cursorPosition());
    edit->setText(cleanFieldText(text));
    edit->setCursorPosition(pos);
}

template<typename Edit>
void cleanTextEdit(Edit* edit)
{
    const QString text = edit->toPlainText();
    // A pasted line break makes a second block, whatever toPlainText() shows for it.
    if (isClean(text) && edit->document()->blockCount() <= 1)
        return;
    const int pos = cleanedPosition(text, edit->textCursor().position());
    edit->setPlainText(cleanFieldText(text));
    QTextCursor cursor = edit->textCursor();
    // The position is clamped to the new text's length, so setPosition never gets a position past
    // the end.
    cursor.setPosition(std::min(pos, int(edit->toPlainText().size())));
    edit->setTextCursor(cursor);
}

void hook(QObject* o)
{
    if (o->property(kHooked).isValid())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(o)) {
        // The mark is set before the spin-box check, so a spin box's line edit is not examined
        // again on later events.
        o->setProperty(kHooked, true);
        // Spin and date boxes keep their own validated text.
        if (qobject_cast<QAbstractSpinBox*>(line->parent()))
            return;
        // The edit is the connection's context, so the connection ends when the edit is deleted.
        QObject::connect(line, &QLineEdit::textChanged, line, [line] { cleanLineEdit(line); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(o)) {
        o->setProperty(kHooked, true);
        QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [plain] {
            // Read-only fields are skipped: text set by the program stays as it was set.
            if (!plain->isReadOnly())
                cleanTextEdit(plain);
        });
    } else if (auto* rich = qobject_cast<QTextEdit*>(o)) {
        o->setProperty(kHooked, true);
        QObject::connect(rich, &QTextEdit::textChanged, rich, [rich] {
            if (!rich->isReadOnly())
                cleanTextEdit(rich);
        });
    }
}

class TextCleaner : public QObject
{
public:
    using QObject::QObject;
    // The filter only watches. It returns false, so every event still reaches its widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every way text gets into a field passes one of these first: shown, focused, typed,
        // pasted with the keyboard or the mouse, dropped, composed.
        switch (event->type()) {
        // Polish comes before the first show, so most fields are hooked before any text can be
        // entered.
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::DragEnter:
        case QEvent::Drop:
            if (watched->isWidgetType())
                hook(watched);
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<TextCleaner>& installed()
{
    // The cleaner is a child of the application, so QPointer becomes null when the application is
    // deleted; a later application then gets a new cleaner.
    static QPointer<TextCleaner> cleaner;
    return cleaner;
}

} // namespace

QString cleanFieldText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR of a CRLF pair is skipped and the LF becomes the blank; a lone CR becomes a blank
        // itself. "a\r\n\tb" becomes "a  b".
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // the LF of the pair gives the blank
        // Other control characters are dropped entirely, without a blank.
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            out += u' ';
        else if (c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

void installTextCleaning()
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application there is nothing to filter; with a live cleaner, a second install does
    // nothing.
    if (!app || installed())
        return;
    installed() = new TextCleaner(app);
    app->installEventFilter(installed());
}

// Registers installTextCleaning to run when the QCoreApplication is constructed, so every field is
// covered without an explicit call.
Q_COREAPP_STARTUP_FUNCTION(installTextCleaning)

namespace {

// Takes the characters out of a line edit; the caret stays behind what was kept before it.
// Returns what was taken out.
QStringList keepStorable(QLineEdit* edit)
{
    const QString text = edit->text();
    // Nothing to take out means the text is left as it is and an empty list is returned.
    const QStringList bad = cp1252::unencodableCharacters(text);
    if (bad.isEmpty())
        return bad;
    // The caret is placed after what was kept before it. For "aXb" where X cannot be stored and
    // the caret is at 3, the prefix cleans to "ab", so the caret goes to 2.
    const int pos = int(cp1252::withoutUnencodable(QStringView(text).left(edit->cursorPosition())).size());
    // setText fires textChanged again; that pass finds nothing to take out, so there is neither a
    // loop nor a second message.
    edit->setText(cp1252::withoutUnencodable(text));
    edit->setCursorPosition(pos);
    return bad;
}

QStringList keepStorable(QPlainTextEdit* edit)
{
    const QString text = edit->toPlainText();
    const QStringList bad = cp1252::unencodableCharacters(text);
    if (bad.isEmpty())
        return bad;
    const int pos = int(cp1252::withoutUnencodable(QStringView(text).left(edit->textCursor().position())).size());
    edit->setPlainText(cp1252::withoutUnencodable(text));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(std::min(pos, int(edit->toPlainText().size())));
    edit->setTextCursor(cursor);
    return bad;
}

void tellRefused(QWidget* field, Prompts& prompts, const QStringList& refused)
{
    if (refused.isEmpty())
        return;
    // The message is shown over the field's window; its ending depends on whether one character or
    // several were taken out.
    prompts.message(field->window(), cp1252::unencodableMessage(refused)
                                         + (refused.size() == 1 ? QStringLiteral(" Es wurde nicht übernommen.")
                                                                : QStringLiteral(" Sie wurden nicht übernommen.")));
}

void guardLineEdit(QLineEdit* edit, Prompts& prompts)
{
    // prompts is captured by reference, so it must outlive the edit.
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit, &prompts] { tellRefused(edit, prompts, keepStorable(edit)); });
}

// Cell editors of an item view get the guard as they are made.
class StorableTextDelegate : public QStyledItemDelegate
{
public:
    StorableTextDelegate(Prompts& prompts, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_prompts(prompts)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base delegate makes the editor; keepStorableText guards the kinds of editor it
        // handles and leaves any other kind unguarded.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            keepStorableText(editor, m_prompts);
        return editor;
    }

private:
    Prompts& m_prompts;
};

} // namespace

void keepStorableText(QWidget* field, Prompts& prompts)
{
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (combo->lineEdit())
            guardLineEdit(combo->lineEdit(), prompts);
    } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
        guardLineEdit(line, prompts);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        QObject::connect(plain, &QPlainTextEdit::textChanged, plain,
                         [plain, &prompts] { tellRefused(plain, prompts, keepStorable(plain)); });
    } else if (auto* view = qobject_cast<QAbstractItemView*>(field)) {
        // The view is the delegate's parent, so the delegate is deleted with the view.
        view->setItemDelegate(new StorableTextDelegate(prompts, view));
        // Items filled in some other way than through an editor.
        if (auto* table = qobject_cast<QTableWidget*>(view)) {
            // item->setText fires itemChanged again; that pass finds nothing to take out and
            // returns, so the message appears once.
            QObject::connect(table, &QTableWidget::itemChanged, table, [table, &prompts](QTableWidgetItem* item) {
                const QStringList bad = cp1252::unencodableCharacters(item->text());
                if (bad.isEmpty())
                    return;
                item->setText(cp1252::withoutUnencodable(item->text()));
                tellRefused(table, prompts, bad);
            });
        }
    }
}

// Checks without changing the text: only true when every character can be stored; otherwise the
// user is told and false comes back.
bool isStorableText(const QString& text, QWidget* parent, Prompts& prompts)
{
    const QStringList bad = cp1252::unencodableCharacters(text);
    if (bad.isEmpty())
        return true;
    prompts.message(parent, cp1252::unencodableMessage(bad) + QStringLiteral(" Bitte ändern Sie den Namen."));
    return false;
}
