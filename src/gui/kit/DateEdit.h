// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

// A date field: a plain line edit for "dd.mm.yyyy" and a button with a calendar pop-up.
// Typing is free text, read once it is complete ("3.2.26" and "03.02.2026" are the same day),
// so the caret never jumps between sections and a half-typed or impossible date is never
// turned into another one: date() then is invalid and the dialog refuses it at OK.
class DateEdit : public QWidget
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Shows dd.mm.yyyy; an invalid date empties the field.
    void setDate(const QDate& date);
    // Invalid unless the text is a complete, real date.
    QDate date() const;
    bool hasValidDate() const;
    QLineEdit* lineEdit() const { return m_edit; }

Q_SIGNALS:
    // Only for valid dates, each time the text turns into another one.
    void dateChanged(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCalendar();
    void pickFromCalendar(const QDate& date);
    void textChanged();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QDate m_lastEmitted;
};
