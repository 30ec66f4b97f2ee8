// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/AppPaths.h"
#include "print/PageGeometry.h"

#include <QDialog>
#include <QImage>

class PrintLayout;
class Prompts;
class QAbstractButton;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;

// The page preview: one page of a printout at a time as it comes out of the printer, paging,
// fitted and enlarged view, the sheet with its non-printable border and a millimetre ruler,
// printing through the print dialog or directly, and saving all pages as a PDF file. It knows
// nothing of the pages' content: the layout draws them.
class PrintPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    // Runs the counting pass: a ZwError of the layout (a booking date that cannot be read) is
    // thrown from here, before any page is shown or printed.
    PrintPreviewWindow(PrintLayout& layout, Prompts& prompts, const AppPaths& paths, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    int currentPage() const { return m_page; }
    int pageCount() const;
    bool zoomed() const { return m_zoom; }
    const PageGeometry& sheet() const { return m_geometry; }
    bool hasPrinter() const { return !m_printerName.isEmpty(); }
    // The page as shown now, at screen resolution.
    const QImage& pagePicture() const { return m_picture; }

    // Prints pages from..to on an already set-up printer (also a PDF printer in tests); false
    // when it was cancelled or failed.
    bool printPages(QPrinter& printer, int from, int to);
    // Writes all pages to the PDF file through the one safe write; shows failures. False when
    // cancelled or failed; a cancelled or failed write leaves no file behind.
    bool savePdf(const QString& fileName);

    QWidget* pnPrint = nullptr;
    QLabel* pnStatus = nullptr;
    QToolButton* bnFirstPage = nullptr;
    QToolButton* bnDecPage = nullptr;
    QToolButton* bnIncPage = nullptr;
    QToolButton* bnLastPage = nullptr;
    QToolButton* bnUnzoom = nullptr;
    QToolButton* bnZoom = nullptr;
    QToolButton* sbRand = nullptr;
    QPushButton* bnPrintDirect = nullptr;
    QPushButton* bnPrint = nullptr;
    QPushButton* bnPdf = nullptr;
    QPushButton* bnESC = nullptr;
    QWidget* pnStatus2 = nullptr;
    QLabel* lbPaperSize = nullptr;
    QLabel* lbNoPrinter = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* Shape1 = nullptr;
    QWidget* Image1 = nullptr;

public Q_SLOTS:
    void onNextPage();
    void onPreviousPage();
    void onFirstPage();
    void onLastPage();
    void onZoomIn();
    void onZoomOut();
    void onToggleMargins();
    void onPrint();
    void onPrintDirect();
    void onSavePdf();
    void onCloseWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    PrintLayout& m_layout;
    Prompts& m_prompts;
    AppPaths m_paths;
    PageGeometry m_geometry;
    QString m_printerName;
    int m_page = 1;
    bool m_zoom = false;
    QImage m_picture;
    QTimer* Timer1 = nullptr;

    void buildWindow();
    void setUpPrinter(QPrinter& printer) const;
    void fitPageToWindow();
    // Draws the page on the page picture and shows its number.
    void renderPage(int page);
    void paintRuler(class PageCanvas& canvas);
    void showPage(int page);
    void restorePosition();
    void storePosition();
};
