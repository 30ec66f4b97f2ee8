// SPDX-License-Identifier: GPL-3.0-or-later
// Start, end and the file commands of the main window.
#include "gui/mainwindow/MainWindow.h"

#include "core/accounting/RunningBalance.h"
#include "core/model/Booking.h"
#include "gui/dialogs/SearchWindow.h"
#include "core/model/LedgerFile.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/pages/CategoryPage.h"
#include "gui/pages/PayeePage.h"
#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/WindowPlacement.h"
#include "core/base/Cp1252.h"
#include "core/base/Errors.h"
#include "core/storage/IniFile.h"
#include "core/storage/TextFiles.h"
#include "core/storage/SafeFileWriter.h"
#include "core/storage/WindowPositions.h"
#include "gui/printing/PrinterChoice.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include <future>

namespace {

const QString kLedgerFilter = QStringLiteral("Zettelwald (*.zwk)");
const QString kOptions = QStringLiteral("Optionen");

// Letter case of A-Z only, as the reopen list compares names.
QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

// The file that did not load is named; the known sentence stays as it was.
QString wrongFormatText(const QString& fileName)
{
    return ledger::kWrongFormat + QStringLiteral("\n\nDie Datei \"%1\" ist keine Zettelwerk-Buchungsdatei oder "
                                                 "beschädigt und wurde nicht geöffnet.")
                                      .arg(fileName);
}

} // namespace

void MainWindow::start()
{
    adjustFonts(this);
    nbAktion->setCurrentWidget(m_bookingPage);

    const QDate today = now().date();
    m_printFrom = QDate(today.year(), 1, 1);
    m_printTo = QDate(today.year(), 12, 31);
    m_book.lastBookingDate = today;

    guarded([this] {
        categories::loadCategories(m_book.categories, m_paths.dataDir, m_paths.programDir, m_paths.workingDir);
    });
    m_categoryPage->setFileName(withTrailingSlash(m_paths.dataDir) + categories::kCategoryFile);
    guarded([this] {
        if (categories::loadPayees(m_book.payees, m_book.payeesInFile, m_paths.dataDir, m_paths.workingDir))
            m_payeePage->setFileName(withTrailingSlash(m_paths.dataDir) + categories::kPayeeFile);
    });
    printers::selectStored(m_paths.settingsFile);

    placeWindow();

    readSettings();
    if (!m_ledgerArgument.isEmpty()) {
        startWithArgument();
        return;
    }
    const QString fileName = startFileName();
    m_book.fileName = fileName;

    const bool downSort =
        IniFile(m_paths.settingsFile).readBool(QStringLiteral("Sort"), QStringLiteral("DownSort"), true);
    bool usable = false;
    const bool made = !QFileInfo::exists(fileName);
    // A start before this one was killed while it opened this ledger: opening it again might
    // end the same way, so the user decides.
    const bool declined = m_startUnfinished
                          && !m_prompts.ask(this, QStringLiteral("Datei öffnen"),
                                            QStringLiteral("Beim letzten Start wurde das Öffnen der Datei %1 nicht "
                                                           "beendet: Das Programm wurde vorher beendet, zum Beispiel "
                                                           "weil der Arbeitsspeicher nicht reichte.\n\nSoll die "
                                                           "Datei jetzt geöffnet werden?")
                                                .arg(fileName));
    if (declined) {
        // Never read, never written: as after Close.
        setCaption(ledger::kCaptionPrefix);
        onCloseLedger();
    } else {
        bool loaded = false;
        usable = openingSteps(fileName, [&] { loaded = openAtStart(fileName, downSort); }) && loaded;
    }
    m_book.sorted.downSort = downSort;
    // The ledger made at the first start is a recent file like any made with "Neu".
    if (usable && made)
        addRecentFile(fileName);
    categories::cleanCategories(m_book.categories);
    enableLedgerCommands(usable);
    // The balance runs here, and may run out of memory too.
    if (!openingSteps(fileName, [this] { showLedger(); }))
        enableLedgerCommands(false);
    // The start got to the end.
    m_startMarker.unlock();
}

