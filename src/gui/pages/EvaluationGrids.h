// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/CategoryEvaluation.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QStyledItemDelegate>

// The category table: one row per entry of the category selection (tick, name, sum).
class CategoryResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { TickedRole = Qt::UserRole + 1 };

    explicit CategoryResultModel(QList<evaluation::CategoryEntry>& entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Call after the entries changed.
    void refresh();
    void toggle(int row);

private:
    QList<evaluation::CategoryEntry>& m_entries;
};

// The booking table of an evaluation: one row per contributing booking or split part.
class ResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { BookingRowRole = Qt::UserRole + 1 };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(evaluation::ResultRows rows);
    const evaluation::ResultRows& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Column 4 shows the amount with two decimals, without thousands points, and " € ".
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    evaluation::ResultRows m_rows;
};

// Draws the tick images, the names and the sums of the category table.
class CategoryResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CategoryResultDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap m_ticked;
    QPixmap m_unticked;
};

// Texts shortened to the column width; the amount right-aligned.
class ResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
