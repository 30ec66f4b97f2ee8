// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedPrompts.h"

#include "gui/kit/ErrorDisplayApplication.h"
#include "core/base/Errors.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QTest>

namespace {

// These globals let the test slots reach the prompts and application that main creates before any
// test runs.
ScriptedPrompts* g_prompts = nullptr;
ErrorDisplayApplication* g_app = nullptr;

// A command that fails half-way: the first step is done, the second throws.
class FailingCommand : public QObject
{
public:
    int stepsDone = 0;
    // A User event counts one step and then throws; every other event gets default handling.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++stepsDone;
        // The throw must be caught by the application's event delivery and shown as an error
        // prompt, with sendEvent still returning true.
        throw ConvertError(QStringLiteral("\"1.5\" is an invalid float"));
    }
};

} // namespace

class TestErrorDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anUncaughtErrorIsShownAndTheProgramGoesOn()
    {
        FailingCommand command;
        QEvent run(QEvent::User);
        QVERIFY(QCoreApplication::sendEvent(&command, &run));
        QCOMPARE(command.stepsDone, 1);
        QCOMPARE(g_prompts->asked.size(), 1);
        QCOMPARE(g_prompts->asked.first().kind, QStringLiteral("error"));
        QCOMPARE(g_prompts->asked.first().text, QStringLiteral("\"1.5\" is an invalid float"));

        // Posted events reach the same display.
        QCoreApplication::postEvent(&command, new QEvent(QEvent::User));
        // processEvents delivers the posted event, which throws again, so both the step count and
        // the prompt count reach 2.
        QCoreApplication::processEvents();
        QCOMPARE(command.stepsDone, 2);
        QCOMPARE(g_prompts->asked.size(), 2);
    }

    void qtButtonsSpeakGerman()
    {
        // The box built afterwards must use the German button texts.
        QVERIFY(g_app->installGermanQtTexts());
        QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Wirklich?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }
};

int main(int argc, char** argv)
{
    ScriptedPrompts prompts;
    g_prompts = &prompts;
    // ErrorDisplayApplication takes the place of the application QTEST_MAIN would create, so its
    // error handling and the scripted prompts are in place for every slot.
    ErrorDisplayApplication app(argc, argv, prompts);
    g_app = &app;
    TestErrorDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errordisplay.moc"