void MainWindow::startWithArgument()
{
    // The ledger asked for, or none: after a failure the window stays empty rather than turn to
    // the last ledger, which the user did not ask to change now.
    m_book.sorted.downSort =
        IniFile(m_paths.settingsFile).readBool(QStringLiteral("Sort"), QStringLiteral("DownSort"), true);
    onCloseLedger();
    if (QFileInfo::exists(m_ledgerArgument))
        openLedger(m_ledgerArgument);
    else
        m_prompts.message(this, QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(m_ledgerArgument));
    categories::cleanCategories(m_book.categories);
}

bool MainWindow::openAtStart(const QString& fileName, bool downSort)
{
    bool loaded = true;
    // The sorted list is built on a second thread while this one scans the IDs and merges the
    // categories: all three only read the bookings, and nothing else touches them meanwhile.
    // Its outcome is taken over at the place where the list used to be sorted, so that the
    // messages keep their order.
    std::future<SortedBookingList> sorting;
    if (QFileInfo::exists(fileName)) {
        loaded = loadLedgerFile(fileName);
        if (loaded) {
            lockLedger(fileName);
            sorting = std::async(std::launch::async, [this] {
                SortedBookingList sorted;
                sorted.sortBy(m_book.table, fields::date);
                return sorted;
            });
            scanIds();
            // As after Open: a category file that lacks the ledger's categories would hide
            // their bookings from the evaluation until the next start.
            categories::mergeFromBookings(m_book.categories, m_book.table);
        }
    } else {
        ledger::newLedger(m_book.table);
        lockLedger(fileName);
    }
    m_startLoad.reset();
    setCaption(ledger::kCaptionPrefix);
    if (!loaded) {
        // A file that did not load must never be overwritten by the empty table: go on as
        // after Close, so that nothing is saved under its name.
        onCloseLedger();
    }

    m_book.sorted.sortField = fields::date;
    guarded([this, &sorting] {
        if (sorting.valid())
            m_book.sorted = sorting.get();
        else
            m_book.sorted.sortBy(m_book.table, fields::date);
    });
    m_book.sorted.downSort = downSort;
    return loaded;
}

bool MainWindow::openingSteps(const QString& fileName, const std::function<void()>& steps)
{
    try {
        steps();
        return true;
    } catch (const std::bad_alloc&) {
        // What was taken for the ledger is given back first.
        m_prompts.error(this, TableFile::outOfMemoryText(fileName));
        m_startLoad.reset();
        onCloseLedger();
        return false;
    }
}

QString MainWindow::startFileName() const
{
    const IniFile ini(m_paths.settingsFile);
    const QString lastFile = ini.readString(kOptions, QStringLiteral("Lastfile"));
    if (!lastFile.isEmpty())
        return lastFile;
    const QString reFile = ini.readString(QStringLiteral("Verzeichnisse"), QStringLiteral("ReFile"));
    return withTrailingSlash(reFile.isEmpty() ? m_paths.dataDir : reFile) + ledger::kDefaultFileName;
}

void MainWindow::startLoading()
{
    // Reading the file is most of the start and needs nothing of the window; the errors are
    // shown where the start loads the ledger, as before.
    // A ledger named on the command line is opened as "Öffnen" opens one, in start.
    if (!m_ledgerArgument.isEmpty())
        return;
    const QString fileName = startFileName();
    if (!QFileInfo::exists(fileName))
        return;
    // A marker for each ledger a start opens. One that this start could take although it was
    // there already belonged to a start that ended on the way; start asks then, and the
    // file is not read before.
    const QString marker = startMarker(m_paths.configDir, fileName);
    const bool there = QFileInfo::exists(LedgerLock::lockFileName(marker));
    m_startUnfinished = m_startMarker.tryLock(marker) == LedgerLock::Result::Locked && there;
    if (m_startUnfinished)
        return;
    m_startLoad = std::make_unique<StartLoad>();
    m_startLoad->fileName = fileName;
    m_startLoad->loaded = std::async(std::launch::async, [load = m_startLoad.get()] {
        return ledger::loadLedger(load->table, load->fileName);
    });
}

