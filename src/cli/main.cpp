// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <new>

namespace {

const char kUsage[] = "Aufruf: zettelwerk-cli BEFEHL ...\n"
                      "  table fields|dump|get|set|resave DATEI ...\n"
                      "  list BUCHDATEI [--sort FELD] [--downsort true|false] [--year JJJJ] [--period TEXT]\n"
                      "  report BUCHDATEI [--year JJJJ] [--afa-all-years] [--half-year]\n"
                      "  assets BUCHDATEI [--year JJJJ] [--half-year]\n"
                      "  evaluate BUCHDATEI [--preset TEXT] [--from TT.MM.JJJJ --to TT.MM.JJJJ]\n"
                      "           [--categories TEXT] [--select KAT,KAT,...] [--gross]\n"
                      "  export BUCHDATEI DATEI [--semicolon]\n"
                      "  print BUCHDATEI --list bookings|euer --out DATEI.pdf\n"
                      "        [--from TT.MM.JJJJ --to TT.MM.JJJJ] [--year JJJJ]\n"
                      "  check BUCHDATEI\n"
                      "Allgemein: --today TT.MM.JJJJ legt das heutige Datum fest.\n";

int run(QStringList args)
{
    const QString command = args.takeFirst();
    if (command == u"table")
        return cli::table(args);
    if (command == u"list")
        return cli::list(args);
    if (command == u"check")
        return cli::check(args);
    if (command == u"report")
        return cli::report(args);
    if (command == u"assets")
        return cli::assets(args);
    if (command == u"evaluate")
        return cli::evaluate(args);
    if (command == u"export")
        return cli::exportCsv(args);
    if (command == u"print")
        return cli::print(args);
    return cli::usage(QString::fromUtf8(kUsage));
}

} // namespace

int main(int argc, char** argv)
{
    // Printing lays out text with real fonts, which needs a GUI application; it never shows a
    // window, so it runs without a display. The other commands stay console-only.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && qstrcmp(argv[1], "print") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments();
    args.removeFirst();
    if (args.isEmpty())
        return cli::usage(QString::fromUtf8(kUsage));
    // A ledger too large for the memory ends in a message, never in an abort.
    try {
        return run(args);
    } catch (const std::bad_alloc&) {
        std::fputs("Nicht genug Arbeitsspeicher.\n", stderr);
        return 1;
    }
}
