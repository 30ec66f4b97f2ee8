// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "core/base/Numbers.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// One line per command: its name, what runs it, its lines in the overview that the call without
// arguments shows, and the help that "zettelwerk-cli NAME --help" prints. A new command is one
// more line here.
struct Command
{
    // Matched exactly against the first argument after an optional leading --today.
    const char* name;
    // Receives the arguments after the command name, with a leading --today moved to their end.
    int (*run)(const QStringList& args);
    // Concatenated in table order between kOverviewHead and kOverviewTail.
    const char* overview;
    // Printed as it stands when --help or -h appears; the command's run function is then never
    // called.
    const char* help;
};

// The order here is the order of the overview, and run takes the first entry whose name matches.
const Command kCommands[] = {
    {"table", cli::table, "  table fields|dump|get|set|resave DATEI ...\n",
     "Aufruf: zettelwerk-cli table fields DATEI\n"
     "       zettelwerk-cli table dump DATEI\n"
     "       zettelwerk-cli table get DATEI FELD ZEILE\n"
     "       zettelwerk-cli table set DATEI FELD ZEILE WERT\n"
     "       zettelwerk-cli table resave DATEI ZIEL [--require NAME,NAME,...]\n"
     "\n"
     "Liest und schreibt eine Tabellendatei (Buchungsdatei, StdKat.dat, Empfaenger.dat) Feld für Feld.\n"
     "  fields   die Felder der Datei mit ihren Nummern\n"
     "  dump     alle Zeilen, ein Feld je Spalte (Steuerzeichen als \\xNN)\n"
     "  get      den Wert eines Feldes in einer Zeile (Zeilen zählen ab 0)\n"
     "  set      setzt den Wert eines Feldes und speichert die Datei; eine Buchungsdatei,\n"
     "           die ein Zettelwerk-Fenster geöffnet hat, bleibt unverändert\n"
     "  resave   speichert die Datei neu unter ZIEL; --require ergänzt fehlende Felder\n"},
    {"list", cli::list,
     "  list BUCHDATEI [--sort FELD] [--downsort true|false] [--year JJJJ] [--period TEXT] [--tsv]\n",
     "Aufruf: zettelwerk-cli list BUCHDATEI [--sort FELD] [--downsort true|false]\n"
     "                            [--year JJJJ] [--period TEXT] [--tsv] [--today TT.MM.JJJJ]\n"
     "\n"
     "Die Buchungsliste mit laufendem Bestand, darunter Bestand und Summen des Berechnungszeitraums.\n"
     "  --sort FELD              nach dieser Spalte sortieren: Beleg, Datum (Vorgabe), EUER, Buchungstext,\n"
     "                           Kategorie, Empfaenger, Ein, Aus, Netto, MWSt, MWStProz oder Bestand\n"
     "  --downsort true|false    aufsteigend (Vorgabe) oder absteigend anzeigen\n"
     "  --year JJJJ              das Jahr des Berechnungszeitraums (Vorgabe: das laufende)\n"
     "  --period TEXT            \"Alle Quartale\", \"1. Quartal\" ... \"4. Quartal\", \"Januar\" ... \"Dezember\"\n"
     "  --tsv                    Summen für Programme: je Zeile Name, Tabulator, Wert ohne Einheit\n"
     "  --today TT.MM.JJJJ       dieses Datum als heutiges nehmen\n"},
    {"report", cli::report,
     "  report BUCHDATEI [--year JJJJ] [--afa-all-years] [--monthly] [--small-business]\n",
     "Aufruf: zettelwerk-cli report BUCHDATEI [--year JJJJ] [--afa-all-years] [--monthly] [--small-business]\n"
     "        [--today TT.MM.JJJJ]\n"
     "\n"
     "Die EÜR je Formularzeile, netto und brutto, mit AfA und Sammelposten; mit Einnahmen auch\n"
     "die Betriebseinnahmen, die Summe der Betriebsausgaben und Gewinn oder Verlust.\n"
     "  --year JJJJ          das Jahr der EÜR (Vorgabe: das laufende)\n"
     "  --afa-all-years      AfA und Sammelposten früherer Jahre einbeziehen\n"
     "  --monthly            AfA auch für Anschaffungen vor 2004 monatsgenau (Vorgabe: für sie die\n"
     "                       Halbjahresregel, ab 2004 immer monatsgenau; --half-year nennt die Vorgabe)\n"
     "  --small-business     Kleinunternehmer (§ 19 UStG): Einnahmen ohne gewählte Position auf deren Zeile\n"
     "  --today TT.MM.JJJJ   dieses Datum als heutiges nehmen\n"},
    {"assets", cli::assets, "  assets BUCHDATEI [--year JJJJ] [--monthly]\n",
     "Aufruf: zettelwerk-cli assets BUCHDATEI [--year JJJJ] [--monthly] [--today TT.MM.JJJJ]\n"
     "\n"
     "Das Anlagenverzeichnis eines Jahres: Anschaffungen, AfA des Jahres und Restwerte.\n"
     "  --year JJJJ          das Jahr (Vorgabe: das laufende)\n"
     "  --monthly            AfA auch für Anschaffungen vor 2004 monatsgenau (Vorgabe: für sie die\n"
     "                       Halbjahresregel, ab 2004 immer monatsgenau; --half-year nennt die Vorgabe)\n"
     "  --today TT.MM.JJJJ   dieses Datum als heutiges nehmen\n"},
    {"evaluate", cli::evaluate,
     "  evaluate BUCHDATEI [--preset TEXT | --from TT.MM.JJJJ --to TT.MM.JJJJ]\n"
     "           [--categories TEXT] [--select KAT,KAT,...] [--gross] [--tsv]\n",
     "Aufruf: zettelwerk-cli evaluate BUCHDATEI [--preset TEXT | --from TT.MM.JJJJ --to TT.MM.JJJJ]\n"
     "        [--categories TEXT] [--select KAT,KAT,...] [--gross] [--tsv] [--today TT.MM.JJJJ]\n"
     "\n"
     "Die Auswertung der Ausgaben eines Zeitraums nach Kategorien.\n"
     "  --preset TEXT          \"Ganzer Zeitraum\", \"Aktuelles Jahr\" (Vorgabe), \"Letztes Jahr\",\n"
     "                         \"Aktueller Monat\", \"Letzter Monat\", \"1. Quartal\" ... \"4. Quartal\"\n"
     "  --from, --to           Anfang und Ende eines freien Zeitraums (wie --preset \"Zeitraum...\")\n"
     "  --categories TEXT      \"Alle Hauptkategorien\" (Vorgabe), eine Hauptkategorie oder \"Auswahl...\"\n"
     "  --select KAT,KAT,...   die Kategorien bei --categories \"Auswahl...\"\n"
     "  --gross                brutto statt netto\n"
     "  --tsv                  für Programme: Beträge ohne Tausenderpunkt und Einheit, Summe und Zeitraum\n"
     "                         je Zeile als Name, Tabulator, Wert\n"
     "  --today TT.MM.JJJJ     dieses Datum als heutiges nehmen\n"},
    {"export", cli::exportCsv, "  export BUCHDATEI DATEI [--semicolon]\n",
     "Aufruf: zettelwerk-cli export BUCHDATEI DATEI [--semicolon] [--today TT.MM.JJJJ]\n"
     "\n"
     "Schreibt alle Buchungen als CSV-Datei, die Teile einer Splittbuchung als eigene Zeilen.\n"
     "Steuerzeichen in den Werten (auch Tabulatoren) werden als Leerzeichen geschrieben.\n"
     "  --semicolon          Semikolon statt Tabulator als Trennzeichen\n"
     "  --today TT.MM.JJJJ   dieses Datum als heutiges nehmen\n"},
    {"print", cli::print,
     "  print BUCHDATEI --list bookings|euer --out DATEI.pdf\n"
     "        [--from TT.MM.JJJJ --to TT.MM.JJJJ] [--year JJJJ]\n",
     "Aufruf: zettelwerk-cli print BUCHDATEI --list bookings|euer --out DATEI.pdf\n"
     "        [--from TT.MM.JJJJ --to TT.MM.JJJJ] [--year JJJJ] [--today TT.MM.JJJJ]\n"
     "\n"
     "Druckt die Buchungsliste (bookings) oder die EÜR-Liste (euer) in eine PDF-Datei.\n"
     "  --from, --to         der Druckzeitraum (Vorgabe: das laufende Jahr)\n"
     "  --year JJJJ          das Jahr der EÜR-Liste\n"
     "  --today TT.MM.JJJJ   dieses Datum als heutiges nehmen\n"},
    {"vat", cli::vat, "  vat BUCHDATEI --month JJJJ-MM | --quarter JJJJ-QN | --year JJJJ [--small-business]\n",
     "Aufruf: zettelwerk-cli vat BUCHDATEI --month JJJJ-MM | --quarter JJJJ-QN | --year JJJJ [--small-business]\n"
     "\n"
     "Die Zahlen der Umsatzsteuer-Voranmeldung eines Monats, Quartals oder Jahres nach vereinnahmten\n"
     "Entgelten, eine je Zeile (\"Kz 81: 1000\").\n"
     "  --month JJJJ-MM      ein Monat, z. B. 2026-03\n"
     "  --quarter JJJJ-QN    ein Quartal, z. B. 2026-Q1\n"
     "  --year JJJJ          ein ganzes Jahr\n"
     "  --small-business     Kleinunternehmer (§ 19 UStG): keine Umsatzsteuer\n"},
    {"check", cli::check, "  check BUCHDATEI\n",
     "Aufruf: zettelwerk-cli check BUCHDATEI\n"
     "\n"
     "Prüft jede Buchung: ID, Datum, Beträge und die Teile von Splittbuchungen.\n"},
};

