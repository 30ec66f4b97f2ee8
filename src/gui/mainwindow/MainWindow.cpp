// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MainWindow.h"

#include "commands/BookingCommands.h"
#include "commands/LedgerCommands.h"
#include "core/accounting/RunningBalance.h"
#include "core/accounting/TotalsTexts.h"
#include "gui/dialogs/SearchWindow.h"
#include "gui/dialogs/CalculationPeriodDialog.h"
#include "core/model/LedgerFile.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/pages/CategoryPage.h"
#include "gui/pages/EvaluationPage.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Icons.h"
#include "gui/dialogs/InfoDialog.h"
#include "gui/pages/PayeePage.h"
#include "gui/kit/Prompts.h"
#include "gui/pages/ReportPage.h"
#include "gui/dialogs/AssetRegisterWindow.h"
#include "core/storage/DesktopOpener.h"
#include "core/base/Errors.h"
#include "core/storage/TextFiles.h"
#include "gui/printing/PrintPreviewWindow.h"
#include "print/BookingListLayout.h"
#include "print/EuerListLayout.h"
#include "gui/printing/PrinterChoice.h"
#include "gui/printing/PrintPeriodDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace {

// The status panels as they stand before a ledger is shown, and again after Close.
const char* const kPanelCaptions[6] = {"-", "x kb", "Quartale", "Netto aus:", "MWSt aus:", "Ohne MWSt:"};

// A status panel takes its set width, or more where its text needs it ("Buchung 100000 von
// 100000", a sum with more digits). A window narrower than all panels squeezes them and cuts
// their texts, instead of laying one panel over the next.
class StatusPanel : public QLabel
{
public:
    // width is the least width the panel asks for in its size hint.
    StatusPanel(const QString& text, int width, QWidget* parent)
        : QLabel(text, parent)
        , m_width(width)
    {
    }
    // Example: set width 168 and a text needing 200 px gives 200; a text needing 50 px gives 168.
    QSize sizeHint() const override
    {
        const QSize s = QLabel::sizeHint();
        return {std::max(m_width, s.width()), s.height()};
    }
    // A minimum width of 0 lets the status bar shrink the panels below their hints and cut their
    // texts.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    const int m_width;
};

} // namespace

