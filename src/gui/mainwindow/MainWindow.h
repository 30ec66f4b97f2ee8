// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/LedgerSession.h"
#include "core/accounting/Book.h"
#include "core/model/LedgerFile.h"
#include "core/storage/LedgerLock.h"
#include "core/storage/DesktopOpener.h"
#include "core/storage/AppPaths.h"
#include "gui/kit/FocusReturningPrompts.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace bookings {
struct Env;
}

class BookingPage;
class CategoryPage;
class EvaluationPage;
class PayeePage;
class PrintLayout;
class Prompts;
class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class ReportPage;
class SearchWindow;

// The main window: toolbar, menus, the five pages and the status bar. It owns the open
// ledger and the program-wide lists for the whole run.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // Runs start: reads the settings and opens the last ledger, or, when ledgerFile is given
    // (the program was called with a file), that ledger as "Öffnen" opens it.
    MainWindow(const AppPaths& paths, Prompts& prompts, Clock now = {}, const QString& ledgerFile = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    Book& book() { return m_book; }
    // The open ledger and the one door for its changes, with the undo stack.
    LedgerSession& session() { return *m_session; }
    const AppPaths& paths() const { return m_paths; }
    QStringList reopenList() const { return m_reopen; }
    bool showPayee() const { return m_showPayee; }
    BookingPage* bookingPage() const { return m_bookingPage; }
    ReportPage* reportPage() const { return m_reportPage; }
    QString activePage() const;
    // The search window, once the search command created it.
    SearchWindow* searchWindow() const { return m_search.get(); }

    // Maintains the reopen list: F moves (or goes) to the top, at most nine entries.
    void addRecentFile(const QString& fileName);
    void enableLedgerCommands(bool enabled);
    void layoutColumns();
    // The options dialog switched the payee column on or off: lays the grid out again.
    void setShowPayee(bool show);
    // Booking row of the selected grid row; -1 when none is selected or the list is empty.
    int selectedBookingRow() const;
    // Makes the page with that caption ("Buchungen", "Kategorien", ...) active.
    void showPage(const QString& caption);
    // saveStateOnClose runs once, at the first of close and destruction.
    void saveStateOnClose();
    // True while another window holds the ledger: nothing that changes bookings may run.
    bool isReadOnly() const { return m_session->isReadOnly(); }
    // What every save of the ledger needs: the window's save dialog, the question when the file
    // changed outside, the backup date and its failure message, and the session's read-only state.
    ledger::SaveCallbacks saveCallbacks() const { return m_session->saveSettings(); }
    // Loads the current ledger file again (after the user chose to, when it changed outside).
    void reloadLedger();
    // Opens a help page of the resources folder ("Buchungsdialog.htm", "EURTexte.htm#07"); a page
    // that is not installed or a missing opener is reported in a message box.
    void openHelpPage(const QString& page);
    // What starts the desktop's opener; tests put a recording one in.
    void setDesktopEnv(const desktop::DesktopEnv& env) { m_desktop = env; }
    // What a start locks (LedgerLock) while it opens that ledger: its marker in the
    // configuration folder.
    static QString startMarker(const QString& configDir, const QString& fileName);

public Q_SLOTS:
    // File menu.
    void onFileMenuAboutToShow();
    void onReopenMenuAboutToShow();
    void onReopen(const QString& fileName);
    void onNewLedger();
    void onOpenLedger();
    // Opens an existing ledger file: lock, read-only question, recent list and all.
    void openLedger(const QString& fileName);
    void onSave();
    void onSaveAs();
    void onCloseLedger();
    void onQuit();
    // Booking page.
    void onBookingSelected();
    void onHeaderClicked(int column);
    void onChangeCalculationPeriod();
    void onHelpContents();
    void onInfo();
    // Booking commands.
    void onNewExpense();
    void onNewIncome();
    void onNewSplitBooking();
    void onConvertToSplitBooking();
    void onEditBooking();
    void onEditBookingFromMenu();
    void onBookingDoubleClicked();
    void onDeleteBooking();
    // "Rückgängig" and "Wiederherstellen": the last change of the ledger undone or made again.
    void onUndo();
    void onRedo();
    void onSearch();
    // "Gehe zu Eintrag" of the evaluation page: the booking list with that booking selected.
    void goToBooking(int bookingRow);
    // Printing.
    void onPrintBookingList();
    void onPrintEuerList();
    // Forms.
    void onAssetRegister();
    void onVatReturn();
    // Category and payee pages.
    void onAddMainCategory();
    void onAddSubcategory();
    void onRenameCategory();
    void onDeleteCategory();
    void onAddPayee();
    void onRenamePayee();
    void onDeletePayee();
    // Side dialogs.
    void onExportCsv();
    void onOptions();
    void onFieldEditor();
    void onEuerForm();
    void onFolderInfo();

public:
    // True when a booking uses the category (a main category: also through a subcategory).
    bool categoryInUse(const QString& category) const;
    void reloadCategories();
    // Attachments of the selected booking ("Anlagen...", popup "Anlage zeigen").
    void onAttachments();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppPaths m_paths;
    // Every box and dialog of the window and of what it opens goes through here.
    FocusReturningPrompts m_focusReturning;
    Prompts& m_prompts;
    Clock m_now;
    // Made before the pages and windows, which hold the book it owns.
    std::unique_ptr<LedgerSession> m_session;
    Book& m_book;
    QStringList m_reopen;
    bool m_showPayee = true;
    QDate m_printFrom;
    QDate m_printTo;
    bool m_destroyed = false;
    QList<QPointer<QObject>> m_disabledForReading;
    desktop::DesktopEnv m_desktop = desktop::DesktopEnv::system();

    QToolBar* ToolBar1 = nullptr;
    QToolButton* bnAusgabe = nullptr;  // "Ausgabe buchen..." on the toolbar
    QToolButton* bnEinnahme = nullptr; // "Einnahme buchen..." on the toolbar
    QStackedWidget* nbAktion = nullptr;
    BookingPage* m_bookingPage = nullptr;
    CategoryPage* m_categoryPage = nullptr;
    PayeePage* m_payeePage = nullptr;
    EvaluationPage* m_evaluationPage = nullptr;
    ReportPage* m_reportPage = nullptr;
    QLabel* osb[6] = {};
    QMenu* mDatei = nullptr;
    QMenu* mnu_Reopen = nullptr;
    QAction* mnu_Open = nullptr;
    QAction* Speichern1 = nullptr;
    // The entries of "&Buchung" that change bookings.
    QList<QAction*> m_bookingCommands;
    QAction* Drucken1 = nullptr;
    QAction* Speichernunter1 = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    // Destroyed before the Book it shows.
    std::unique_ptr<SearchWindow> m_search;
    // The ledger of the start, read on a second thread while the window is built; taken over
    // by the first load of that file.
    struct StartLoad
    {
        QString fileName;
        TableFile table;
        std::future<bool> loaded; // joins before the table goes
    };
    std::unique_ptr<StartLoad> m_startLoad;
    // Held while the start opens its ledger: "<configuration folder>/Start-<code>.lock". When
    // a start before was killed on the way (for want of memory, say), its marker is left and
    // this start asks before it opens that ledger again.
    LedgerLock m_startMarker;
    bool m_startUnfinished = false;
    // The ledger the program was called with; empty: the start opens the last one.
    const QString m_ledgerArgument;

    void buildToolBar();
    void buildMenus();
    void buildStatusBar();
    void rebuildReopenMenu();
    void start();
    void readSettings();
    // The ledger the start opens: the last one, or the default name in the folder stored as
    // "ReFile" or in the data folder.
    QString startFileName() const;
    void startLoading();
    // start with a ledger named on the command line.
    void startWithArgument();
    // start's opening of the start's ledger; false when it could not be loaded.
    bool openAtStart(const QString& fileName, bool downSort);
    // Runs the steps that open a ledger. When memory runs out on the way, nothing of that ledger
    // stays: the message for the file, and the window goes on as after Close. False then.
    bool openingSteps(const QString& fileName, const std::function<void()>& steps);
    void placeWindow();
    void pageChanged(int index);
    // The EÜR report of the calculation year, shown on the report page.
    void rebuildReport();
    // The report page's "AfA aus Vorjahren einbeziehen", kept in the settings.
    void connectReportOptions();

    // Shows the error of a failed command; the data it had not changed stays as it was.
    void guarded(const std::function<void()>& command);
    bool loadLedgerFile(const QString& fileName);
    void scanIds();
    void calculateRunningBalance();
    void showTexts();
    // The panels and labels of a window without a ledger.
    void clearTotals();
    // The ledger just made current (or none, after Close) as the start shows it: its rows in
    // the current order, its totals and file size, the last row selected, the active page
    // rebuilt.
    void showLedger();
    // What a page shows when it becomes active, built again for the ledger now open.
    void refreshActivePage();
    // False after Close and after a start whose ledger did not load: no command that reads or
    // changes bookings may run.
    bool ledgerOpen() const { return !m_book.fileName.isEmpty(); }
    bool canChangeBookings() const { return ledgerOpen() && !isReadOnly(); }
    // "Kleinunternehmer (§ 19 UStG)" in the settings file, read when a booking dialog opens.
    bool smallBusiness() const;
    // After a booking command: new row count, the given grid row selected, panels updated.
    void showChangedBookings(int gridRow);
    // The session's one announcement of a stored change (a command, an undo, a redo): grid,
    // totals, status panels, file size, the evaluation and report pages and the search window.
    void ledgerChanged(int gridRow);
    // Texts and states of "Rückgängig" and "Wiederherstellen": they name the change; a window
    // that only reads, or has no ledger open, has none.
    void updateUndoActions();
    void buildUndoActions(QMenu* menu);
    void showFileSize();
    // The clock and the save settings for the commands that change bookings.
    bookings::Env bookingEnv() const { return m_session->env(); }
    void categoriesChanged(const QString& selectCategory);
    // The tree again from the list, the same node selected where it is still there.
    void showCategoriesKeepingSelection();
    bool acceptCategoryName(const std::optional<QString>& name);
    void payeesChanged(const QString& selectName);
    void makeEmptyLedger();
    // The window's part of every save: the save dialog, the caption, the question when the file
    // changed outside, the backup day and its failure message.
    void installSaveDialogs();
    // Takes the ledger's lock; when another window holds it, or no lock file can be made
    // there, this one becomes read-only and says why.
    void lockLedger(const QString& fileName);
    void applyReadOnly();
    // Everything that needs an open ledger, enabled and disabled together.
    QList<QObject*> ledgerCommands() const;
    void setCaption(const QString& prefix);
    QDateTime now() const;
    // Opens the print preview on a layout; a failed counting pass is shown, nothing printed.
    void showPrintPreview(PrintLayout& layout);
    // The attachments window for the booking dialog, which keeps the list until it stores the
    // booking: receipt number, date text and list in, the new list out when confirmed.
    std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)>
    attachmentsEditor();
};
