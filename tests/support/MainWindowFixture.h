// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/LedgerFile.h"
#include "core/storage/AppPaths.h"
#include "core/storage/TableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A home folder of its own for every test, with the program's folders in it.
struct TestHome
{
    QTemporaryDir dir;
    AppPaths paths;

    TestHome()
    {
        const QString home = dir.path();
        // The variables are changed for the whole process and are not restored, so anything that
        // later reads HOME or the XDG config folder during this test lands inside the temporary
        // folder.
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        paths.programDir = home + QStringLiteral("/App");
        paths.resourcesDir = home + QStringLiteral("/Resources");
        paths.configDir = home + QStringLiteral("/.config/zettelwerk/");
        paths.settingsFile = home + QStringLiteral("/.config/zettelwerk.cfg");
        paths.dataDir = home + QStringLiteral("/Dokumente/Zettelwald");
        paths.workingDir = home + QStringLiteral("/work");
        paths.hostName = QStringLiteral("testhost");
        paths.userName = QStringLiteral("anna");
        // Only the config, data and working folders are made; programDir and resourcesDir stay
        // absent, and making configDir also makes the .config folder that settingsFile lives in.
        QDir().mkpath(paths.configDir);
        QDir().mkpath(paths.dataDir);
        QDir().mkpath(paths.workingDir);
    }

    QString data(const QString& name) const { return paths.dataDir + QLatin1Char('/') + name; }

    // Truncates and replaces any earlier settings. A failed open marks the test failed, but
    // QVERIFY returns only from this helper, so the caller's test body keeps running.
    void writeSettings(const QByteArray& text) const
    {
        QFile f(paths.settingsFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A missing or unreadable settings file reads as an empty array, the same as an empty file.
    QByteArray settings() const
    {
        QFile f(paths.settingsFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// One booking: Beleg, Datum, Buchungstext, Kategorie, Aus, and optionally Bildliste.
struct TestBooking
{
    QString beleg, datum, text, kategorie, aus, bildliste;
};

// Netto always copies Aus, and MWSt and MWStProz are "0". IDs are numbered by list position, not
// by Beleg, so two bookings get IDs 1 and 2. The result of saveToFile is not checked.
inline void writeLedger(const QString& fileName, const QList<TestBooking>& bookings)
{
    TableFile table;
    ledger::newLedger(table);
    int id = 1;
    for (const TestBooking& b : bookings) {
        QString line;
        table.appendValue(line, QStringLiteral("Beleg"), b.beleg);
        table.appendValue(line, QStringLiteral("Datum"), b.datum);
        table.appendValue(line, QStringLiteral("Kategorie"), b.kategorie);
        table.appendValue(line, QStringLiteral("Buchungstext"), b.text);
        table.appendValue(line, QStringLiteral("Aus"), b.aus);
        table.appendValue(line, QStringLiteral("Netto"), b.aus);
        table.appendValue(line, QStringLiteral("MWSt"), QStringLiteral("0"));
        table.appendValue(line, QStringLiteral("MWStProz"), QStringLiteral("0"));
        table.appendValue(line, QStringLiteral("ID"), QString::number(id++));
        table.appendValue(line, QStringLiteral("Bildliste"), b.bildliste);
        table.appendRow(line);
    }
    table.saveToFile(fileName);
}

// The ledger as the file holds it now, loaded as the window loads it.
inline TableFile onDisk(const QString& fileName)
{
    // The required field list is passed so that the table is read with the same field definitions
    // the window expects.
    TableFile t;
    t.loadFromFile(fileName, ledger::requiredFieldList());
    return t;
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare equal.
inline QByteArray fileBytes(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