// m_prompts is initialised from m_focusReturning, which in turn wraps the given prompts. Since
// members are initialised in declaration order, m_focusReturning must be declared before
// m_prompts. The session and the evaluation page get their time through now(), so a clock passed
// in as now reaches them as well.
MainWindow::MainWindow(const AppPaths& paths, Prompts& prompts, Clock now, const QString& ledgerFile, QWidget* parent)
    : QMainWindow(parent)
    , m_paths(paths)
    , m_focusReturning(prompts)
    , m_prompts(m_focusReturning)
    , m_now(std::move(now))
    , m_session(std::make_unique<LedgerSession>([this] { return this->now(); }))
    , m_book(m_session->book())
    , m_ledgerArgument(ledgerFile)
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(ledger::kDesignCaption);
    setWindowIcon(icons::programIcon());
    resize(859, 560);
    setMinimumSize(650, 471);
    // The data folder is set on the book before startLoading runs.
    m_book.dataDir = m_paths.dataDir;
    installSaveDialogs();
    startLoading();

    nbAktion = new QStackedWidget(this);
    nbAktion->setObjectName(QStringLiteral("nbAktion"));
    m_bookingPage = new BookingPage(m_book, nbAktion);
    m_categoryPage = new CategoryPage(nbAktion);
    m_payeePage = new PayeePage(nbAktion);
    m_evaluationPage = new EvaluationPage(m_book, m_paths, m_prompts, [this] { return this->now(); }, nbAktion);
    m_reportPage = new ReportPage(nbAktion);
    // The pages are found later by caption through PageFrame, not by their index in the stack.
    for (QWidget* page : {static_cast<QWidget*>(m_bookingPage), static_cast<QWidget*>(m_categoryPage),
                          static_cast<QWidget*>(m_payeePage), static_cast<QWidget*>(m_evaluationPage),
                          static_cast<QWidget*>(m_reportPage)})
        nbAktion->addWidget(page);
    setCentralWidget(nbAktion);

    buildToolBar();
    buildMenus();
    buildStatusBar();

    BookingPage* bp = m_bookingPage;
    // A single click updates the position panel; a double click and a header click go to their own
    // handlers.
    connect(bp, &BookingPage::bookingClicked, this, &MainWindow::onBookingSelected);
    connect(bp, &BookingPage::bookingDoubleClicked, this, &MainWindow::onBookingDoubleClicked);
    connect(bp, &BookingPage::headerClicked, this, &MainWindow::onHeaderClicked);
    connect(bp->sbOut, &QPushButton::clicked, this, &MainWindow::onNewExpense);
    connect(bp->sbIn, &QPushButton::clicked, this, &MainWindow::onNewIncome);
    connect(bp->bnSplittbuchung, &QPushButton::clicked, this, &MainWindow::onNewSplitBooking);
    connect(bp->sbEdit, &QPushButton::clicked, this, &MainWindow::onEditBooking);
    connect(bp->sbDelete, &QPushButton::clicked, this, &MainWindow::onDeleteBooking);
    // The Del key's action leads to the same handler as the delete button.
    connect(bp->deleteKey, &QAction::triggered, this, &MainWindow::onDeleteBooking);
    connect(bp->sbFind, &QPushButton::clicked, this, &MainWindow::onSearch);
    // The period button of the booking page and that of the report page open the same dialog.
    connect(bp->bnCalcTime, &QPushButton::clicked, this, &MainWindow::onChangeCalculationPeriod);
    connect(m_reportPage->bnCalcTime1, &QPushButton::clicked, this, &MainWindow::onChangeCalculationPeriod);
    connect(m_reportPage->bnAnlagen, &QPushButton::clicked, this, &MainWindow::onAssetRegister);
    connectReportOptions();
    connect(m_evaluationPage, &EvaluationPage::goToBooking, this, &MainWindow::goToBooking);
    connect(m_reportPage->sbPrint1, &QPushButton::clicked, this, &MainWindow::onPrintEuerList);
    connect(bp->sbPrint, &QPushButton::clicked, this, &MainWindow::onPrintBookingList);
    CategoryPage* cp = m_categoryPage;
    connect(cp->bnAddMainkat, &QPushButton::clicked, this, &MainWindow::onAddMainCategory);
    connect(cp->bnAddSubKat, &QPushButton::clicked, this, &MainWindow::onAddSubcategory);
    connect(cp->bnKatEdit, &QPushButton::clicked, this, &MainWindow::onRenameCategory);
    connect(cp->bnKatDelete, &QPushButton::clicked, this, &MainWindow::onDeleteCategory);
    PayeePage* pp = m_payeePage;
    connect(pp->SpeedButton2, &QPushButton::clicked, this, &MainWindow::onAddPayee);
    connect(pp->SpeedButton3, &QPushButton::clicked, this, &MainWindow::onRenamePayee);
    connect(pp->SpeedButton4, &QPushButton::clicked, this, &MainWindow::onDeletePayee);
    connect(bp->sbAtt, &QPushButton::clicked, this, &MainWindow::onAttachments);
    connect(bp->mnu_Att, &QAction::triggered, this, &MainWindow::onAttachments);
    // Switching pages runs pageChanged, which reloads whatever the page that was entered shows.
    connect(nbAktion, &QStackedWidget::currentChanged, this, &MainWindow::pageChanged);
    // The session reports each change with a grid row, which ledgerChanged uses to show the
    // changed bookings.
    connect(m_session.get(), &LedgerSession::changed, this, &MainWindow::ledgerChanged);

    // Runs only once the pages, bars and connections all exist.
    start();
    // The keys of the bookings (Del, the arrows) work as soon as the window opens.
    m_bookingPage->grid()->setFocus();
}

MainWindow::~MainWindow()
{
    // Saves the state just as closeEvent does, so a window destroyed without a close event keeps
    // its state too.
    saveStateOnClose();
    // The pages' models read the session's book, and the session goes before the child widgets
    // would: the pages go first.
    disconnect(nbAktion, nullptr, this, nullptr);
    // The signal is disconnected before the stack goes, so that a page change during deletion
    // cannot call pageChanged on pages being destroyed. The pages are children of the stack and
    // are deleted with it.
    delete nbAktion;
    nbAktion = nullptr;
    // Nulled because the pages died together with the stack.
    m_bookingPage = nullptr;
    m_categoryPage = nullptr;
    m_payeePage = nullptr;
    m_evaluationPage = nullptr;
    m_reportPage = nullptr;
}

