// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/ErrorDisplayApplication.h"

#include "gui/kit/Prompts.h"
#include "core/base/Errors.h"

#include <QLibraryInfo>
#include <QLocale>

// The application keeps a reference to prompts, so the Prompts object must outlive it.
ErrorDisplayApplication::ErrorDisplayApplication(int& argc, char** argv, Prompts& prompts)
    : QApplication(argc, argv)
    , m_prompts(prompts)
{
}

// Every event passes through here, so a ZwError thrown in any slot or handler ends only that
// delivery and is shown over the active window.
bool ErrorDisplayApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZwError& e) {
        m_prompts.error(activeWindow(), e.text());
    }
    // After an error the event is treated as handled.
    return true;
}

bool ErrorDisplayApplication::installGermanQtTexts()
{
    // The locale is set before loading, so dates and numbers follow German rules even when the
    // translation is missing and false comes back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (!m_qtTranslator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return installTranslator(&m_qtTranslator);
}
