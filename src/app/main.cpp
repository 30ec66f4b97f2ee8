// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zettelwerk 2011"));

    // German texts on Qt's own buttons and dialogs ("&Ja", "&Nein", "Abbrechen").
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("EÜR - Zettelwerk 2011"));
    window.resize(859, 560);
    window.show();
    return app.exec();
}