constexpr char kOverviewHead[] = "Aufruf: zettelwerk-cli BEFEHL ...\n";
constexpr char kOverviewTail[] = "Allgemein: --today TT.MM.JJJJ legt das heutige Datum fest.\n";
// Only shown with the general help, "zettelwerk-cli --help" or "-h", not after a usage message.
constexpr char kHelpTail[] =
    "\n"
    "Die Hilfe zu einem Befehl: zettelwerk-cli BEFEHL --help\n"
    "  -h, --help     diese Hilfe anzeigen\n"
    "  --version      die Version anzeigen\n"
    "\n"
    "Rückgabewerte: 0 erledigt, 1 abgelehnt oder fehlgeschlagen, 2 falscher Aufruf.\n";

// Builds the same text for the general help and for each usage message, so a new entry in
// kCommands appears in both.
QString overview()
{
    QString text = QString::fromUtf8(kOverviewHead);
    for (const Command& c : kCommands)
        text += QString::fromUtf8(c.overview);
    return text + QString::fromUtf8(kOverviewTail);
}

bool isHelp(const QString& arg)
{
    return arg == u"--help" || arg == u"-h";
}

// Writes the text to standard output and returns 0, the code the help tail gives for success.
int printOut(const QString& text)
{
    cli::out() << text;
    cli::out().flush();
    return 0;
}