QString MainWindow::startMarker(const QString& configDir, const QString& fileName)
{
    return withTrailingSlash(configDir) + QStringLiteral("Start-") + ledger::ledgerCode(fileName);
}

void MainWindow::readSettings()
{
    const IniFile ini(m_paths.settingsFile);
    m_showPayee = ini.readBool(kOptions, QStringLiteral("ShowEmpf"), true);
    const QString currency = cp1252::toUnicode(ini.readRaw(kOptions, QStringLiteral("Waehrung")));
    m_book.currency = currency.isEmpty() ? QStringLiteral("€") : currency;
    m_book.receiptsDir = ini.readString(QStringLiteral("Verzeichnisse"), QStringLiteral("Belege"),
                                        withTrailingSlash(m_paths.dataDir) + QStringLiteral("Belege"));
    for (int i = 9; i >= 1; --i) {
        const QString name = ini.readString(QStringLiteral("Files"), QStringLiteral("Name%1").arg(i));
        if (!name.isEmpty())
            addRecentFile(name);
    }
    BookingPage::Widths widths{};
    for (int c = 0; c < BookingModel::kStoredColumns; ++c)
        widths[size_t(c)] = ini.readInt(kOptions, QStringLiteral("hcInfo%1").arg(c), BookingModel::defaultWidth(c));
    m_bookingPage->setColumnWidths(widths);
    m_bookingPage->setShowPayee(m_showPayee);
}

void MainWindow::placeWindow()
{
    if (restoreWindowPlacement(this, m_paths.settingsFile, m_paths.hostName, QStringLiteral("Main")))
        return;
    // First start: big enough that the booking grid shows all its columns on a small laptop
    // screen, and centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize((available.size() * 0.8).expandedTo(minimumSize()).boundedTo(available.size()));
        QRect frame(QPoint(), size());
        frame.moveCenter(available.center());
        move(frame.topLeft());
    }
}

void MainWindow::saveStateOnClose()
{
    if (m_destroyed)
        return;
    m_destroyed = true;

    storeWindowPlacement(this, m_paths.settingsFile, m_paths.hostName, QStringLiteral("Main"),
                         [this](const QString& text) { m_prompts.message(this, text); });

    IniFile ini(m_paths.settingsFile);
    ini.writeString(QStringLiteral("Sort"), QStringLiteral("SortBy"), m_book.sorted.sortField);
    ini.writeBool(QStringLiteral("Sort"), QStringLiteral("Downsort"), m_book.sorted.downSort);
    if (!m_book.fileName.isEmpty())
        ini.writeString(kOptions, QStringLiteral("Lastfile"), m_book.fileName);
    const BookingPage::Widths widths = m_bookingPage->columnWidths();
    for (int c = 0; c < BookingModel::kStoredColumns; ++c)
        ini.writeInt(kOptions, QStringLiteral("hcInfo%1").arg(c), widths[size_t(c)]);
    for (int i = 0; i < m_reopen.size(); ++i)
        ini.writeString(QStringLiteral("Files"), QStringLiteral("Name%1").arg(i + 1), m_reopen.at(i));
    try {
        ini.save();
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
    }
    guarded([this] { categories::saveCategories(m_book.categories, m_book.table, m_paths.dataDir); });
    m_session->lock().unlock();
}

