// SPDX-License-Identifier: GPL-3.0-or-later
// The one door for changes: row changes that swap back, and the session's undo and redo, which
// move the stack only when the file holds the step and announce each stored step once.
#include "support/LedgerBuilder.h"
#include "support/UnwritableFolder.h"

#include "commands/LedgerCommands.h"
#include "commands/LedgerSession.h"
#include "core/base/Errors.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Converts the texts to UTF-8 byte rows, the form in which TableFile keeps its rows and RowChanges
// edits them.
QList<QByteArray> linesOf(const QStringList& texts)
{
    QList<QByteArray> lines;
    for (const QString& t : texts)
        lines.append(t.toUtf8());
    return lines;
}

// A session on a ledger of three bookings in a folder of its own, saved once.
struct SessionFixture
{
    QTemporaryDir dir;
    // The session gets a clock that always returns the same moment, so recalc through
    // session.now() gives the same results on every run.
    LedgerSession session{[] { return QDateTime(QDate(2011, 6, 15), QTime(12, 0)); }};
    QString file;

    SessionFixture()
    {
        file = dir.filePath(QStringLiteral("kasse/Zettelwald.zwk"));
        // The subfolder is created before the first save. UnwritableFolder later blocks the folder
        // that holds this file.
        QDir().mkpath(dir.filePath(QStringLiteral("kasse")));
        Book& book = session.book();
        book.table = ledgerOf({{{"Datum", "03.01.2011"}, {"Buchungstext", "Porto"}, {"Aus", "20,00"}, {"ID", "1"}},
                               {{"Datum", "10.02.2011"}, {"Buchungstext", "Papier"}, {"Aus", "5,00"}, {"ID", "2"}},
                               {{"Datum", "01.03.2011"}, {"Buchungstext", "Bahn"}, {"Aus", "100,00"}, {"ID", "3"}}});
        book.fileName = file;
        book.dataDir = dir.path();
        // The bookings are sorted by Datum before recalc. The tests then read sorted.count() to
        // see how many bookings the session shows.
        book.sorted.sortBy(book.table, QStringLiteral("Datum"));
        bookings::recalc(book, session.now());
        // Saving once puts the three bookings on disk, so fileRows() in each test starts from
        // them.
        session.save();
    }
    QList<QByteArray> fileRows(const QString& name) const
    {
        // Reads the file fresh from disk, so the tests compare what is really stored with
        // book().table.rows in memory. The overload that takes a name reads the copy that
        // UnwritableFolder moved away.
        TableFile t;
        t.loadFromFile(name, ledger::requiredFieldList());
        return t.rows;
    }
    QList<QByteArray> fileRows() const { return fileRows(file); }
};

} // namespace

class TestLedgerSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowChangesSwapBack_data();
    void rowChangesSwapBack();
    void stepsAreStoredAndAnnouncedOnce();
    void failedUndoAndRedoLeaveStackAndBookAsTheFileHolds();
};

void TestLedgerSession::rowChangesSwapBack_data()
{
    // Each change is written as "kind|row|line". A remove change leaves the line empty.
    QTest::addColumn<QStringList>("changes"); // kind, row, line
    QTest::addColumn<QStringList>("after");
    const QStringList rows{"a", "b", "c"};
    QTest::newRow("a row replaced") << QStringList{"replace|1|B"} << QStringList{"a", "B", "c"};
    QTest::newRow("a row inserted") << QStringList{"insert|3|d"} << QStringList{"a", "b", "c", "d"};
    QTest::newRow("a row removed") << QStringList{"remove|0|"} << QStringList{"b", "c"};
    QTest::newRow("rows replaced here and there") << QStringList{"replace|0|A", "replace|2|C"}
                                                  << QStringList{"A", "b", "C"};
    QTest::newRow("removed, then inserted in its place")
        << QStringList{"remove|1|", "insert|1|x"} << QStringList{"a", "x", "c"};
}

