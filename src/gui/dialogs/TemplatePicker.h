// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TableFile;

// The template picker: searches the record lines of the ledger and hands one result back as a
// template line (text, category, payee, amount, rate, EÜR field joined by 0x01).
class TemplatePicker : public QDialog
{
    Q_OBJECT

public:
    explicit TemplatePicker(const TableFile& table, QWidget* parent = nullptr);

    // "Ausgaben" or "Einnahmen"; set before showing.
    void setSearchMode(const QString& mode) { m_mode = mode; }
    const QStringList& lines() const { return m_lines; }
    // The template line of the selected result row; empty without results.
    QString selectedLine() const;

    std::function<void(const QString& page)> openHelpPage;

    QLineEdit* edFind = nullptr;
    QPushButton* bnStart = nullptr;
    QTableWidget* sgfind = nullptr;

    void onStartSearch();
    void onTake();

private:
    const TableFile& m_table;
    QString m_mode;
    QStringList m_lines;
};
