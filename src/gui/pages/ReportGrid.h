// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/EuerReport.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

// The report grid's cells: the first row shown is the view's header, the others are the
// model's rows. With income the expense block's header is one of them, drawn as a header.
class ReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setReport(const report::ReportData& data);
    const report::ReportData& report() const { return m_data; }
    // A row inside the grid that heads a block (column 0 reads "Zeile").
    bool isHeaderRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    report::ReportData m_data;
    QList<QStringList> m_rows;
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
