// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTranslator>

class Prompts;

// The application object of the program. An error that a command does not catch itself (a
// conversion error, a file that cannot be written) ends that command and is shown in the one
// error display; the program goes on with its data as the command left it.
class ErrorDisplayApplication : public QApplication
{
    Q_OBJECT
public:
    ErrorDisplayApplication(int& argc, char** argv, Prompts& prompts);

    bool notify(QObject* receiver, QEvent* event) override;

    // German texts on Qt's own buttons and dialogs ("&Ja", "&Nein", "Abbrechen"); false when
    // the translation is not installed on this computer.
    bool installGermanQtTexts();

private:
    Prompts& m_prompts;
    QTranslator m_qtTranslator;
};
