// SPDX-License-Identifier: GPL-3.0-or-later
// The printed asset register: landscape pages in the frame of the other lists, the total last.
#include "support/LedgerBuilder.h"
#include "support/PrintTestTools.h"

#include "print/AssetRegisterLayout.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QDateTime kNow(QDate(2011, 12, 15), QTime(9, 30));

// Forty laptops of 1200,00 acquired in March 2011 and a pool of 2011.
assets::YearRegister fortyLaptops(assets::Method method)
{
    TableFile table = ledgerOf({});
    for (int i = 0; i < 40; ++i)
        addBooking(table,
            { { "Beleg", QString::number(100 + i) }, { "Datum", "15.03.2011" },
                { "Buchungstext", QStringLiteral("Laptop %1").arg(i) }, { "Aus", "1428,00" }, { "Netto", "1200,00" },
                { "EUER", "AfA bewegl. Wirtschaftsgüter" }, { "AfA", "3" } });
    addBooking(table,
        { { "Datum", "01.02.2011" }, { "Aus", "595,00" }, { "Netto", "500,00" },
            { "EUER", "GWG-Sammelposten (150-1000)" } });
    return assets::registerFor(table, QStringLiteral("2011"), kNow.date(), method);
}

} // namespace

class TestPrintAnlagen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void landscapePagesWithTheTotalLast();
};

void TestPrintAnlagen::landscapePagesWithTheTotalLast()
{
    AssetRegisterLayout layout(fortyLaptops(assets::Method::Monthly), kNow);
    const std::optional<QByteArray> pdf = renderPdf(layout, layout.documentName());
    QVERIFY(pdf.has_value());
    QCOMPARE(layout.documentName(), QStringLiteral("Anlagenverzeichnis 2011"));
    // A4 landscape with 5 mm borders: 28 rows a page; 40 assets, the pool and the total.
    QCOMPARE(layout.pageCount(), 2);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*pdf);
    file.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { file.fileName() });
    QVERIFY(info.waitForFinished(60000));
    const QString pageSize = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(pageSize.contains(QRegularExpression(QStringLiteral("Page size: +842 x 595 pts"))), qPrintable(pageSize));

    const QString first = pdfText(*pdf, 1, 1);
    QVERIFY(first.contains(QLatin1String("Anlagenverzeichnis 2011 (Monatsgenau), Ausdruck vom 15.12.2011, 09:30")));
    QVERIFY(first.contains(QLatin1String("Anschaffungskosten")));
    QVERIFY(first.contains(QLatin1String("Buchwert 31.12.")));
    // Ten months of a three-year life, amounts with thousands points.
    const QRegularExpression laptop(
        QStringLiteral("15.03.2011 +100 +Laptop 0 +28,130 +1.200,00 +3 +1.200,00 +333,33 +866,67"));
    QVERIFY2(first.contains(laptop), qPrintable(first));
    QVERIFY(!first.contains(QLatin1String("Summe")));
    QVERIFY(first.contains(QLatin1String("Seite 1")));

    const QString second = pdfText(*pdf, 2, 2);
    QVERIFY(second.contains(QLatin1String("Sammelposten 2011")));
    const QRegularExpression total(QStringLiteral("Summe +48.500,00 +48.500,00 +13.433,20 +35.066,80"));
    QVERIFY2(second.contains(total), qPrintable(second));
    QVERIFY(second.contains(QLatin1String("Seite 2")));

    // The columns end inside the frame: nothing is drawn right of its right rule.
    const PageGeometry g = PageGeometry::a4(QPageLayout::Landscape);
    layout.paginate(g);
    const QImage page = pagePicture(layout, g, 2);
    const int right = g.printableWidth * 10 - 150;
    for (int y = 0; y < page.height(); ++y)
        QVERIFY2(!darkRun(page, y, right + 3, page.width() - 1), qPrintable(QStringLiteral("y %1").arg(y)));
}

QTEST_MAIN(TestPrintAnlagen)
#include "tst_assetregisterlayout.moc"
