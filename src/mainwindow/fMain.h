// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Book.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerLock.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"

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
class Tf_Search;

// The main window: toolbar, menus, the five pages and the status bar. It owns the open
// ledger and the program-wide lists for the whole run.
class Tfrm_Main : public QMainWindow
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // Runs FormCreate: reads the settings and opens the last ledger.
    Tfrm_Main(const AppPaths& paths, Prompts& prompts, Clock now = {}, QWidget* parent = nullptr);
    ~Tfrm_Main() override;

    Book& book() { return m_book; }
    const AppPaths& paths() const { return m_paths; }
    QStringList reopenList() const { return m_reopen; }
    bool showPayee() const { return m_showPayee; }
    BookingPage* bookingPage() const { return m_bookingPage; }
    ReportPage* reportPage() const { return m_reportPage; }
    QString activePage() const;
    // The search window, once the search command created it.
    Tf_Search* searchWindow() const { return m_search.get(); }

    // Maintains the reopen list: F moves (or goes) to the top, at most nine entries.
    void HandleReopenMenu(const QString& fileName);
    void EnableDisableButtons(bool enabled);
    void FormResize();
    // The options dialog switched the payee column on or off: lays the grid out again.
    void setShowPayee(bool show);
    // Booking row of the selected grid row; -1 when none is selected or the list is empty.
    int GetBillDataPos() const;
    // Makes the page with that caption ("Buchungen", "Kategorien", ...) active.
    void showPage(const QString& caption);
    // FormDestroy runs once, at the first of close and destruction.
    void FormDestroy();
    // True while another window holds the ledger: nothing that changes bookings may run.
    bool isReadOnly() const { return m_readOnly; }
    // What every save of the ledger needs from the window: the save dialog, the question when
    // the file changed outside, the backup date and its failure message, the read-only state.
    ledger::SaveCallbacks saveCallbacks();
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
    void mDateiClick();
    void mnu_doReopenClick();
    void mnu_ReopenClick(const QString& fileName);
    void Neu1Click();
    void mnu_OpenClick();
    void Speichern1Click();
    void Speichernunter1Click();
    void Schliessen1Click();
    void mBeendenClick();
    // Booking page.
    void sgBillClick();
    void sghc1Click(int column);
    void bnCalcTimeClick();
    void Inhalt1Click();
    void Info1Click();
    // Booking commands.
    void sbOutClick();
    void bnSplittbuchungClick();
    void MenuItem10Click();
    void sbEditClick();
    void Bearbeiten2Click();
    void sgBillDblClick();
    void sbDeleteClick();
    void Suchen1Click();
    // "Gehe zu Eintrag" of the evaluation page: the booking list with that booking selected.
    void goToBooking(int bookingRow);
    // Printing.
    void sbPrintClick();
    void sbPrint1Click();
    // Forms.
    void AnlagenverzeichnisClick();
    // Category and payee pages.
    void bnAddMainkatClick();
    void bnAddSubKatClick();
    void bnKatEditClick();
    void bnKatDeleteClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    // Side dialogs.
    void Exportieren1Click();
    void Optionen1Click();
    void FeldEditor1Click();
    void EURFormular1Click();
    void MoreInfo1Click();

public:
    // True when a booking uses the category (a main category: also through a subcategory).
    bool KatInKonten(const QString& category) const;
    void Reloadkats();
    // Attachments of the selected booking ("Anlagen...", popup "Anlage zeigen").
    void mnu_AttClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppPaths m_paths;
    Prompts& m_prompts;
    Clock m_now;
    Book m_book;
    QStringList m_reopen;
    bool m_showPayee = true;
    QDate m_printFrom;
    QDate m_printTo;
    bool m_destroyed = false;
    LedgerLock m_lock;
    bool m_readOnly = false;
    // Why a save is refused while read-only; empty: another window holds the ledger.
    QString m_readOnlyMessage;
    QList<QPointer<QObject>> m_disabledForReading;
    desktop::DesktopEnv m_desktop = desktop::DesktopEnv::system();

    QToolBar* ToolBar1 = nullptr;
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
    // Destroyed before the Book it shows.
    std::unique_ptr<Tf_Search> m_search;
    // The ledger of the start, read on a second thread while the window is built; taken over
    // by the first load of that file.
    struct StartLoad
    {
        QString fileName;
        TcsvList table;
        std::future<bool> loaded; // joins before the table goes
    };
    std::unique_ptr<StartLoad> m_startLoad;
    // Held while the start opens its ledger: "<configuration folder>/Start-<code>.lock". When
    // a start before was killed on the way (for want of memory, say), its marker is left and
    // this start asks before it opens that ledger again.
    LedgerLock m_startMarker;
    bool m_startUnfinished = false;

    void buildToolBar();
    void buildMenus();
    void buildStatusBar();
    void rebuildReopenMenu();
    void FormCreate();
    void readSettings();
    // The ledger the start opens: the last one, or the default name in the folder stored as
    // "ReFile" or in the data folder.
    QString startFileName() const;
    void startLoading();
    // FormCreate's opening of the start's ledger; false when it could not be loaded.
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
    void runCalcMoney();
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
    bool canChangeBookings() const { return ledgerOpen() && !m_readOnly; }
    // After a booking command: new row count, the given grid row selected, panels updated.
    void showChangedBookings(int gridRow);
    void showFileSize();
    // The clock and the save dialog for the commands that change bookings.
    bookings::Env bookingEnv();
    void categoriesChanged(const QString& selectCategory);
    bool acceptCategoryName(const std::optional<QString>& name);
    void payeesChanged(const QString& selectName);
    void makeEmptyLedger();
    // Takes the ledger's lock; when another window holds it, or no lock file can be made
    // there, this one becomes read-only and says why.
    void lockLedger(const QString& fileName);
    void applyReadOnly();
    // Everything that needs an open ledger, enabled and disabled together.
    QList<QObject*> ledgerCommands() const;
    bool saveLedger();
    void setCaption(const QString& prefix);
    QDateTime now() const;
    // Opens the print preview on a layout; a failed counting pass is shown, nothing printed.
    void Drucken1Click(PrintLayout& layout);
    // The attachments window for the booking dialog, which keeps the list until it stores the
    // booking: receipt number, date text and list in, the new list out when confirmed.
    std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)>
    attachmentsEditor();
};