void TestLedgerSession::rowChangesSwapBack()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, after);
    const QList<QByteArray> before = linesOf({"a", "b", "c"});
    bookings::RowChanges c;
    for (const QString& change : std::as_const(changes)) {
        const QStringList p = change.split(u'|');
        if (p[0] == u"replace")
            c.replace(p[1].toInt(), p[2].toUtf8());
        else if (p[0] == u"insert")
            c.insert(p[1].toInt(), p[2].toUtf8());
        else
            c.remove(p[1].toInt());
    }
    QList<QByteArray> rows = before;
    // Applying the same RowChanges three times gives after, then before, then after again. One set
    // of changes therefore serves both directions, including the remove followed by an insert at
    // the same index.
    c.swapInto(rows);
    QCOMPARE(rows, linesOf(after));
    c.swapInto(rows);
    QCOMPARE(rows, before);
    c.swapInto(rows);
    QCOMPARE(rows, linesOf(after));
}

void TestLedgerSession::stepsAreStoredAndAnnouncedOnce()
{
    SessionFixture f;
    const QList<QByteArray> before = f.fileRows();
    // The spy counts only the announcements made from here on. Each stored step must add exactly
    // one.
    QSignalSpy changed(&f.session, &LedgerSession::changed);
    // The middle booking of the grid goes.
    QCOMPARE(f.session.run(std::make_unique<commands::DeleteBooking>(1)), std::optional<int>(1));
    QCOMPARE(changed.count(), 1);
    const QList<QByteArray> after = f.fileRows();
    QCOMPARE(after.size(), 2);
    // After the step, the table in memory equals the rows on disk, not just the expected count.
    QCOMPARE(f.session.book().table.rows, after);
    // The undo text is the command's label.
    QCOMPARE(f.session.undoStack()->undoText(), QStringLiteral("Buchung löschen"));

    // Back in its place, selected.
    QCOMPARE(f.session.undo(), std::optional<int>(1));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(f.fileRows(), before);
    QCOMPARE(f.session.book().table.rows, before);
    QCOMPARE(f.session.book().sorted.count(), 3);
    QCOMPARE(f.session.redo(), std::optional<int>(1));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(f.fileRows(), after);
    // Nothing further to redo: no step, no announcement.
    QCOMPARE(f.session.redo(), std::nullopt);
    QCOMPARE(changed.count(), 3);
}

void TestLedgerSession::failedUndoAndRedoLeaveStackAndBookAsTheFileHolds()
{
    SessionFixture f;
    QVERIFY(f.session.run(std::make_unique<commands::DeleteBooking>(0)));
    const QList<QByteArray> after = f.fileRows();
    // The spy starts after the deletion, so only the announcements of the undo and redo below are
    // counted.
    QSignalSpy changed(&f.session, &LedgerSession::changed);
    {
        UnwritableFolder blocked(f.file);
        QVERIFY(blocked.ok());
        // The undo cannot store the file and throws NotStoredError. The moved file still holds the
        // state after the deletion.
        QVERIFY_THROWS_EXCEPTION(bookings::NotStoredError, f.session.undo());
        QCOMPARE(f.fileRows(blocked.movedFile(f.file)), after);
    }
    // After the failed undo the book, the sorted view and the stack index 1 are still at the
    // deleted state, and nothing was announced.
    QCOMPARE(f.session.book().table.rows, after);
    QCOMPARE(f.session.book().sorted.count(), 2);
    QCOMPARE(f.session.undoStack()->index(), 1);
    QCOMPARE(changed.count(), 0);

    // Undone once the folder takes files again; then the redo fails and stays.
    QVERIFY(f.session.undo());
    const QList<QByteArray> before = f.fileRows();
    QCOMPARE(before.size(), 3);
    {
        UnwritableFolder blocked(f.file);
        QVERIFY_THROWS_EXCEPTION(bookings::NotStoredError, f.session.redo());
    }
    QCOMPARE(f.session.book().table.rows, before);
    QCOMPARE(f.session.book().sorted.count(), 3);
    // The failed redo leaves the stack at index 0, the book with all three bookings and the count
    // at 1.
    QCOMPARE(f.session.undoStack()->index(), 0);
    QCOMPARE(changed.count(), 1);
    QVERIFY(f.session.redo());
    QCOMPARE(f.fileRows(), after);

    // A window that only reads has nothing to undo.
    f.session.setReadOnly(true);
    QCOMPARE(f.session.undoStack()->count(), 0);
    QCOMPARE(f.session.undo(), std::nullopt);
}

QTEST_GUILESS_MAIN(TestLedgerSession)
#include "tst_ledgersession.moc"
