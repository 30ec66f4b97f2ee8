// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/IniFile.h"
#include "core/storage/WindowPositions.h"
#include "core/base/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Unlike the helper in the other test files, a missing file gives an empty array here.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes directly through QFile, not through IniFile, so the tests can start from hand-made
// content.
void writeAll(const QString& file, const QByteArray& data)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// This hand-edited settings file holds what IniFile must read and save unharmed. It has a byte
// that is not valid UTF-8, a value with a comma, a line without '=', a '#' comment mid-section, a
// value starting with "<<<", a host:WinPos section, another program's section and a trailing
// comment.
const char kForeign[] = "; Einstellungen von Hand\n"
                        "[Optionen]\n"
                        "Waehrung=\x80\n"
                        "Liste=a, b\n"
                        "eine Zeile ohne Gleichheitszeichen\n"
                        "# Kommentar mitten drin\n"
                        "Zahl=3\n"
                        "Block=<<<ENDE\n"
                        "[myhost:WinPos]\n"
                        "Main=1^2^3^4^1^\n"
                        "[Anderes Programm]\n"
                        "Farbe=blau\n"
                        "; Kommentar am Ende\n";

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void readsForeignFile_data();
    void readsForeignFile();
    void keepsWhatOthersWrote();
    void typedValues();
    void unwritableFile();
    void windowPositionRoundTrip_data();
    void windowPositionRoundTrip();
    void storedWindowPositions_data();
    void storedWindowPositions();
    void windowPositionWriteFailure();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest calls init before each test function. Replacing the unique_ptr deletes the previous
// directory, so each test starts with an empty folder.
void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestSettings::readsForeignFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // A null QByteArray stands for a missing key. readsForeignFile uses its nullness to check
    // hasKey.
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("byte 0x80 stays raw") << "Optionen" << "Waehrung" << QByteArray("\x80");
    QTest::newRow("comma is no list") << "Optionen" << "Liste" << QByteArray("a, b");
    // Section and key are looked up regardless of letter case: "OPTIONEN" and "zahl" find Zahl=3
    // in [Optionen].
    QTest::newRow("keys in other letter case") << "OPTIONEN" << "zahl" << QByteArray("3");
    QTest::newRow("section with colon") << "myhost:WinPos" << "main" << QByteArray("1^2^3^4^1^");
    QTest::newRow("value that looks like a block start") << "Optionen" << "Block" << QByteArray("<<<ENDE");
    QTest::newRow("missing key") << "Optionen" << "Fehlt" << QByteArray();
}

void TestSettings::readsForeignFile()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, raw);
    writeAll(path("z.cfg"), kForeign);
    const IniFile ini(path("z.cfg"));
    QCOMPARE(ini.readRaw(section, key), raw);
    QCOMPARE(ini.hasKey(section, key), !raw.isNull());
}

void TestSettings::keepsWhatOthersWrote()
{
    writeAll(path("z.cfg"), kForeign);
    // Once written by us, saving without changes gives the same file.
    IniFile(path("z.cfg")).save();
    const QByteArray once = readAll(path("z.cfg"));
    IniFile(path("z.cfg")).save();
    QCOMPARE(readAll(path("z.cfg")), once);

    IniFile ini(path("z.cfg"));
    // The section and key are spelled differently from the file, yet the existing Zahl line is
    // updated and keeps its spelling.
    ini.writeInt(QStringLiteral("optionen"), QStringLiteral("ZAHL"), 4);
    ini.writeString(QStringLiteral("Neu"), QStringLiteral("Schlüssel"), QStringLiteral("Wert"));
    ini.save();
    const QByteArray saved = readAll(path("z.cfg"));
    // The value changes in place, under its original spelling; nothing else is lost.
    QVERIFY(saved.contains("\nZahl=4\n"));
    QVERIFY(!saved.contains("Zahl=3"));
    for (const char* kept : {"; Einstellungen von Hand\n", "Waehrung=\x80\n", "Liste=a, b\n",
                             "\neine Zeile ohne Gleichheitszeichen\n", "# Kommentar mitten drin\n",
                             "Block=<<<ENDE\n", "[myhost:WinPos]\nMain=1^2^3^4^1^\n",
                             "[Anderes Programm]\nFarbe=blau\n", "; Kommentar am Ende\n",
                             "[Neu]\nSchlüssel=Wert\n"})
        QVERIFY2(saved.contains(kept), kept);
    QVERIFY(!saved.contains('\x7F'));
    // The line without '=' keeps its place between its own section header and the next section.
    QVERIFY(saved.indexOf("[Optionen]") < saved.indexOf("eine Zeile ohne"));
    QVERIFY(saved.indexOf("eine Zeile ohne") < saved.indexOf("[myhost:WinPos]"));
}

