// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ledger/Ledger.h"
#include "platform/Paths.h"
#include "tablefile/qm_csv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A home folder of its own for every test, with the program's folders in it.
struct TestHome
{
    // QTemporaryDir removes the folder with everything in it when the TestHome is destroyed.
    QTemporaryDir dir;
    AppPaths paths;

    TestHome()
    {
        const QString home = dir.path();
        // HOME and XDG_CONFIG_HOME apply to the whole process, so they point at the folder of the
        // TestHome built last.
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
        // Only the config, data and working folders are created. The program and resources folders
        // and the settings file do not exist until a test makes them.
        QDir().mkpath(paths.configDir);
        QDir().mkpath(paths.dataDir);
        QDir().mkpath(paths.workingDir);
    }

    QString data(const QString& name) const { return paths.dataDir + QLatin1Char('/') + name; }

    // WriteOnly empties an existing settings file, so the text replaces it completely.
    void writeSettings(const QByteArray& text) const
    {
        QFile f(paths.settingsFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray settings() const
    {
        QFile f(paths.settingsFile);
        // A missing settings file reads as empty, the same as a file with no content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// One booking: Beleg, Datum, Buchungstext, Kategorie, Aus, and optionally Bildliste.
struct TestBooking
{
    // All the fields are text, written just as they are given. An empty bildliste writes an empty
    // Bildliste.
    QString beleg, datum, text, kategorie, aus, bildliste;
};

// Net is set equal to Aus, with VAT and VAT rate 0. ID counts up from 1 in list order, while Beleg
// is taken from the booking.
inline void writeLedger(const QString& fileName, const QList<TestBooking>& bookings)
{
    TcsvList table;
    ledger::newLedger(table);
    int id = 1;
    for (const TestBooking& b : bookings) {
        QString line;
        table.AppendValue(line, QStringLiteral("Beleg"), b.beleg);
        table.AppendValue(line, QStringLiteral("Datum"), b.datum);
        table.AppendValue(line, QStringLiteral("Kategorie"), b.kategorie);
        table.AppendValue(line, QStringLiteral("Buchungstext"), b.text);
        table.AppendValue(line, QStringLiteral("Aus"), b.aus);
        table.AppendValue(line, QStringLiteral("Netto"), b.aus);
        table.AppendValue(line, QStringLiteral("MWSt"), QStringLiteral("0"));
        table.AppendValue(line, QStringLiteral("MWStProz"), QStringLiteral("0"));
        table.AppendValue(line, QStringLiteral("ID"), QString::number(id++));
        table.AppendValue(line, QStringLiteral("Bildliste"), b.bildliste);
        table.appendRow(line);
    }
    table.SaveToFile(fileName);
}

inline QByteArray fileBytes(const QString& fileName)
{
    QFile f(fileName);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