void MainWindow::addRecentFile(const QString& fileName)
{
    const QString key = asciiLower(fileName);
    for (int i = 0; i < m_reopen.size(); ++i) {
        if (asciiLower(m_reopen.at(i)) == key) {
            m_reopen.removeAt(i);
            break;
        }
    }
    if (m_reopen.size() >= 9)
        m_reopen.resize(8);
    m_reopen.prepend(fileName);
    rebuildReopenMenu();
}

void MainWindow::rebuildReopenMenu()
{
    mnu_Reopen->clear();
    for (int i = 0; i < m_reopen.size(); ++i) {
        const QString name = m_reopen.at(i);
        // An "&" in a file name is shown as it is, not taken as the entry's shortcut letter.
        QString shown = name;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = mnu_Reopen->addAction(QStringLiteral("&%1 ").arg(i + 1) + shown);
        entry->setData(name);
        connect(entry, &QAction::triggered, this, [this, name] { onReopen(name); });
    }
}

void MainWindow::onFileMenuAboutToShow()
{
    mnu_Reopen->menuAction()->setVisible(!m_reopen.isEmpty());
}

void MainWindow::onReopenMenuAboutToShow()
{
    // Only the open file carries a mark; the others are plain entries, not empty check boxes.
    for (QAction* entry : mnu_Reopen->actions()) {
        const bool open = entry->data().toString() == m_book.fileName;
        entry->setCheckable(open);
        entry->setChecked(open);
    }
}

bool MainWindow::loadLedgerFile(const QString& fileName)
{
    const std::unique_ptr<StartLoad> started = std::move(m_startLoad);
    try {
        bool loaded = false;
        if (started && started->fileName == fileName) {
            loaded = started->loaded.get();
            if (loaded)
                m_book.table = std::move(started->table);
        } else {
            loaded = ledger::loadLedger(m_book.table, fileName);
        }
        if (loaded) {
            // What was done before belongs to the file as it was.
            m_session->clearHistory();
            if (m_search)
                m_search->ledgerReplaced();
            return true;
        }
        m_prompts.warning(this, wrongFormatText(fileName));
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
    }
    return false;
}

void MainWindow::scanIds()
{
    // One message for all bookings without a numeric ID, not one box per booking.
    const QString message = ledger::scanIdsMessage(m_book.table, m_book.lastId);
    if (!message.isEmpty())
        m_prompts.message(this, message);
}

void MainWindow::lockLedger(const QString& fileName)
{
    LedgerLock& lock = m_session->lock();
    const LedgerLock::Result result = lock.tryLock(fileName);
    switch (result) {
    case LedgerLock::Result::Locked:
        m_session->setReadOnly(false);
        removeStaleTemporaries(fileName); // left by a save that was killed; nobody else writes now
        break;
    case LedgerLock::Result::HeldByOther:
        m_session->setReadOnly(true);
        m_prompts.message(this, LedgerLock::heldText(fileName));
        break;
    case LedgerLock::Result::NotPossible:
        // Without a lock another window could open it for writing as well.
        m_session->setReadOnly(true, ledger::noLockText(fileName, lock.failure()));
        m_prompts.message(this, LedgerLock::notPossibleText(fileName, lock.failure()));
        break;
    }
}

void MainWindow::reloadLedger()
{
    if (m_book.fileName.isEmpty() || !loadLedgerFile(m_book.fileName))
        return;
    openingSteps(m_book.fileName, [this] {
        const QString field = m_book.sorted.sortField;
        guarded([this, field] { m_book.sorted.sortBy(m_book.table, field); });
        scanIds();
        showLedger();
    });
}

void MainWindow::showFileSize()
{
    const qint64 size = fileSizeOf(m_book.fileName);
    osb[1]->setText(QString::number(size < 0 ? 0 : size / 1024) + QStringLiteral(" kb"));
}

void MainWindow::makeEmptyLedger()
{
    m_session->clearHistory();
    m_book.sorted.clear();
    ledger::newLedger(m_book.table);
    m_bookingPage->refreshRows();
    if (m_search)
        m_search->ledgerReplaced();
}

