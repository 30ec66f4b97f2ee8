// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/FieldEditorDialog.h"

#include "commands/BookingEdits.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/TextCleaning.h"
#include "core/base/Errors.h"
#include "core/model/Booking.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Shows one grid row per field definition, in the table's field order: number, name and the
// booking's current value. Only the value column can be edited.
FieldEditorDialog::FieldEditorDialog(Book& book, int row, Prompts& prompts, const bookings::Env& env, QWidget* parent)
    : QDialog(parent)
    , m_book(book)
    , m_row(row)
    , m_prompts(prompts)
    , m_env(env)
{
    setObjectName(QStringLiteral("fieldedit"));
    setWindowTitle(QStringLiteral("Feldeditor ... (Max_ID = %1)").arg(book.lastId));
    resize(715, 461);

    const TableFile& table = book.table;
    // The row count comes from `fieldDefs`, and `onOk` reads exactly these rows back.
    sgFields = new QTableWidget(int(table.fieldDefs.size()), 3, this);
    sgFields->setObjectName(QStringLiteral("sgFields"));
    sgFields->setHorizontalHeaderLabels({QStringLiteral("Feld-Nr"), QStringLiteral("Feld-Name"),
                                         QStringLiteral("Feld-Inhalt")});
    sgFields->verticalHeader()->setVisible(false);
    sgFields->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgFields->verticalHeader()->setDefaultSectionSize(18);
    sgFields->setColumnWidth(0, 46);
    sgFields->setColumnWidth(1, 147);
    sgFields->setColumnWidth(2, 388);
    sgFields->horizontalHeader()->setStretchLastSection(true);
    sgFields->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The values go into the ledger.
    keepStorableText(sgFields, m_prompts);
    // The booking is read from the table once; each field's value is looked up by its definition's
    // name.
    const Booking booking = Booking::fromRow(table, row);
    for (int k = 0; k < int(table.fieldDefs.size()); ++k) {
        const TableFieldDef& def = table.fieldDefs[size_t(k)];
        const QStringList cells{def.number, def.name, booking.value(def.name)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // Number and name cells get only `ItemIsEnabled`, so they can be neither selected nor
            // edited. The value cell keeps the default flags and can be edited on any trigger.
            if (c < 2) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(Qt::white);
            }
            sgFields->setItem(k, c, item);
        }
    }

    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnESC->setObjectName(QStringLiteral("bnESC"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(bnOK);
    buttons->addWidget(bnESC);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sgFields, 1);
    layout->addLayout(buttons);

    connect(bnOK, &QPushButton::clicked, this, &FieldEditorDialog::onOk);
    connect(bnESC, &QPushButton::clicked, this, &QDialog::reject);
    adjustFonts(this);
}

void FieldEditorDialog::onOk()
{
    // A value still in its editor counts as typed: leaving the cell commits it.
    sgFields->setCurrentItem(nullptr);

    bookings::FieldValues values;
    for (int k = 0; k < sgFields->rowCount(); ++k)
        values.append({sgFields->item(k, 1)->text(), sgFields->item(k, 2)->text()});
    try {
        // A `ConvertError` shows its text as a message and returns, keeping the dialog open with
        // every edit.
        bookings::checkFieldValues(m_book.table, m_row, values);
    } catch (const ConvertError& e) {
        m_prompts.message(this, e.text());
        return;
    }
    std::optional<int> gridRow;
    try {
        // Messages from the ID scan are shown as messages parented to this dialog.
        const auto onBadIds = [this](const QString& text) { m_prompts.message(this, text); };
        // Without a `store` callback the result is -1, so the dialog is accepted with no row to
        // select.
        gridRow = store ? store(values, onBadIds) : std::optional<int>(-1);
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
        return;
    }
    if (!gridRow)
        return; // the save dialog was cancelled: nothing stored
    // `m_gridRow` changes only here, right before the dialog closes as accepted.
    m_gridRow = *gridRow;
    accept();
}
