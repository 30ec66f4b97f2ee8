// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Prompts.h"
#include "mainwindow/fMain.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zettelwerk 2011"));

    // German texts on Qt's own buttons and dialogs ("&Ja", "&Nein", "Abbrechen").
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    WidgetPrompts prompts;
    const AppPaths paths = AppPaths::compute(Environment::fromSystem());
    const QString folderError = paths.createFolders();
    if (!folderError.isEmpty())
        prompts.error(nullptr, folderError);

    Tfrm_Main window(paths, prompts);
    window.show();

    // For start-up measurements: quit as soon as the first frame is drawn.
    if (qEnvironmentVariableIsSet("ZW_QUIT_AFTER_START"))
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    return app.exec();
}
