// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/ReportGrid.h"

#include <QPainter>

// The whole table changes, so the model is reset around replacing the data; row 0 of m_rows
// becomes the view's header and the rest become the grid rows.
void ReportModel::setReport(const report::ReportData& data)
{
    beginResetModel();
    m_data = data;
    m_rows = report::shownRows(data);
    endResetModel();
}

bool ReportModel::isHeaderRow(int row) const
{
    // Grid row r shows m_rows[r + 1], so the check looks at that entry: with m_rows [header, a, b,
    // Zeile-row, c], grid row 2 is the header row.
    return row + 1 < m_rows.size() && m_rows[row + 1].value(0) == QLatin1String("Zeile");
}

int ReportModel::rowCount(const QModelIndex& parent) const
{
    // One row fewer than m_rows because m_rows[0] is shown as the horizontal header; empty m_rows
    // gives 0, not -1.
    return parent.isValid() ? 0 : std::max(0, int(m_rows.size()) - 1);
}

int ReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : report::kColumns;
}

QVariant ReportModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() + 1 >= m_rows.size())
        return {};
    // value() yields an empty string for a column that row lacks.
    return m_rows[index.row() + 1].value(index.column());
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers{QStringLiteral("Zeile"), QStringLiteral("EÜR-Bezugsfeld"),
                                     QStringLiteral("Summe Netto"), QStringLiteral("AfA"),
                                     QStringLiteral("Summe Brutto")};
    // The header of a built report, before the first build the same texts.
    return m_rows.isEmpty() ? headers.value(section) : m_rows[0].value(section);
}

ReportDelegate::Shown ReportDelegate::amountText(const QString& stored)
{
    // Stored texts are trimmed first: empty text shows nothing and is not red; only exactly "0,00"
    // becomes "-"; any other text, such as " 12,50 ", becomes "12,50 €" in red.
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    if (text == QLatin1String("0,00"))
        return {QStringLiteral("-"), false};
    return {text + QStringLiteral(" €"), true};
}

void ReportDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // qobject_cast gives null for another model, and then every row is drawn as a normal row.
    const auto* model = qobject_cast<const ReportModel*>(index.model());
    if (model && model->isHeaderRow(index.row())) {
        // The expense block's header, below the income block, looks like the view's header.
        painter->fillRect(r, option.palette.button());
        painter->save();
        painter->setPen(option.palette.buttonText().color());
        painter->drawText(r.adjusted(2, 2, -5, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        painter->restore();
        return;
    }
    // Normal rows are drawn on white, or on light grey when selected, since the delegate paints
    // its own background.
    painter->fillRect(r, selected ? QColor(0xcf, 0xcf, 0xcf) : QColor(Qt::white));
    painter->save();
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    const QString text = index.data(Qt::DisplayRole).toString();
    // Columns 0 and 1, line and description, are plain left-aligned text; the others go through
    // amountText and are right-aligned with a margin of 5.
    if (index.column() < 2) {
        painter->drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    } else {
        const Shown shown = amountText(text);
        if (shown.red)
            painter->setPen(Qt::red);
        painter->drawText(r.adjusted(0, 2, -5, 0), Qt::AlignRight | Qt::AlignTop, shown.text);
    }
    painter->restore();
}
