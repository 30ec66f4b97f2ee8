// SPDX-License-Identifier: GPL-3.0-or-later
// zw-loadtable FILE [OUT]: loads a table file (and saves it to OUT), printing the wall and CPU
// time of each step; with /usr/bin/time -v it gives the peak memory of a load.
#include "core/base/Errors.h"
#include "core/storage/TableFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fputs("Aufruf: zw-loadtable DATEI [ZIEL]\n", stderr);
        return 2;
    }
    try {
        TableFile t;
        QElapsedTimer wall;
        wall.start();
        double cpu = cpuSeconds();
        if (!t.loadFromFile(args.at(1))) {
            std::fputs("Datei hat falsches Datenformat!\n", stderr);
            return 1;
        }
        std::printf("Laden: %d Zeilen, %.3f s, CPU %.3f s\n", t.rowCount(), double(wall.elapsed()) / 1000,
                    cpuSeconds() - cpu);
        if (args.size() == 3) {
            wall.restart();
            cpu = cpuSeconds();
            t.saveToFile(args.at(2));
            std::printf("Speichern: %.3f s, CPU %.3f s\n", double(wall.elapsed()) / 1000, cpuSeconds() - cpu);
        }
    } catch (const ZwError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