// Expects at least one argument: main and takeLeadingToday both return before calling this with an
// empty list.
int run(QStringList args)
{
    const QString first = args.takeFirst();
    if (isHelp(first))
        return printOut(overview() + QString::fromUtf8(kHelpTail));
    // ZW_VERSION is a macro supplied at build time; it is used as a string literal.
    if (first == u"--version")
        return printOut(QStringLiteral("zettelwerk-cli %1\n").arg(QStringLiteral(ZW_VERSION)));
    for (const Command& c : kCommands) {
        if (first != QLatin1String(c.name))
            continue;
        // Anywhere among a command's arguments, except where table takes it for a value to set.
        const bool help = first == u"table" ? !args.isEmpty() && isHelp(args.first())
                                            : std::any_of(args.cbegin(), args.cend(), isHelp);
        if (help)
            return printOut(QString::fromUtf8(c.help));
        return c.run(args);
    }
    // An unmatched argument starting with "-" is reported as an unknown option, anything else as
    // an unknown command.
    if (first.startsWith(u'-'))
        return cli::usage(QStringLiteral("Unbekannte Option: %1\n").arg(first) + overview());
    return cli::usage(QStringLiteral("Unbekannter Befehl: %1\n").arg(first) + overview());
}

// "--today DATE" before the command, as the overview offers it: handed to the command with its
// other arguments (table takes no date and leaves it out). False after a usage message.
bool takeLeadingToday(QStringList& args, int& code)
{
    // Only a --today in the first position is handled here; main has already checked that args is
    // not empty.
    if (args.first() != u"--today")
        return true;
    if (args.size() < 2) {
        code = cli::usage(QStringLiteral("Option --today braucht einen Wert\n") + overview());
        return false;
    }
    const QString date = args.at(1);
    QDate d;
    // The date is checked here, so a bad --today is refused before any command runs.
    if (!dates::tryParse(date, d)) {
        code = cli::usage(cli::badTodayText(date) + overview());
        return false;
    }
    // With the option and its date removed, nothing may be left: "zettelwerk-cli --today
    // 01.02.2024" alone ends in the overview.
    args.remove(0, 2);
    if (args.isEmpty()) {
        code = cli::usage(overview());
        return false;
    }
    // E.g. "--today 01.02.2024 report x.dat" becomes "report x.dat --today 01.02.2024". The date
    // is not passed on when the next argument is table or an option such as --help, so run then
    // treats that option as the first argument.
    if (args.first() != u"table" && !args.first().startsWith(u'-'))
        args << QStringLiteral("--today") << date;
    return true;
}

} // namespace