void TestSettings::typedValues()
{
    IniFile ini(path("neu.cfg"));
    ini.writeBool(QStringLiteral("Optionen"), QStringLiteral("An"), true);
    ini.writeBool(QStringLiteral("Optionen"), QStringLiteral("Aus"), false);
    ini.writeString(QStringLiteral("Optionen"), QStringLiteral("Text"), QStringLiteral("Müller & Söhne"));
    ini.writeRaw(QStringLiteral("Optionen"), QStringLiteral("Roh"), QByteArray("\x80"));
    ini.save();
    // Booleans are written as 1 and 0, text and raw bytes unchanged, in the order they were
    // written under one section header.
    QCOMPARE(readAll(path("neu.cfg")), QByteArray("[Optionen]\nAn=1\nAus=0\nText=Müller & Söhne\nRoh=\x80\n"));

    // Both "true" and "FALSE" are read as booleans regardless of case. Spaces around " 12 " are
    // ignored. "zwölf" is not a number, so readInt returns the default 7.
    writeAll(path("t.cfg"), "[O]\nw=true\nf=FALSE\nx=ja\nn= 12 \nm=zwölf\n");
    const IniFile t(path("t.cfg"));
    QCOMPARE(t.readBool(QStringLiteral("O"), QStringLiteral("w"), false), true);
    QCOMPARE(t.readBool(QStringLiteral("O"), QStringLiteral("f"), true), false);
    QCOMPARE(t.readBool(QStringLiteral("O"), QStringLiteral("x"), true), true);
    QCOMPARE(t.readBool(QStringLiteral("O"), QStringLiteral("fehlt"), true), true);
    QCOMPARE(t.readInt(QStringLiteral("O"), QStringLiteral("n"), 0), 12);
    QCOMPARE(t.readInt(QStringLiteral("O"), QStringLiteral("m"), 7), 7);
    QCOMPARE(t.readString(QStringLiteral("O"), QStringLiteral("fehlt"), QStringLiteral("vorgabe")), QStringLiteral("vorgabe"));
}

void TestSettings::unwritableFile()
{
    writeAll(path("datei"), "kein Ordner");
    // The parent "datei" is a regular file, so the settings file cannot be created. The save
    // throws and leaves "datei" as it was.
    IniFile ini(path("datei/z.cfg"));
    ini.writeInt(QStringLiteral("Optionen"), QStringLiteral("Zahl"), 1);
    QVERIFY_THROWS_EXCEPTION(FileError, ini.save());
    QCOMPARE(readAll(path("datei")), QByteArray("kein Ordner"));
}

void TestSettings::windowPositionRoundTrip_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("restoredState");
    // The stored form is left^top^right^bottom^state^. A minimised window (2) is stored and
    // restored as normal (1).
    QTest::newRow("normal") << 1 << "10^20^810^620^1^" << 1;
    QTest::newRow("maximised comes back maximised") << 3 << "10^20^810^620^3^" << 3;
    QTest::newRow("minimised comes back normal") << 2 << "10^20^810^620^1^" << 1;
}

