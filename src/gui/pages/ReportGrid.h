// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/EuerReport.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

// The report grid's cells: the header row of the report is the view's header, rows 1 to 36
// are the model's rows 0 to 35.
class ReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setReport(const report::ReportData& data);
    const report::ReportData& report() const { return m_data; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    report::ReportData m_data;
};

// Line and description plain; amounts red with " €", a zero amount as "-", right-aligned.
class ReportDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    struct Shown
    {
        QString text;
        bool red = false;
    };
    // What an amount cell shows for its stored text.
    static Shown amountText(const QString& stored);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