// Picks the kind of Qt application from the raw argv before Qt parses anything, then hands the
// arguments to run.
int main(int argc, char** argv)
{
    // Qt's own notes ("XDG_RUNTIME_DIR not set", font warnings) mean nothing to the user of a
    // command-line tool; its messages go to standard error through cli::err(), never through Qt's.
    qInstallMessageHandler(cli::quietQtMessages);
    // Printing lays out text with real fonts, which needs a GUI application; it never shows a
    // window, so it runs without a display. The other commands stay console-only. The command
    // follows a leading "--today DATE".
    std::unique_ptr<QCoreApplication> app;
    // The command is argv[3] when argv[1] is --today, e.g. "zettelwerk-cli --today 01.02.2024
    // print ..."; the date's validity is not checked yet.
    const int command = argc > 2 && qstrcmp(argv[1], "--today") == 0 ? 3 : 1;
    if (argc > command && qstrcmp(argv[command], "print") == 0) {
        // The platform variable must be set before QGuiApplication is constructed, since the
        // platform plugin is chosen during construction.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The argument list is taken from the application object, and the program name is dropped.
    QStringList args = app->arguments();
    args.removeFirst();
    if (args.isEmpty())
        return cli::usage(overview());
    // A ledger too large for the memory ends in a message, never in an abort.
    try {
        int code = 0;
        // On false, code holds the exit code of the usage message already printed.
        if (!takeLeadingToday(args, code))
            return code;
        return run(args);
    } catch (const std::bad_alloc&) {
        // Written with stdio rather than cli::err(), which would need more memory to format the
        // message.
        std::fputs("Nicht genug Arbeitsspeicher.\n", stderr);
        return 1;
    }
}