void TestSettings::windowPositionRoundTrip()
{
    QFETCH(int, state);
    QFETCH(QString, stored);
    QFETCH(int, restoredState);
    writeAll(path("z.cfg"), kForeign);
    bool told = false;
    // The callback is called only on failure, so told must stay false after a successful save.
    saveWindowPosition(path("z.cfg"), QStringLiteral("myhost"), QStringLiteral("f_Search"),
                       WinPlacement{10, 20, 810, 620, state}, [&](const QString&) { told = true; });
    QVERIFY(!told);
    // The position is written to section "<host>:WinPos" under the window's name.
    QCOMPARE(IniFile(path("z.cfg")).readString(QStringLiteral("myhost:WinPos"), QStringLiteral("f_Search")), stored);
    const RestoredPlacement r = restoreWindowPosition(path("z.cfg"), QStringLiteral("myhost"), QStringLiteral("f_Search"));
    QVERIFY(r.found);
    QVERIFY(r.valid);
    QCOMPARE(r.placement.left, 10);
    QCOMPARE(r.placement.top, 20);
    QCOMPARE(r.placement.right, 810);
    QCOMPARE(r.placement.bottom, 620);
    QCOMPARE(r.placement.state, restoredState);
    // Other computers sharing the file keep their own positions.
    QCOMPARE(restoreWindowPosition(path("z.cfg"), QStringLiteral("myhost"), QStringLiteral("Main")).placement.right, 3);
    // A host with no section of its own gets found false.
    QVERIFY(!restoreWindowPosition(path("z.cfg"), QStringLiteral("otherhost"), QStringLiteral("f_Search")).found);
}

void TestSettings::storedWindowPositions_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("valid");
    // found means the key exists with a non-empty value. valid means the value parses as five
    // integers.
    QTest::newRow("five integers") << QByteArray("1^2^3^4^3^") << true << true;
    QTest::newRow("negative edges") << QByteArray("-8^-8^1288^1032^1^") << true << true;
    // The trailing caret is optional: "1^2^3^4^1" still parses.
    QTest::newRow("last separator missing") << QByteArray("1^2^3^4^1") << true << true;
    QTest::newRow("empty value") << QByteArray("") << false << false;
    QTest::newRow("four numbers") << QByteArray("1^2^3^4^") << true << false;
    QTest::newRow("letters") << QByteArray("1^2^x^4^1^") << true << false;
    QTest::newRow("decimal comma") << QByteArray("1^2^3,5^4^1^") << true << false;
    // 99999999999 exceeds the int maximum of 2147483647, so the entry is found but not valid.
    QTest::newRow("beyond int") << QByteArray("1^2^3^99999999999^1^") << true << false;
}

void TestSettings::storedWindowPositions()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, found);
    QFETCH(bool, valid);
    writeAll(path("z.cfg"), "[pc:WinPos]\nMain=" + value + "\n");
    const RestoredPlacement r = restoreWindowPosition(path("z.cfg"), QStringLiteral("pc"), QStringLiteral("Main"));
    QCOMPARE(r.found, found);
    QCOMPARE(r.valid, valid);
}

void TestSettings::windowPositionWriteFailure()
{
    writeAll(path("datei"), "kein Ordner");
    const QString file = path("datei/z.cfg");
    QStringList messages;
    // A failed write does not throw here. The message goes to the callback exactly once, with its
    // lines separated by "\r\r".
    saveWindowPosition(file, QStringLiteral("pc"), QStringLiteral("Main"), WinPlacement{},
                       [&](const QString& m) { messages << m; });
    QCOMPARE(messages,
             QStringList{QStringLiteral("Nach ") + file
                         + QStringLiteral(" konnte nicht geschrieben werden!\r\rMöglicherweise bestehen keine "
                                          "Schreibrechte des Anwenders.")});
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
