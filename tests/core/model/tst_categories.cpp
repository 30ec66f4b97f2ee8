// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Categories.h"
#include "core/model/LedgerFile.h"
#include "core/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A missing file reads as "<fehlt>", so a test can tell a file that was never written from an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// The bytes are written raw, so the encoding in the test literals (Windows-1252) is what the code
// under test reads.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A ledger whose bookings have just these categories.
TableFile ledgerWithCategories(const QStringList& categories)
{
    // Each category becomes its own booking with text "x"; an empty category adds no Kategorie
    // item, since appendValue skips empty values.
    TableFile t;
    ledger::newLedger(t);
    for (const QString& c : categories) {
        QString line;
        t.appendValue(line, QStringLiteral("Buchungstext"), QStringLiteral("x"));
        t.appendValue(line, QStringLiteral("Kategorie"), c);
        t.appendRow(line);
    }
    return t;
}

} // namespace

// The tests check loading and saving of the category and payee lists across three folders, and
// merging when two windows share one data folder.
class TestCategories : public QObject
{
    Q_OBJECT
private:
    // The directory is recreated in init, and the old one is deleted when the pointer is replaced,
    // so each test function starts with empty folders.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // These are the data folder (where StdKat.dat and Empfaenger.dat live), the program folder and
    // the working folder passed to the load functions.
    QString m_data, m_program, m_work;

private Q_SLOTS:
    void init()
    {
        // init runs before every test function, so seeded files from one row never leak into the
        // next.
        m_tmp = std::make_unique<QTemporaryDir>();
        QDir root(m_tmp->path());
        root.mkpath(QStringLiteral("daten"));
        root.mkpath(QStringLiteral("programm"));
        root.mkpath(QStringLiteral("arbeit"));
        m_data = root.filePath(QStringLiteral("daten"));
        m_program = root.filePath(QStringLiteral("programm"));
        m_work = root.filePath(QStringLiteral("arbeit"));
    }