void MainWindow::installSaveDialogs()
{
    ledger::SaveCallbacks callbacks;
    callbacks.askFileName = [this](const QString& dataDir) {
        return m_prompts.saveFileName(this, QStringLiteral("Speichern unter"), dataDir, kLedgerFilter);
    };
    callbacks.setCaption = [this](const QString& caption) { setWindowTitle(caption); };
    callbacks.changedOutside = [this] {
        // Asked while the change is still in memory; the reload waits until the command that
        // tried to save has finished.
        if (m_prompts.ask(this, QStringLiteral("Datei geändert"),
                          QStringLiteral("Die Datei wurde außerhalb von Zettelwerk geändert. Neu laden?")))
            QTimer::singleShot(0, this, &MainWindow::reloadLedger);
    };
    callbacks.today = [this] { return now().date(); };
    callbacks.backupFailed = [this](const QString& message) { m_prompts.message(this, message); };
    m_session->setSaveDialogs(std::move(callbacks));
}

void MainWindow::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + m_book.fileName + (isReadOnly() ? QStringLiteral(" [schreibgeschützt]") : QString()));
}

void MainWindow::onNewLedger()
{
    const auto answer =
        m_prompts.inputQuery(this, QStringLiteral("Neue Datei"), QStringLiteral("Bitte Dateinamen eingeben"), QString());
    if (!answer)
        return;
    QString name = ledger::withLedgerExtension(*answer);
    if (!name.contains(QLatin1Char('/')))
        name = withTrailingSlash(m_paths.dataDir) + name;
    if (QFileInfo::exists(name)) {
        m_prompts.message(
            this, QStringLiteral("Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen."));
        return;
    }
    // The new file's lock comes first: between writing the file and locking it, another window
    // or zettelwerk-cli could take it, and this window would be left with a file it may not
    // write. A lock that cannot be had leaves the window on the ledger it had.
    LedgerLock lock;
    switch (lock.tryLock(name)) {
    case LedgerLock::Result::Locked:
        removeStaleTemporaries(name);
        break;
    case LedgerLock::Result::HeldByOther:
        m_prompts.message(this, QStringLiteral("Die Datei %1 ist in einem anderen Zettelwerk-Fenster geöffnet und "
                                               "kann nicht neu angelegt werden. Bitte wählen Sie einen anderen "
                                               "Namen.")
                                    .arg(name));
        return;
    case LedgerLock::Result::NotPossible:
        m_prompts.error(this, QStringLiteral("Die Sperrdatei %1 kann nicht angelegt werden: %2. Die Datei %3 wird "
                                             "nicht angelegt.")
                                  .arg(LedgerLock::lockFileName(name), lock.failure(), name));
        return;
    }
    // Made meanwhile by a writer that has let go of it again.
    if (QFileInfo::exists(name)) {
        m_prompts.message(
            this, QStringLiteral("Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen."));
        return;
    }
    // The new file is written before the window turns to it: a name that cannot be written
    // leaves the window on the ledger it had, with that ledger's lock.
    TableFile fresh;
    ledger::newLedger(fresh);
    QString target = name;
    bool saved = false;
    // The new file is this window's, whatever it had open.
    guarded([&] { saved = m_session->saveAsOwnFile(fresh, target); });
    if (!saved)
        return;
    m_session->lock().swap(lock); // the old ledger's lock goes with `lock`
    m_session->setReadOnly(false);
    makeEmptyLedger();
    m_book.table = std::move(fresh); // knows the file it was written to
    m_book.fileName = target;
    setCaption(ledger::kCaptionPrefix);
    enableLedgerCommands(true);
    addRecentFile(target);
    showLedger();
}

void MainWindow::onOpenLedger()
{
    const auto chosen =
        m_prompts.openFileName(this, QStringLiteral("Öffnen"), m_paths.dataDir, kLedgerFilter);
    if (!chosen || !QFileInfo::exists(*chosen))
        return;
    openLedger(*chosen);
}

