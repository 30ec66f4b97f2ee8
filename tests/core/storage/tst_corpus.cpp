// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of the fuzzer's corpus goes through the reader and the record-line access in the
// normal build: no crash, and what loads saves and loads back the same.
#include "support/TableInput.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestCorpus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void corpusFiles_data();
    void corpusFiles();
};

void TestCorpus::corpusFiles_data()
{
    QTest::addColumn<QString>("file");
    const QDir corpus(QStringLiteral(ZW_TEST_DATA "/tablefile-corpus"));
    const QStringList names = corpus.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestCorpus::corpusFiles()
{
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTemporaryDir dir;
    QVERIFY(runTableInput(f.readAll(), dir.filePath(QStringLiteral("in.zwk")), dir.filePath(QStringLiteral("copy.zwk"))));
}

QTEST_GUILESS_MAIN(TestCorpus)
#include "tst_corpus.moc"