// A fixed toolbar. Its hidden toggle action and the window's NoContextMenu policy leave no way for
// the user to hide it.
void MainWindow::buildToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("Werkzeugleiste"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(52);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: #bebebe; border: none; spacing: 2px; }"));
    ToolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    // page is the caption that showPage matches, which may differ from the shown caption
    // ("Empfaenger" vs. "Empfänger").
    struct Button
    {
        const char* name;
        const char* caption;
        const char* hint;
        icons::Toolbar icon;
        const char* page;
    };
    const Button buttons[] = {
        {"bnBuchung", "Buchungen", "Buchungen anzeigen", icons::Toolbar::Bookings, "Buchungen"},
        {"bnKat", "Kategorien", "Kaetgorienverwaltung anzeigen", icons::Toolbar::Categories, "Kategorien"},
        {"bnEmpf", "Empfänger", "Empfängerliste verwalten", icons::Toolbar::Payees, "Empfaenger"},
        {"bnAusw", "Auswertung", "Auswertungen anzeigen", icons::Toolbar::Evaluation, "Auswertung"},
        {"bnReport", "EÜR-Report", "", icons::Toolbar::Report, "Report"},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setIcon(icons::toolbarIcon(b.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(63, 44);
        const QString page = QString::fromUtf8(b.page);
        // The page caption is captured by value, because the table is a local of this function.
        connect(button, &QToolButton::clicked, this, [this, page] { showPage(page); });
        ToolBar1->addWidget(button);
    }
    // Entering an expense or income is a command of its own, not a page; the two side by side.
    ToolBar1->addSeparator();
    // Builds a command button: like the page buttons, but linked to a slot, kept in a member and
    // given a darker disabled text.
    const auto command = [this](const char* name, const char* caption, const char* hint, icons::Toolbar icon,
                                void (MainWindow::*slot)()) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf8(caption));
        button->setToolTip(QString::fromUtf8(hint));
        button->setIcon(icons::toolbarIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(63, 44);
        // The style's disabled text is the toolbar's own grey: a read-only window would show the
        // button without its caption.
        QPalette disabled = button->palette();
        for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
            disabled.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
        button->setPalette(disabled);
        connect(button, &QToolButton::clicked, this, slot);
        ToolBar1->addWidget(button);
        return button;
    };
    // These two members are kept so that ledgerCommands and applyReadOnly can switch them.
    bnAusgabe = command("bnAusgabe", "Ausgabe", "Ausgabe buchen... (Strg+A)", icons::Toolbar::Expense,
                        &MainWindow::onNewExpense);
    bnEinnahme = command("bnEinnahme", "Einnahme", "Einnahme buchen... (Strg+E)", icons::Toolbar::Income,
                         &MainWindow::onNewIncome);
}

void MainWindow::buildUndoActions(QMenu* menu)
{
    // A theme icon when the desktop has one, otherwise the style's arrow.
    const auto icon = [this](const char* name, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QString::fromLatin1(name), style()->standardIcon(fallback));
    };
    m_undoAction = menu->addAction(icon("edit-undo", QStyle::SP_ArrowBack), QStringLiteral("Rückgängig"));
    m_undoAction->setObjectName(QStringLiteral("mnu_Undo"));
    m_undoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    connect(m_undoAction, &QAction::triggered, this, &MainWindow::onUndo);
    m_redoAction = menu->addAction(icon("edit-redo", QStyle::SP_ArrowForward), QStringLiteral("Wiederherstellen"));
    m_redoAction->setObjectName(QStringLiteral("mnu_Redo"));
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
    m_redoAction->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    connect(m_redoAction, &QAction::triggered, this, &MainWindow::onRedo);

    // On the toolbar as pictures; the tip names the change as the menu entry does.
    ToolBar1->addSeparator();
    // The buttons take the actions as their default action, so they follow the actions' enabled
    // state, text and tip without code of their own.
    for (auto [action, name] : {std::pair{m_undoAction, "bnUndo"}, std::pair{m_redoAction, "bnRedo"}}) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFixedSize(44, 44);
        ToolBar1->addWidget(button);
    }

    QUndoStack* stack = m_session->undoStack();
    // indexChanged and cleanChanged both refresh the entries and their texts.
    connect(stack, &QUndoStack::indexChanged, this, &MainWindow::updateUndoActions);
    connect(stack, &QUndoStack::cleanChanged, this, &MainWindow::updateUndoActions);
    // Sets the starting state before any change has been made.
    updateUndoActions();
}

void MainWindow::updateUndoActions()
{
    // Does nothing until buildUndoActions has made the actions.
    if (!m_undoAction)
        return;
    const QUndoStack* stack = m_session->undoStack();
    // With no open ledger, or a read-only one, both stay off whatever the stack holds.
    const bool usable = ledgerOpen() && !isReadOnly();
    const bool canUndo = usable && stack->canUndo();
    const bool canRedo = usable && stack->canRedo();
    m_undoAction->setEnabled(canUndo);
    // Example: an undoable command with the text "Buchung löschen" gives "Rückgängig: Buchung
    // löschen"; with nothing to undo, just "Rückgängig".
    m_undoAction->setText(canUndo ? QStringLiteral("Rückgängig: ") + stack->undoText() : QStringLiteral("Rückgängig"));
    m_redoAction->setEnabled(canRedo);
    m_redoAction->setText(canRedo ? QStringLiteral("Wiederherstellen: ") + stack->redoText()
                                  : QStringLiteral("Wiederherstellen"));
}

void MainWindow::onUndo()
{
    if (!canChangeBookings())
        return;
    guarded([this] { m_session->undo(); });
}

