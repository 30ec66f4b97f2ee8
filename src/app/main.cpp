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

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    WidgetPrompts prompts;
    ErrorDisplayApplication app(argc, argv, prompts);
    QApplication::setWindowIcon(icons::programIcon());

    app.installGermanQtTexts();
    installTextCleaning();

    const AppPaths paths = AppPaths::compute(Environment::fromSystem());
    try {
        paths.createFolders();
    } catch (const ZwError& e) {
        prompts.error(nullptr, e.text());
    }

    MainWindow window(paths, prompts);
    window.show();

    // For start-up measurements: report and quit as soon as the booking grid is first drawn.
    StartProbe probe(started);
    if (qEnvironmentVariableIsSet("ZW_QUIT_AFTER_START"))
        window.bookingPage()->grid()->viewport()->installEventFilter(&probe);
    return app.exec();
}
