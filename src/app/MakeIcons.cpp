// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: writes the program's picture as the desktop's icon files,
// FOLDER/<n>x<n>/apps/zettelwerk.png for each size given.
#include "gui/kit/Icons.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about the runtime folder would only clutter the build's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("Aufruf: zw-makeicons ORDNER GRÖSSE...\n", stderr);
        return 2;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        const int size = args.at(i).toInt();
        const QString folder = args.at(1) + QStringLiteral("/%1x%1/apps").arg(size);
        const QString file = folder + QStringLiteral("/zettelwerk.png");
        if (size <= 0 || !QDir().mkpath(folder) || !icons::programImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "%s konnte nicht geschrieben werden\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
