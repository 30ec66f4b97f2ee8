// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pages/BookingPage.h"
#include "gui/kit/ErrorDisplayApplication.h"
#include "gui/kit/Icons.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/TextCleaning.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/storage/AppPaths.h"
#include "core/base/Errors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

class StartProbe : public QObject
{
public:
    explicit StartProbe(const QElapsedTimer& started)
        : m_started(started)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // Reported once this paint is done, not when it begins.
            QTimer::singleShot(0, qApp, [this] {
                std::fprintf(stderr, "Fenster bereit nach %lld ms\n", static_cast<long long>(m_started.elapsed()));
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_started;
    bool m_done = false;
};

const char kHelp[] =
    "Aufruf: zettelwerk [BUCHDATEI]\n"
    "\n"
    "Zettelwerk - Einnahmenüberschussrechnung und Ausgabenbuch.\n"
    "Ohne BUCHDATEI öffnet Zettelwerk das zuletzt geöffnete Buch, sonst die genannte\n"
    "Buchungsdatei (*.zwk) wie \"Datei › Öffnen\" und merkt sie sich als letztes Buch.\n"
    "\n"
    "  -h, --help     diese Hilfe anzeigen\n"
    "  --version      die Version anzeigen\n"
    "Dazu kommen die Optionen von Qt, zum Beispiel -platform offscreen.\n"
    "\n"
    "Rückgabewerte: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf.\n";

// Answers --help and --version without a display: before the application connects to one.
// Returns the exit code, or -1 when the program is to start.
int answerInfoOptions(int argc, char** argv)
{
    for (int i = 1; i < argc && qstrcmp(argv[i], "--") != 0; ++i) {
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (qstrcmp(argv[i], "--version") == 0) {
            std::fputs("zettelwerk " ZW_VERSION "\n", stdout);
            return 0;
        }
    }
    return -1;
}

// The ledger named on the command line, as an absolute path; empty when none. What Qt took for
// itself is gone from args already. False with the message on standard error for a bad call.
bool ledgerArgument(QStringList args, QString& ledgerFile)
{
    args.removeFirst();
    bool options = true;
    QStringList files;
    for (const QString& a : args) {
        if (options && a == u"--") {
            options = false;
        } else if (options && a.startsWith(u'-') && a.size() > 1) {
            std::fprintf(stderr, "Unbekannte Option: %s\nAufruf: zettelwerk [BUCHDATEI]\n", qPrintable(a));
            return false;
        } else {
            files << a;
        }
    }
    if (files.size() > 1) {
        std::fputs("Zettelwerk öffnet eine Buchungsdatei auf einmal.\nAufruf: zettelwerk [BUCHDATEI]\n", stderr);
        return false;
    }
    // The last ledger is stored with its full path, whatever folder the program started in.
    if (!files.isEmpty())
        ledgerFile = QFileInfo(files.first()).absoluteFilePath();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = answerInfoOptions(argc, argv); code >= 0)
        return code;
    QElapsedTimer started;
    started.start();
    WidgetPrompts prompts;
    ErrorDisplayApplication app(argc, argv, prompts);
    QString ledgerFile;
    if (!ledgerArgument(app.arguments(), ledgerFile))
        return 2;
    QApplication::setWindowIcon(icons::programIcon());

    app.installGermanQtTexts();
    installTextCleaning();

    const AppPaths paths = AppPaths::compute(Environment::fromSystem());
    try {
        paths.createFolders();
    } catch (const ZwError& e) {
        prompts.error(nullptr, e.text());
    }

    MainWindow window(paths, prompts, {}, ledgerFile);
    window.show();

    // For start-up measurements: report and quit as soon as the booking grid is first drawn.
    StartProbe probe(started);
    if (qEnvironmentVariableIsSet("ZW_QUIT_AFTER_START"))
        window.bookingPage()->grid()->viewport()->installEventFilter(&probe);
    return app.exec();
}
