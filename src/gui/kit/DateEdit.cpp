// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/DateEdit.h"

#include "gui/kit/WidgetRoutines.h"
#include "core/base/Numbers.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The calendar popup is not built here; showCalendar creates it on first use.
DateEdit::DateEdit(QWidget* parent)
    : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    // Digits and points only; the length of "dd.mm.yyyy".
    m_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), m_edit));
    m_edit->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // The filter on the edit catches F4 and Alt+Down before the line edit handles them.
    m_edit->installEventFilter(this);
    // The field opens with a date in it: a date typed on entering replaces it.
    selectTextOnEntry(m_edit);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setToolTip(QStringLiteral("Kalender"));
    // One tab stop for the whole field; the calendar opens with Alt+Down or F4 as well.
    m_button->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focus given to the DateEdit goes to the line edit. The copied size policy makes layouts
    // treat the pair like a plain line edit.
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(m_edit->sizePolicy());

    connect(m_edit, &QLineEdit::textChanged, this, &DateEdit::textChanged);
    // A complete date is shown in the one form it is stored in once the user leaves the field.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        QDate d;
        // The text is rewritten only when it parses and differs from the formatted form. An
        // already formatted date causes no extra textChanged.
        if (dates::tryParseTyped(m_edit->text(), d) && m_edit->text() != dates::format(d))
            m_edit->setText(dates::format(d));
    });
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
}

void DateEdit::setDate(const QDate& date)
{
    // An invalid date clears the field instead of writing a text that does not parse.
    m_edit->setText(date.isValid() ? dates::format(date) : QString());
}

QDate DateEdit::date() const
{
    QDate d;
    return dates::tryParseTyped(m_edit->text(), d) ? d : QDate();
}

bool DateEdit::hasValidDate() const
{
    return date().isValid();
}

void DateEdit::textChanged()
{
    const QDate d = date();
    // m_lastEmitted suppresses repeats: reformatting the same date emits nothing. Clearing the
    // field does not reset it, so clearing and retyping the same date emits no dateChanged.
    if (d.isValid() && d != m_lastEmitted) {
        m_lastEmitted = d;
        Q_EMIT dateChanged(d);
    }
}

void DateEdit::showCalendar()
{
    if (!isEnabled())
        return;
    // The popup is built once and reused. As a Qt::Popup it closes by itself on a click outside
    // it.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->setGridVisible(true);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_calendar);
        // A click on a day, or Enter on the chosen day, takes it.
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pickFromCalendar);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pickFromCalendar);
    }
    const QDate current = date();
    // When the field holds no valid date, the calendar starts on today.
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    // adjustSize runs before placing the popup, so the height and width used below are its real
    // size.
    m_popup->adjustSize();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        if (pos.y() + m_popup->height() > avail.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        // std::max keeps the upper bound from falling below avail.left() when the popup is wider
        // than the screen, which std::clamp requires. With left 0, right 1919 and width 250, x
        // stays between 0 and 1669.
        pos.setX(std::clamp(pos.x(), avail.left(), std::max(avail.left(), avail.right() - m_popup->width())));
    }
    m_popup->move(pos);
    m_popup->show();
    m_calendar->setFocus();
}

void DateEdit::pickFromCalendar(const QDate& date)
{
    // Focus returns to the edit with all text selected, so typing right after picking replaces the
    // picked date.
    m_popup->hide();
    setDate(date);
    m_edit->setFocus();
    m_edit->selectAll();
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            showCalendar();
            // The key is consumed, so the line edit never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DateEdit::changeEvent(QEvent* event)
{
    // A popup still open when the field becomes disabled is hidden, so no date can be picked into
    // a disabled field.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_popup)
        m_popup->hide();
    QWidget::changeEvent(event);
}