void MainWindow::onRedo()
{
    if (!canChangeBookings())
        return;
    guarded([this] { m_session->redo(); });
}

void MainWindow::ledgerChanged(int gridRow)
{
    // The changed bookings are shown first, then the file size; the page-specific work comes
    // after.
    showChangedBookings(gridRow);
    showFileSize();
    // The pages that show figures of the bookings follow them; the others read them when shown.
    const QString page = activePage();
    // The booking and payee pages are not refreshed here. The report is rebuilt only while the
    // window is visible.
    if (page == QLatin1String("Auswertung"))
        m_evaluationPage->enterPage();
    else if (page == QLatin1String("Report") && isVisible())
        rebuildReport();
    else if (page == QLatin1String("Kategorien"))
        showCategoriesKeepingSelection(); // a booking's new category, a rename undone
    // An open search window repaints its list, whose rows read the bookings.
    if (m_search)
        m_search->lbfind->viewport()->update();
    // Last, so the undo and redo texts match the stack after the change.
    updateUndoActions();
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Object names given here are what ledgerCommands and applyReadOnly look up with findChild, so
    // renaming an entry means changing the name in those lists too.
    const auto add = [](QMenu* menu, const QString& text, const char* name, const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        return a;
    };

    mDatei = bar->addMenu(QStringLiteral("&Datei"));
    mDatei->setObjectName(QStringLiteral("mDatei"));
    connect(add(mDatei, QStringLiteral("&Neu"), "Neu1"), &QAction::triggered, this, &MainWindow::onNewLedger);
    mnu_Open = add(mDatei, QStringLiteral("&Öffnen"), "mnu_Open", QKeySequence::Open);
    connect(mnu_Open, &QAction::triggered, this, &MainWindow::onOpenLedger);
    mnu_Reopen = mDatei->addMenu(QStringLiteral("Wieder Öffnen..."));
    mnu_Reopen->setObjectName(QStringLiteral("mnu_Reopen"));
    mnu_Reopen->menuAction()->setObjectName(QStringLiteral("mnu_ReopenItem"));
    mDatei->addSeparator();
    Speichern1 = add(mDatei, QStringLiteral("Speichern"), "Speichern1", QKeySequence::Save);
    connect(Speichern1, &QAction::triggered, this, &MainWindow::onSave);
    Speichernunter1 = add(mDatei, QStringLiteral("Speichern unter..."), "Speichernunter1");
    connect(Speichernunter1, &QAction::triggered, this, &MainWindow::onSaveAs);
    mDatei->addSeparator();
    Drucken1 = add(mDatei, QStringLiteral("Drucken"), "Drucken1", QKeySequence(QStringLiteral("Ctrl+P")));
    connect(Drucken1, &QAction::triggered, this, &MainWindow::onPrintBookingList);
    // Printer settings are made in the print dialog and the options; the entry stays hidden.
    add(mDatei, QStringLiteral("Druckereinstellungen"), "MenuItem4")->setVisible(false);
    connect(add(mDatei, QStringLiteral("Exportieren als csv-Datei..."), "Exportieren1"), &QAction::triggered, this,
            &MainWindow::onExportCsv);
    mDatei->addSeparator();
    connect(add(mDatei, QStringLiteral("&Schließen"), "Schliessen1"), &QAction::triggered, this,
            &MainWindow::onCloseLedger);
    connect(add(mDatei, QStringLiteral("&Beenden"), "mBeenden", QKeySequence(QStringLiteral("Ctrl+Q"))),
            &QAction::triggered, this, &MainWindow::onQuit);
    connect(mDatei, &QMenu::aboutToShow, this, &MainWindow::onFileMenuAboutToShow);
    connect(mnu_Reopen, &QMenu::aboutToShow, this, &MainWindow::onReopenMenuAboutToShow);

    QMenu* mBuchung = bar->addMenu(QStringLiteral("&Buchung"));
    mBuchung->setObjectName(QStringLiteral("mBuchung"));
    // Collects the entries of the Buchung menu that ledgerCommands switches together.
    const auto bookingCommand = [&](QAction* a) {
        m_bookingCommands.append(a);
        return a;
    };
    connect(bookingCommand(add(mBuchung, QStringLiteral("&Ausgabe"), "Ausgabe1", QKeySequence(QStringLiteral("Ctrl+A")))),
            &QAction::triggered, this, &MainWindow::onNewExpense);
    connect(bookingCommand(add(mBuchung, QStringLiteral("&Einnahme buchen..."), "Einnahme1",
                               QKeySequence(QStringLiteral("Ctrl+E")))),
            &QAction::triggered, this, &MainWindow::onNewIncome);
    mBuchung->addSeparator();
    connect(bookingCommand(add(mBuchung, QStringLiteral("Ausgabe gesplittet"), "Ausgabegesplittet1")),
            &QAction::triggered, this, &MainWindow::onNewSplitBooking);
    connect(bookingCommand(add(mBuchung, QStringLiteral("In Splittbuchung umwandeln"), "MenuItem10")),
            &QAction::triggered, this, &MainWindow::onConvertToSplitBooking);
    mBuchung->addSeparator();
    connect(bookingCommand(
                add(mBuchung, QStringLiteral("Bearbeiten"), "Bearbeiten2", QKeySequence(QStringLiteral("Ctrl+B")))),
            &QAction::triggered, this, &MainWindow::onEditBookingFromMenu);
    mBuchung->addSeparator();
    connect(bookingCommand(add(mBuchung, QStringLiteral("Löschen"), "Lschen1")), &QAction::triggered, this,
            &MainWindow::onDeleteBooking);
    mBuchung->addSeparator();
    // Search is not collected here but found by its name "Suchen1" in ledgerCommands.
    connect(add(mBuchung, QStringLiteral("Suchen"), "Suchen1", QKeySequence(QStringLiteral("Ctrl+F"))),
            &QAction::triggered, this, &MainWindow::onSearch);
    mBuchung->addSeparator();
    buildUndoActions(mBuchung);

    QMenu* mAnsicht = bar->addMenu(QStringLiteral("&Ansicht"));
    mAnsicht->setObjectName(QStringLiteral("mAnsicht"));
    // Each row: shown caption, object name, page caption. The report page has no entry here.
    const char* views[][3] = {{"Buchungen", "Buchungen1", "Buchungen"},
                              {"Kategorien", "Kategorien1", "Kategorien"},
                              {"Empfänger", "Empfaenger1", "Empfaenger"},
                              {"Auswertung", "Auswertung1", "Auswertung"}};
    for (const auto& v : views) {
        const QString page = QString::fromUtf8(v[2]);
        connect(add(mAnsicht, QString::fromUtf8(v[0]), v[1]), &QAction::triggered, this,
                [this, page] { showPage(page); });
    }
    mAnsicht->addSeparator();
    connect(add(mAnsicht, QStringLiteral("Berechnungszeitraum ändern"), "Berechnungszeitraum1"),
            &QAction::triggered, this, &MainWindow::onChangeCalculationPeriod);

    QMenu* mExtras = bar->addMenu(QStringLiteral("E&xtras"));
    mExtras->setObjectName(QStringLiteral("mExtras"));
    connect(add(mExtras, QStringLiteral("&Optionen"), "Optionen1"), &QAction::triggered, this,
            &MainWindow::onOptions);
    // Hidden: an expert's tool. A hidden entry's own shortcut never fires, so the window holds it.
    QAction* fieldEditor = add(mExtras, QStringLiteral("FeldEditor..."), "FeldEditor1");
    fieldEditor->setVisible(false);
    connect(fieldEditor, &QAction::triggered, this, &MainWindow::onFieldEditor);
    // Named so that ledgerCommands finds it and can switch it together with the hidden entry.
    auto* fieldEditorKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")), this);
    fieldEditorKey->setObjectName(QStringLiteral("FeldEditorShortcut"));
    connect(fieldEditorKey, &QShortcut::activated, this, &MainWindow::onFieldEditor);
    QAction* recalc = add(mExtras, QStringLiteral("Neuberechnung"), "Neuberechnung1");
    recalc->setVisible(false);
    connect(recalc, &QAction::triggered, this, [this] {
        // Only the read-only check guards this hidden entry; the command works on the selected
        // booking's row.
        if (isReadOnly())
            return;
        guarded([this] { m_session->run(std::make_unique<commands::RecalculateWithIncome>(selectedBookingRow())); });
    });

    QMenu* mFormulare = bar->addMenu(QStringLiteral("&Formulare"));
    mFormulare->setObjectName(QStringLiteral("mFormulare"));
    connect(add(mFormulare, QStringLiteral("EÜR-Formular 2010"), "EURFormular1"), &QAction::triggered, this,
            &MainWindow::onEuerForm);
    connect(add(mFormulare, QStringLiteral("Anlagenverzeichnis..."), "mnu_Anlagen"), &QAction::triggered, this,
            &MainWindow::onAssetRegister);
    connect(add(mFormulare, QStringLiteral("Umsatzsteuer-Voranmeldung..."), "mnu_Umsatzsteuer"), &QAction::triggered,
            this, &MainWindow::onVatReturn);

    QMenu* mHilfe = bar->addMenu(QStringLiteral("&Hilfe"));
    mHilfe->setObjectName(QStringLiteral("mHilfe"));
    connect(add(mHilfe, QStringLiteral("Inhalt"), "Inhalt1", QKeySequence::HelpContents), &QAction::triggered, this,
            &MainWindow::onHelpContents);
    connect(add(mHilfe, QStringLiteral("Info über Verzeichnispfade..."), "MoreInfo1"), &QAction::triggered, this,
            &MainWindow::onFolderInfo);
    mHilfe->addSeparator();
    connect(add(mHilfe, QStringLiteral("Info..."), "Info1"), &QAction::triggered, this, &MainWindow::onInfo);
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("OSB"));
    bar->setFixedHeight(23);
    bar->setSizeGripEnabled(true);
    bar->setStyleSheet(QStringLiteral("QStatusBar { background: #c0c0c0; } QStatusBar::item { border: none; }"));
    // Example: the first panel is at least 168 px wide. Only the last panel has stretch 1 and
    // takes the width left over.
    const int widths[6] = {168, 80, 88, 164, 154, 178};
    for (int i = 0; i < 6; ++i) {
        auto* label = new StatusPanel(QString::fromUtf8(kPanelCaptions[i]), widths[i], bar);
        label->setObjectName(QStringLiteral("osb%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Offset 2 makes adjustFonts give the panels 10 points.
        setFontSizeOffset(label, 2);
        bar->addWidget(label, i == 5 ? 1 : 0);
        osb[i] = label;
    }
}

QString MainWindow::activePage() const
{
    const auto* page = qobject_cast<const PageFrame*>(nbAktion->currentWidget());
    // An empty caption when the current page is not a PageFrame.
    return page ? page->caption() : QString();
}

void MainWindow::showPage(const QString& caption)
{
    // A caption that no page has changes nothing. Setting the current index emits currentChanged,
    // and with it pageChanged, only when the index actually changes.
    for (int i = 0; i < nbAktion->count(); ++i) {
        const auto* page = qobject_cast<const PageFrame*>(nbAktion->widget(i));
        if (page && page->caption() == caption)
            nbAktion->setCurrentIndex(i);
    }
}

// The index is not used; the page is identified by its caption. The booking page needs no work on
// entry.
void MainWindow::pageChanged(int)
{
    const QString page = activePage();
    if (page == QLatin1String("Kategorien"))
        reloadCategories();
    else if (page == QLatin1String("Empfaenger"))
        m_payeePage->reload(m_book.payees);
    else if (page == QLatin1String("Auswertung"))
        m_evaluationPage->enterPage();
    else if (page == QLatin1String("Report") && isVisible())
        rebuildReport();
}

void MainWindow::refreshActivePage()
{
    // Runs the entry work of the page already shown, as if it had just been switched to.
    pageChanged(nbAktion->currentIndex());
}

void MainWindow::showLedger()
{
    // Rows and columns are laid out first, then totals are either calculated or cleared depending
    // on whether a ledger is open.
    m_bookingPage->refreshRows();
    layoutColumns();
    // The position panel starts afresh like the others: nothing of the ledger shown before stays.
    osb[0]->setText(QString::fromUtf8(kPanelCaptions[0]));
    if (ledgerOpen())
        calculateRunningBalance();
    else
        clearTotals();
    showFileSize();
    // With any booking present, the last grid row is selected.
    if (!m_book.sorted.isEmpty())
        m_bookingPage->selectGridRow(m_bookingPage->model()->rowCount() - 1);
    // Called directly so that the position panel shows the new selection.
    onBookingSelected();
    m_bookingPage->grid()->viewport()->update();
    // Last, so the current page reads the newly loaded ledger.
    refreshActivePage();
}

void MainWindow::goToBooking(int bookingRow)
{
    showPage(QStringLiteral("Buchungen"));
    // A negative grid row, meaning the booking is not in the sorted list, leaves the selection as
    // it was.
    const int gridRow = m_book.sorted.gridRowOfRow(bookingRow);
    if (gridRow >= 0)
        m_bookingPage->selectGridRow(gridRow);
}

void MainWindow::rebuildReport()
{
    guarded([this] {
        // Failures in building the report go to an error message through guarded.
        m_reportPage->showReport(m_book.table, m_book.period.yearText, now().date(),
                                    storedAfaMethod(m_paths.settingsFile), m_reportPage->cbAfAVorjahre->isChecked(),
                                    smallBusiness());
    });
}

void MainWindow::enableLedgerCommands(bool enabled)
{
    // What read-only mode switched off comes back first, and only that.
    for (const QPointer<QObject>& o : std::as_const(m_disabledForReading))
        if (o)
            o->setProperty("enabled", true);
    m_disabledForReading.clear();
    // Opening a ledger is the way out of the closed state; saving and changing bookings need
    // an open one, or they would only fail on a file without a name.
    mnu_Open->setEnabled(true);
    for (QObject* o : ledgerCommands())
        o->setProperty("enabled", enabled);
    // In a read-only ledger this switches the changing commands off again right after the loop
    // above switched them on, and records them.
    applyReadOnly();
    updateUndoActions();
}

QList<QObject*> MainWindow::ledgerCommands() const
{
    // Menus, toolbar and action panels of every page, the pop-up menu and the keys of their own:
    // whatever saves, prints, exports, searches or changes the bookings of the open ledger.
    const BookingPage* bp = m_bookingPage;
    QList<QObject*> commands{Speichern1,     Speichernunter1, Drucken1,         bp->sbOut,    bp->sbIn,
                             bnAusgabe,      bnEinnahme,      bp->bnSplittbuchung,
                             bp->sbEdit,     bp->sbDelete,    bp->deleteKey,    bp->sbPrint,  bp->sbFind,
                             bp->sbAtt,      bp->mnu_Att,     m_reportPage->sbPrint1};
    for (QAction* a : m_bookingCommands)
        commands << a;
    // Entries made without a kept pointer are found by object name; a name that matches nothing is
    // skipped.
    for (const char* name : {"Suchen1", "Exportieren1", "Neuberechnung1", "FeldEditor1", "FeldEditorShortcut"})
        if (QObject* o = findChild<QObject*>(QString::fromLatin1(name)))
            commands << o;
    return commands;
}

void MainWindow::applyReadOnly()
{
    if (!isReadOnly())
        return;
    // Everything that changes bookings or writes the ledger; reading, printing, exporting and
    // Save As (which takes a file of its own) stay, and so do "Anlagen..." and "Anlage zeigen",
    // whose window then only shows the links.
    QList<QObject*> changing{m_bookingPage->sbOut, m_bookingPage->sbIn, bnAusgabe, bnEinnahme,
                             m_bookingPage->bnSplittbuchung,
                             m_bookingPage->sbEdit, m_bookingPage->sbDelete};
    for (const char* name : {"Ausgabe1", "Einnahme1", "Ausgabegesplittet1", "MenuItem10", "Bearbeiten2", "Lschen1",
                             "Speichern1", "Neuberechnung1", "FeldEditor1"})
        if (QObject* o = findChild<QObject*>(QString::fromLatin1(name)))
            changing << o;
    // Only objects that are enabled now are switched off and recorded. Example: if Save was
    // already off because no ledger is open, it is not recorded, so enableLedgerCommands will not
    // turn it on.
    for (QObject* o : changing) {
        if (o->property("enabled").toBool()) {
            o->setProperty("enabled", false);
            m_disabledForReading << o;
        }
    }
}

void MainWindow::layoutColumns()
{
    m_bookingPage->layoutColumns(m_showPayee);
}

void MainWindow::setShowPayee(bool show)
{
    m_showPayee = show;
    layoutColumns();
}

int MainWindow::selectedBookingRow() const
{
    return m_bookingPage->model()->bookingRow(m_bookingPage->selectedGridRow());
}

void MainWindow::onBookingSelected()
{
    // No booking left (the last one deleted or undone): the panel says so, as after start.
    if (m_book.sorted.isEmpty()) {
        osb[0]->setText(QString::fromUtf8(kPanelCaptions[0]));
        return;
    }
    const int row = m_bookingPage->selectedGridRow();
    if (row < 0)
        return;
    // Grid row 2 of 10 bookings gives " Buchung 3 von 10".
    osb[0]->setText(QStringLiteral(" Buchung %1 von %2").arg(row + 1).arg(m_book.sorted.count()));
}

void MainWindow::onHeaderClicked(int column)
{
    // Columns outside the model, such as a click beside the last one, are ignored.
    if (column < 0 || column >= BookingModel::kColumns)
        return;
    guarded([this, column] {
        const QString field = BookingModel::columnFields().at(column);
        // The booking row is read before sorting, since the grid row changes with the new order.
        const int selected = selectedBookingRow();
        // Clicking the sorted column again flips the direction. A new column is sorted in the
        // direction already set.
        if (field == m_book.sorted.sortField)
            m_book.sorted.downSort = !m_book.sorted.downSort;
        m_book.sorted.sortBy(m_book.table, field);
        m_bookingPage->refreshRows();
        layoutColumns();
        // The same booking stays selected in its new place.
        if (selected >= 0)
            m_bookingPage->selectGridRow(m_book.sorted.gridRowOfRow(selected));
    });
}

void MainWindow::onChangeCalculationPeriod()
{
    CalculationPeriodDialog dialog(this);
    // The current year is passed for the dialog to use alongside the stored year text.
    dialog.setYearText(m_book.period.yearText, now().date().year());
    dialog.setPeriodIndex(m_book.period.index);
    if (m_prompts.execDialog(dialog) != QDialog::Accepted)
        return;
    m_book.period.yearText = dialog.yearText();
    m_book.period.text = dialog.periodText();
    m_book.period.index = dialog.periodIndex();
    // The period choice on the booking page follows the dialog's choice.
    m_bookingPage->lbQuartal->setCurrentIndex(m_book.period.index);
    calculateRunningBalance();
    // The grid is repainted only on the booking page, and the report rebuilt only on the report
    // page; other pages pick up the new period on entry.
    if (activePage() == QLatin1String("Buchungen"))
        m_bookingPage->grid()->viewport()->update();
    else if (activePage() == QLatin1String("Report"))
        rebuildReport();
}

void MainWindow::onHelpContents()
{
    openHelpPage(QStringLiteral("index.htm"));
}

void MainWindow::openHelpPage(const QString& page)
{
    try {
        desktop::openHelp(m_paths.resourcesDir, page, m_desktop);
    } catch (const ZwError& e) {
        // Asked from a dialog, the message belongs on top of it.
        QWidget* over = QApplication::activeModalWidget();
        m_prompts.message(over ? over : this, e.text(), QStringLiteral("Hilfe"));
    }
}

void MainWindow::onInfo()
{
    InfoDialog dialog(this);
    m_prompts.execDialog(dialog);
}

void MainWindow::onPrintBookingList()
{
    PrintPeriodDialog dialog(m_prompts, this);
    dialog.setWindowTitle(QStringLiteral("Buchungsliste drucken..."));
    dialog.setPeriod(m_printFrom, m_printTo);
    if (m_prompts.execDialog(dialog) != QDialog::Accepted)
        return;
    // The period is kept for the next print even when there is nothing to print.
    m_printFrom = dialog.from();
    m_printTo = dialog.to();
    // With no bookings the function returns after the dialog, without a preview.
    if (m_book.sorted.isEmpty())
        return;
    // The stored printer is chosen before the layout is built.
    printers::selectStored(m_paths.settingsFile);
    BookingListLayout layout(m_book.table, m_book.sorted, m_printFrom, m_printTo, now());
    showPrintPreview(layout);
}

void MainWindow::onPrintEuerList()
{
    printers::selectStored(m_paths.settingsFile);
    // Prints the rows the report page shows now, with its income setting.
    const report::ReportData& data = m_reportPage->reportData();
    EuerListLayout layout(report::shownRows(data), m_book.period.yearText, now(), data.withIncome);
    showPrintPreview(layout);
}

void MainWindow::showPrintPreview(PrintLayout& layout)
{
    // An error while building or showing the preview ends in a message instead of leaving the
    // handler.
    guarded([&] {
        PrintPreviewWindow preview(layout, m_prompts, m_paths, this);
        m_prompts.execDialog(preview);
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    saveStateOnClose();
    event->accept();
}

// Only ZwError is turned into a message; any other exception is passed on.
void MainWindow::guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
    }
}

void MainWindow::calculateRunningBalance()
{
    guarded([this] {
        m_book.totals = computeRunningBalance(m_book.table, m_book.sorted, m_book.period, now());
    });
    // Runs even when the calculation failed, and then shows the totals from before or empty
    // panels.
    showTexts();
}

void MainWindow::clearTotals()
{
    m_book.totals.reset();
    // Panel 1, the file size, is left out here and set by showFileSize instead.
    for (int i : {0, 2, 3, 4, 5})
        osb[i]->setText(QString::fromUtf8(kPanelCaptions[i]));
    showFileSize();
    m_bookingPage->lbBestand->setText(QStringLiteral("Aktueller Bestand:"));
    m_bookingPage->setBalanceColour(Qt::black);
    m_bookingPage->lbBuchung->clear();
    m_bookingPage->lbBuchung1->setText(QStringLiteral("Buchungsliste: "));
    PageFrame::showNote(m_bookingPage->lbNichtEnthalten, QString());
}

void MainWindow::showTexts()
{
    // Before the first successful calculation the panels are emptied and the labels keep theirs.
    const TotalsTexts t = m_book.totals ? totalsTexts(*m_book.totals) : TotalsTexts{};
    if (!t.balance.isEmpty()) {
        m_bookingPage->lbBestand->setText(t.balance);
        m_bookingPage->setBalanceColour(QColor(0x80, 0, 0));
    }
    // Panels 2 to 5 are always set, possibly to empty text; the labels above only change when
    // their text is not empty.
    osb[2]->setText(t.period);
    osb[3]->setText(t.periodNet);
    osb[4]->setText(t.periodVat);
    osb[5]->setText(t.periodWithoutVat);
    if (!t.bookingSpan.isEmpty())
        m_bookingPage->lbBuchung->setText(t.bookingSpan);
    if (!t.calculatedFor.isEmpty())
        m_bookingPage->lbBuchung1->setText(t.calculatedFor);
    PageFrame::showNote(m_bookingPage->lbNichtEnthalten, t.unreadable);
}

QDateTime MainWindow::now() const
{
    // With no clock passed in, the system time is used.
    return m_now ? m_now() : QDateTime::currentDateTime();
}