void MainWindow::openLedger(const QString& fileName)
{
    if (loadLedgerFile(fileName) && !openingSteps(fileName, [&] {
            m_book.fileName = fileName;
            lockLedger(fileName);
            addRecentFile(fileName);
            guarded([this] { m_book.sorted.sortBy(m_book.table, fields::date); });
            scanIds();
            categories::mergeFromBookings(m_book.categories, m_book.table);
            showLedger();
        }))
        return;
    setCaption(ledger::kCaptionPrefix);
    // A file that did not load leaves the window as it was, a closed one closed.
    enableLedgerCommands(ledgerOpen());
}

void MainWindow::onReopen(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    if (loadLedgerFile(fileName) && !openingSteps(fileName, [&] {
            m_book.fileName = fileName;
            lockLedger(fileName);
            addRecentFile(fileName);
            const QString field = m_book.sorted.sortField;
            guarded([this, field] { m_book.sorted.sortBy(m_book.table, field); });
            scanIds();
            categories::mergeFromBookings(m_book.categories, m_book.table);
            enableLedgerCommands(true);
            showLedger();
        }))
        return;
    setCaption(ledger::kCaptionPrefixReopen);
}

void MainWindow::onSave()
{
    if (isReadOnly())
        return;
    guarded([this] { m_session->save(); });
}

void MainWindow::onSaveAs()
{
    const auto chosen = m_prompts.saveFileName(this, QStringLiteral("Speichern unter"),
                                               withTrailingSlash(m_paths.dataDir) + QFileInfo(m_book.fileName).fileName(),
                                               kLedgerFilter);
    if (!chosen)
        return;
    const QString name = ledger::withLedgerExtension(*chosen);
    // The new file's lock is taken before anything is written, and the old one given up only
    // once the new file holds the ledger; saving under the name this window holds needs no
    // second one.
    LedgerLock& held = m_session->lock();
    const bool same = held.isLocked()
                      && LedgerLock::lockFileName(name) == LedgerLock::lockFileName(held.fileName());
    LedgerLock lock;
    if (!same) {
        switch (lock.tryLock(name)) {
        case LedgerLock::Result::Locked:
            break;
        case LedgerLock::Result::HeldByOther:
            m_prompts.message(this, QStringLiteral("Die Datei %1 ist in einem anderen Zettelwerk-Fenster geöffnet und "
                                                   "kann nicht überschrieben werden.")
                                        .arg(name));
            return;
        case LedgerLock::Result::NotPossible:
            m_prompts.error(this, QStringLiteral("Die Sperrdatei %1 kann nicht angelegt werden: %2. Die Datei wird "
                                                 "nicht gespeichert.")
                                      .arg(LedgerLock::lockFileName(name), lock.failure()));
            return;
        }
        removeStaleTemporaries(name);
    }
    // The window turns to the new file once it holds the ledger: a failed write leaves it on the
    // file it had, with that file's lock.
    QString target = name;
    bool saved = false;
    // The new file is this window's, even when it only read the old one.
    guarded([&] { saved = m_session->saveAsOwnFile(m_book.table, target); });
    if (!saved)
        return;
    if (!same)
        held.swap(lock); // the old one goes with `lock`
    m_session->setReadOnly(false);
    m_book.fileName = target;
    setCaption(ledger::kCaptionPrefix);
    enableLedgerCommands(true);
    addRecentFile(target);
    showFileSize();
}

void MainWindow::onCloseLedger()
{
    makeEmptyLedger();
    m_book.fileName.clear();
    m_session->lock().unlock();
    m_session->setReadOnly(false);
    setCaption(ledger::kCaptionPrefixReopen);
    enableLedgerCommands(false);
    // Nothing shown may still stem from the ledger that was closed, on any page.
    showLedger();
}

void MainWindow::onQuit()
{
    close();
}
