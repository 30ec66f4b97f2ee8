// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/TemplatePicker.h"

#include "commands/BookingCommands.h"
#include "gui/kit/WidgetRoutines.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

// The table is kept by reference, so it must outlive the picker. No search runs here; the grid
// stays empty until Start is pressed.
TemplatePicker::TemplatePicker(const TableFile& table, QWidget* parent)
    : QDialog(parent)
    , m_table(table)
{
    setObjectName(QStringLiteral("f_vorlage"));
    setWindowTitle(QStringLiteral("Buchungsvorlage aus bisheriger Buchung..."));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(707, 371);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbVorlage"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* take = tools->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Übernehmen"));
    take->setObjectName(QStringLiteral("acTake"));
    tools->addSeparator();
    QAction* cancel = tools->addAction(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Abbrechen"));
    cancel->setObjectName(QStringLiteral("acCancel"));
    tools->addSeparator();
    QAction* help = tools->addAction(style()->standardIcon(QStyle::SP_MessageBoxQuestion), QStringLiteral("Hilfe"));
    help->setObjectName(QStringLiteral("acHelp"));
    help->setShortcut(QKeySequence::HelpContents);

    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setFixedWidth(206);
    bnStart = new QPushButton(QStringLiteral("Start"), this);
    bnStart->setObjectName(QStringLiteral("bnStart"));
    // As the dialog's default button, Start reacts to Enter, so Enter in the search field runs the
    // search.
    bnStart->setDefault(true);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(8, 4, 8, 4);
    auto* findLabel = new QLabel(QStringLiteral("Suche:"), this);
    findLabel->setBuddy(edFind);
    strip->addWidget(findLabel);
    strip->addWidget(edFind);
    strip->addWidget(bnStart);
    strip->addStretch(1);

    sgfind = new QTableWidget(0, 4, this);
    sgfind->setObjectName(QStringLiteral("sgfind"));
    sgfind->setHorizontalHeaderLabels({QStringLiteral("Buchungstext"), QStringLiteral("Kategorie"),
                                       QStringLiteral("Empfänger"), QStringLiteral("Betrag")});
    // The four widths add up to 702, which fits the 707-pixel dialog width set above.
    const int widths[] = {256, 177, 177, 92};
    for (int c = 0; c < 4; ++c)
        sgfind->setColumnWidth(c, widths[c]);
    sgfind->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgfind->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only, so a double-click takes the row (see the connection below) instead of
    // starting an edit.
    sgfind->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgfind->verticalHeader()->hide();
    sgfind->verticalHeader()->setDefaultSectionSize(20);
    sgfind->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addLayout(strip);
    layout->addWidget(sgfind, 1);

    connect(bnStart, &QPushButton::clicked, this, &TemplatePicker::onStartSearch);
    connect(take, &QAction::triggered, this, &TemplatePicker::onTake);
    connect(cancel, &QAction::triggered, this, &QDialog::reject);
    connect(help, &QAction::triggered, this, [this] {
        if (openHelpPage)
            openHelpPage(QStringLiteral("Buchungsvorlage.htm"));
    });
    // The row and column of the double-click are dropped. Like the toolbar's take action, it only
    // reaches onTake, which accepts when the last search found anything.
    connect(sgfind, &QTableWidget::cellDoubleClicked, this, &TemplatePicker::onTake);
    adjustFonts(this);
}

void TemplatePicker::onStartSearch()
{
    // Each search replaces the previous results. m_mode stays empty unless setSearchMode was
    // called before.
    m_lines = bookings::findTemplates(m_table, edFind->text(), m_mode);
    // clearContents deletes the old items; setRowCount then trims or extends the grid to the new
    // result count, so no stale row survives.
    sgfind->clearContents();
    sgfind->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        // Each field is split at 0x01. fields.value(c) yields an empty string for a missing field,
        // so a line with only two fields leaves the payee and amount cells blank. Fields after the
        // fourth (such as rate and EÜR field) are not shown, but they stay in m_lines and come
        // back whole from selectedLine.
        const QStringList fields = m_lines[r].split(QChar(0x01));
        for (int c = 0; c < 4; ++c)
            sgfind->setItem(r, c, new QTableWidgetItem(fields.value(c)));
    }
    // Selecting the first result makes it the current row, so taking right after a search returns
    // that line.
    if (!m_lines.isEmpty())
        sgfind->selectRow(0);
}

void TemplatePicker::onTake()
{
    // With no results the dialog stays open; accepting then would hand back an empty line.
    if (!m_lines.isEmpty())
        accept();
}

QString TemplatePicker::selectedLine() const
{
    // The current row is checked against m_lines, so -1 (no current row) or a stale index gives an
    // empty string.
    const int row = sgfind->currentRow();
    return row >= 0 && row < m_lines.size() ? m_lines[row] : QString();
}