    void seeding_data()
    {
        // Files as "folder/name" (folder: daten, programm, arbeit); each file's content is its
        // own name, so the copied bytes show which template won.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("stdKat");
        QTest::addColumn<QStringList>("entries");
        // StdKat.dat in the data folder is the target; if it is missing, a StdKat.dat elsewhere is
        // copied, else a Katvorgabe.dat, with the working folder tried before the program folder.
        QTest::newRow("template of the program folder on first start")
            << QStringList{"programm/Katvorgabe.dat"} << QByteArray("programm/Katvorgabe.dat\n")
            << QStringList{"programm/Katvorgabe.dat"};
        QTest::newRow("category file of the working folder before the program folder's")
            << QStringList{"programm/StdKat.dat", "arbeit/StdKat.dat"} << QByteArray("arbeit/StdKat.dat\n")
            << QStringList{"arbeit/StdKat.dat"};
        QTest::newRow("any category file before any template")
            << QStringList{"arbeit/Katvorgabe.dat", "programm/StdKat.dat"} << QByteArray("programm/StdKat.dat\n")
            << QStringList{"programm/StdKat.dat"};
        QTest::newRow("template of the working folder before the program folder's")
            << QStringList{"programm/Katvorgabe.dat", "arbeit/Katvorgabe.dat"}
            << QByteArray("arbeit/Katvorgabe.dat\n") << QStringList{"arbeit/Katvorgabe.dat"};
        // An existing StdKat.dat in the data folder is kept even though both other sources exist.
        QTest::newRow("an existing file is never replaced")
            << QStringList{"daten/StdKat.dat", "arbeit/StdKat.dat", "programm/Katvorgabe.dat"}
            << QByteArray("daten/StdKat.dat\n") << QStringList{"daten/StdKat.dat"};
        // This file in the data folder is spelled KatVorgabe.dat; it is read but no StdKat.dat is
        // created from it.
        QTest::newRow("data folder's template is read, not copied")
            << QStringList{"daten/KatVorgabe.dat"} << QByteArray("<fehlt>") << QStringList{"daten/KatVorgabe.dat"};
        // With no file anywhere, the list is empty and no StdKat.dat is created.
        QTest::newRow("nothing anywhere: empty list") << QStringList{} << QByteArray("<fehlt>") << QStringList{};
    }
    void seeding()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, stdKat);
        QFETCH(QStringList, entries);
        for (const QString& f : files)
            writeAll(QDir(m_tmp->path()).filePath(f), f.toUtf8() + '\n');
        CategoryList list;
        // loadCategories takes the data, program and working folders in that order.
        categories::loadCategories(list, m_data, m_program, m_work);
        QCOMPARE(readAll(QDir(m_data).filePath(QStringLiteral("StdKat.dat"))), stdKat);
        QCOMPARE(list.entries(), entries);
    }

    void loadingSortsCleansAndDropsCaseDuplicates()
    {
        // Windows-1252 on disk: 0xFC is ü.
        writeAll(QDir(m_program).filePath(QStringLiteral("Katvorgabe.dat")),
                 "Reise\r\nB\xFCro\nSplittbuchung\n\n  Splittbuchung \n   \nB\xDCRO\nB\xFCro:Porto\nAuto");
        CategoryList list;
        categories::loadCategories(list, m_data, m_program, m_work);
        // The result is sorted, and of the case duplicates only the first spelling, Büro, is kept.
        QCOMPARE(list.entries(), (QStringList{"Auto", "Büro", "Büro:Porto", "Reise"}));
        // The copy is byte for byte, whatever the file holds.
        QCOMPARE(readAll(QDir(m_data).filePath(QStringLiteral("StdKat.dat"))),
                 readAll(QDir(m_program).filePath(QStringLiteral("Katvorgabe.dat"))));
    }

    void germanOrderWhateverTheProcessLocale()
    {
        CategoryList list;
        // Sorting ignores letter case and puts an umlaut with its base letter, so apotheke comes
        // before Ärzte and Ubahn before Übernachtung.
        list.setEntries({"Zeitung", "Übernachtung", "Ärzte", "bahn", "Ubahn", "apotheke", "Bahn:Fahrkarte"});
        QCOMPARE(list.entries(),
                 (QStringList{"apotheke", "Ärzte", "bahn", "Bahn:Fahrkarte", "Ubahn", "Übernachtung", "Zeitung"}));
        // add refuses an entry that differs from an existing one only in letter case.
        QVERIFY(!list.add(QStringLiteral("ÄRZTE")));
        // Arzt is added and sorted in before Ärzte.
        QVERIFY(list.add(QStringLiteral("Arzt")));
        // indexOf ignores letter case; Arzt is at 1 after apotheke.
        QCOMPARE(list.indexOf(QStringLiteral("arzt")), 1);
        // With Arzt inserted, Übernachtung moves to 6.
        QCOMPARE(list.indexOf(QStringLiteral("ÜBERNACHTUNG")), 6);
        // The spelling with "ue" is not matched to Ü.
        QCOMPARE(list.indexOf(QStringLiteral("Uebernachtung")), -1);
        QVERIFY(!list.remove(QStringLiteral("ZEITUNG"))); // removal needs the exact text
        QVERIFY(list.remove(QStringLiteral("Zeitung")));
        // mainCategories leaves out entries with a colon, so Bahn:Fahrkarte is absent, and Zeitung
        // is absent after its removal.
        QCOMPARE(list.mainCategories(), (QStringList{"apotheke", "Arzt", "Ärzte", "bahn", "Ubahn", "Übernachtung"}));
    }

    void saveMergesBookingCategoriesAtTheEnd()
    {
        CategoryList list;
        list.setEntries({"Reise", "Büro"});
        // The booking categories include Splittbuchung, an empty one, a case duplicate of Büro and
        // a repeat, which must all be skipped.
        const TableFile t = ledgerWithCategories({"Reise:Bahn", "Splittbuchung", "", "büro", "Auto", "Reise:Bahn"});
        categories::saveCategories(list, t, m_data);
        // The file holds the sorted list first, then the new booking categories in booking order,
        // one per line in Windows-1252.
        QCOMPARE(readAll(QDir(m_data).filePath(QStringLiteral("StdKat.dat"))),
                 QByteArray("B\xFC" "ro\nReise\nReise:Bahn\nAuto\n"));
        // After saving, the in-memory list holds the added categories too, sorted.
        QCOMPARE(list.entries(), (QStringList{"Auto", "Büro", "Reise", "Reise:Bahn"}));
    }

    void mergeAddsWithoutWriting()
    {
        CategoryList list;
        list.setEntries({"Reise"});
        // REISE is dropped as a case duplicate of Reise, and Splittbuchung and the empty category
        // are skipped as when saving.
        categories::mergeFromBookings(list, ledgerWithCategories({"Reise:Bahn", "Splittbuchung", "", "REISE"}));
        QCOMPARE(list.entries(), (QStringList{"Reise", "Reise:Bahn"}));
        // Merging changes only the list in memory; no StdKat.dat is written.
        QVERIFY(!QFile::exists(QDir(m_data).filePath(QStringLiteral("StdKat.dat"))));
    }

    void failedSaveKeepsOldFile()
    {
        const QString file = QDir(m_data).filePath(QStringLiteral("StdKat.dat"));
        writeAll(file, "Alt\n");
        CategoryList list;
        list.setEntries({"Neu", "Noch eine Kategorie"});
        // A file size limit makes the disk refuse the write, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit oldLimit{};
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit small = oldLimit;
        // Four bytes fits "Alt\n" but not the new list, so the save fails while writing.
        small.rlim_cur = 4;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool threw = false;
        try {
            categories::saveCategories(list, ledgerWithCategories({}), m_data);
        } catch (const FileError&) {
            threw = true;
        }
        // The limit is restored before any check, because a failing QVERIFY returns at once and
        // would leave the small limit for later tests.
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        QVERIFY(threw);
        // The old file keeps its bytes, so the save did not write into it in place.
        QCOMPARE(readAll(file), QByteArray("Alt\n"));
        QCOMPARE(list.entries(), (QStringList{"Neu", "Noch eine Kategorie"}));
        // No partly written file is left next to StdKat.dat.
        QCOMPARE(QDir(m_data).entryList(QDir::Files), QStringList{"StdKat.dat"});
    }

    void categoryInUse_data()
    {
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("inUse");
        // A booking in Reise:Bahn counts as a use of its main category Reise.
        QTest::newRow("main category through its subcategory") << QStringList{"Reise:Bahn"} << "Reise" << true;
        QTest::newRow("main category itself") << QStringList{"Reise"} << "Reise" << true;
        QTest::newRow("subcategory needs the exact letter case") << QStringList{"reise:bahn"} << "Reise:Bahn"
                                                                 << false;
        QTest::newRow("subcategory exactly") << QStringList{"Auto", "Reise:Bahn"} << "Reise:Bahn" << true;
        QTest::newRow("main category needs the exact letter case") << QStringList{"reise:Bahn"} << "Reise" << false;
        // Blanks around the main part before the colon are ignored when comparing with a main
        // category.
        QTest::newRow("blanks around the main category are ignored") << QStringList{" Reise :Bahn"} << "Reise"
                                                                     << true;
        // Reisen does not count for Reise: the main part must match in full.
        QTest::newRow("a longer main category is another one") << QStringList{"Reisen:Bahn"} << "Reise" << false;
        // A subcategory is in use only by a booking with that exact subcategory.
        QTest::newRow("a subcategory does not use its siblings") << QStringList{"Reise:Bus"} << "Reise:Bahn"
                                                                 << false;
        QTest::newRow("no bookings") << QStringList{} << "Reise" << false;
    }
    void categoryInUse()
    {
        QFETCH(QStringList, used);
        QFETCH(QString, category);
        QFETCH(bool, inUse);
        QCOMPARE(categories::categoryInUse(ledgerWithCategories(used), category), inUse);
    }

    void payeesSurviveSaveAndLoad()
    {
        // Order, the empty entry and non-ASCII letters must all survive.
        const QStringList payees{"Müller GmbH", "Bäckerei Groß", "", "Amazon"};
        QStringList saved = payees, inFile;
        // savePayees writes the list and sets inFile to what is now in the file, the base for the
        // next merge.
        categories::savePayees(saved, inFile, m_data);
        QCOMPARE(readAll(QDir(m_data).filePath(QStringLiteral("Empfaenger.dat"))),
                 QByteArray("M\xFCller GmbH\nB\xE4" "ckerei Gro\xDF\n\nAmazon\n"));
        QCOMPARE(saved, payees);
        QCOMPARE(inFile, payees);
        QStringList back, backInFile;
        // loadPayees returns true when it found a payee file.
        QVERIFY(categories::loadPayees(back, backInFile, m_data, m_work));
        QCOMPARE(back, payees);
        QCOMPARE(backInFile, payees);
    }

    void payeesSeededFromWorkingFolder()
    {
        QStringList payees, inFile;
        // With no file in the data or working folder it returns false and leaves the list empty.
        QVERIFY(!categories::loadPayees(payees, inFile, m_data, m_work));
        QVERIFY(payees.isEmpty());
        writeAll(QDir(m_work).filePath(QStringLiteral("Empfaenger.dat")), "Post\nBahn\n");
        // The working folder's file is read and copied into the data folder, as the last check
        // shows.
        QVERIFY(categories::loadPayees(payees, inFile, m_data, m_work));
        QCOMPARE(payees, (QStringList{"Post", "Bahn"}));
        QCOMPARE(inFile, payees);
        QCOMPARE(readAll(QDir(m_data).filePath(QStringLiteral("Empfaenger.dat"))), QByteArray("Post\nBahn\n"));
    }

    // file: what the file holds now; base: what it held when this window last read or wrote it;
    // mine: this window's list.
    void mergeKeepsWhatEitherWindowChanged_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("mine");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("payees");
        using L = QStringList;
        // Categories come out sorted; payees keep this window's order, B before A.
        QTest::newRow("nothing changed elsewhere") << L{"A", "B"} << L{"A", "B"} << L{"B", "A", "C"}
                                                   << L{"A", "B", "C"} << L{"B", "A", "C"};
        QTest::newRow("the other window added one") << L{"A", "B", "C"} << L{"A", "B"} << L{"A", "B"}
                                                    << L{"A", "B", "C"} << L{"A", "B", "C"};
        // Payees keep this window's order and put what the file gained since base behind it.
        QTest::newRow("both added one each") << L{"A", "C"} << L{"A"} << L{"A", "D"} << L{"A", "C", "D"}
                                             << L{"A", "D", "C"};
        // B was in base but is gone from the file, so it is dropped here too, while this window's
        // D stays.
        QTest::newRow("the other window removed one") << L{"A"} << L{"A", "B"} << L{"A", "B", "D"}
                                                      << L{"A", "D"} << L{"A", "D"};
        QTest::newRow("this window removed one") << L{"A", "B", "C"} << L{"A", "B"} << L{"A"} << L{"A", "C"}
                                                 << L{"A", "C"};
        // A rename is a removal of B and an addition of X, and both it and the other window's C
        // survive.
        QTest::newRow("renamed here, added there") << L{"A", "B", "C"} << L{"A", "B"} << L{"A", "X"}
                                                   << L{"A", "C", "X"} << L{"A", "X", "C"};
        QTest::newRow("both removed the same") << L{"A"} << L{"A", "B"} << L{"A"} << L{"A"} << L{"A"};
        QTest::newRow("both added the same name: once") << L{"A", "N"} << L{"A"} << L{"A", "N"} << L{"A", "N"}
                                                        << L{"A", "N"};
        // For categories, post is the same as Post, so nothing is added; as payees they are two
        // entries.
        QTest::newRow("categories ignore letter case, payees do not")
            << L{"Post", "post"} << L{"Post"} << L{"Post"} << L{"Post"} << L{"Post", "post"};
        // Payees may repeat, so both A stay; categories collapse them to one.
        QTest::newRow("a payee twice stays twice") << L{"A", "A"} << L{"A", "A"} << L{"A", "A", "B"}
                                                   << L{"A", "B"} << L{"A", "A", "B"};
        // A and B were removed elsewhere, but D, added only here, is kept.
        QTest::newRow("everything removed elsewhere") << L{"C"} << L{"A", "B", "C"} << L{"A", "B", "C", "D"}
                                                      << L{"C", "D"} << L{"C", "D"};
    }
    void mergeKeepsWhatEitherWindowChanged()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, base);
        QFETCH(QStringList, mine);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, payees);
        CategoryList merged;
        // mergedCategories returns a plain list; setEntries sorts it and drops case duplicates
        // before it is compared.
        merged.setEntries(categories::mergedCategories(file, base, mine));
        QCOMPARE(merged.entries(), categories);
        QCOMPARE(categories::mergedPayees(file, base, mine), payees);
    }

    // Two windows on one data folder: each read the files at its start and saves in turn.
    void twoWindowsSavingInTurnLoseNothing()
    {
        const QString katFile = QDir(m_data).filePath(QStringLiteral("StdKat.dat"));
        const QString payeeFile = QDir(m_data).filePath(QStringLiteral("Empfaenger.dat"));
        writeAll(katFile, "B\xFCro\nReise\n");
        writeAll(payeeFile, "Post\nBahn\n");
        CategoryList first, second;
        QStringList firstPayees, firstInFile, secondPayees, secondInFile;
        // Both windows read the same starting files, so each starts with the same base.
        categories::loadCategories(first, m_data, m_program, m_work);
        categories::loadCategories(second, m_data, m_program, m_work);
        QVERIFY(categories::loadPayees(firstPayees, firstInFile, m_data, m_work));
        QVERIFY(categories::loadPayees(secondPayees, secondInFile, m_data, m_work));
        const TableFile noBookings = ledgerWithCategories({});

        first.add(QStringLiteral("Werbung"));
        // The file becomes Büro, Reise, Werbung.
        categories::saveCategories(first, noBookings, m_data);
        second.add(QStringLiteral("Kfz"));
        second.remove(QStringLiteral("Reise"));
        // Against its base of Büro and Reise, the second window keeps Werbung from the file, drops
        // Reise and adds Kfz, giving Büro, Kfz, Werbung.
        categories::saveCategories(second, noBookings, m_data);
        first.add(QStringLiteral("Miete"));
        // The first window's base is what it wrote, so it sees that Reise was removed and Kfz
        // added elsewhere, and adds Miete.
        categories::saveCategories(first, noBookings, m_data);
        // The second window ends without a change of its own: it writes what it has.
        categories::saveCategories(second, noBookings, m_data);
        // The result is sorted, with Reise gone and every addition from both windows kept.
        QCOMPARE(readAll(katFile), QByteArray("B\xFCro\nKfz\nMiete\nWerbung\n"));
        // Saving also updates the window's own list to what was written.
        QCOMPARE(second.entries(), (QStringList{"Büro", "Kfz", "Miete", "Werbung"}));

        firstPayees << QStringLiteral("Aral");
        // The file becomes Post, Bahn, Aral.
        categories::savePayees(firstPayees, firstInFile, m_data);
        secondPayees << QStringLiteral("Müller");
        // The second window keeps its own order and puts Aral, added elsewhere, behind its own new
        // payee.
        categories::savePayees(secondPayees, secondInFile, m_data);
        firstPayees.removeAll(QStringLiteral("Bahn"));
        // The first window drops Bahn and puts the second window's new payee behind its own list.
        categories::savePayees(firstPayees, firstInFile, m_data);
        // Bahn was removed elsewhere since the second window's last save, so it drops Bahn and
        // keeps its own order.
        categories::savePayees(secondPayees, secondInFile, m_data);
        // The last writer's order, with what the other added behind.
        QCOMPARE(readAll(payeeFile), QByteArray("Post\nM\xFCller\nAral\n"));
        QCOMPARE(secondPayees, (QStringList{"Post", "Müller", "Aral"}));
        // Nothing else is left in the folder.
        QCOMPARE(QDir(m_data).entryList(QDir::Files), (QStringList{"Empfaenger.dat", "StdKat.dat"}));
    }
};

QTEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"
