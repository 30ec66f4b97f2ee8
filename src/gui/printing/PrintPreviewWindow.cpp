// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/printing/PrintPreviewWindow.h"

#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/WindowPlacement.h"
#include "core/base/Errors.h"
#include "core/storage/TextFiles.h"
#include "print/PageCanvas.h"
#include "print/PageRender.h"
#include "print/PrintLayout.h"
#include "gui/printing/PrinterChoice.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Image1: shows the page picture over the printable area of the sheet.
class PageView : public QWidget
{
public:
    // Holds a reference to the window's m_picture, not a copy. Each picture that fitPageToWindow
    // creates and renderPage draws is what the next paint shows.
    PageView(const QImage& picture, QWidget* parent)
        : QWidget(parent)
        , m_picture(picture)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // fitPageToWindow gives the picture this widget's size, so drawing it into rect() maps it
        // pixel for pixel.
        painter.drawImage(rect(), m_picture);
    }

private:
    const QImage& m_picture;
};

// "Seite n von m" while pages are printed or written; cancel stops after the current page.
class ProgressWindow
{
public:
    // The range 0..1 is only a start; step sets the real maximum. The dialog appears only when the
    // work lasts over 400 ms. With auto reset and auto close off, reaching the maximum neither
    // resets nor hides it, so wasCanceled() keeps its answer until the object is destroyed.
    ProgressWindow(QWidget* parent, const QString& title)
        : m_dialog(QString(), QStringLiteral("Abbrechen"), 0, 1, parent)
    {
        m_dialog.setObjectName(QStringLiteral("dlgProgress"));
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(400);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
    }
    bool step(int page, int count)
    {
        m_dialog.setMaximum(count);
        m_dialog.setLabelText(QStringLiteral("Seite %1 von %2").arg(page).arg(count));
        // The value counts the pages done before this one: page 3 of 5 sets 2.
        m_dialog.setValue(page - 1); // also lets the cancel button be clicked
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

// std::lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
int rounded(double v)
{
    return int(std::lround(v));
}

} // namespace

PrintPreviewWindow::PrintPreviewWindow(PrintLayout& layout, Prompts& prompts, const AppPaths& paths, QWidget* parent)
    : QDialog(parent)
    , m_layout(layout)
    , m_prompts(prompts)
    , m_paths(paths)
{
    // The printer name is taken once. A later change of the program's current printer does not
    // reach an open preview.
    m_printerName = printers::current();
    buildWindow();
    bnPrintDirect->setToolTip(QStringLiteral("Sofort drucken an: ") + m_printerName);

    // The sheet comes from the current printer, on A4 in the layout's orientation. Without a
    // printer, or with one reporting no resolution or printable area, an A4 sheet with 5 mm
    // borders stands in, so that the preview and PDF files still work.
    std::optional<PageGeometry> sheet;
    if (hasPrinter()) {
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer);
        // The sheet geometry is taken only from a printer Qt reports as valid. Otherwise the A4
        // fallback below is used.
        if (printer.isValid())
            sheet = PageGeometry::fromDevice(printer.paperRect(QPrinter::DevicePixel).size(),
                                             printer.pageRect(QPrinter::DevicePixel), printer.resolution(),
                                             printer.resolution());
    }
    m_geometry = sheet.value_or(PageGeometry::a4(m_layout.orientation()));
    // hasPrinter() only checks for a non-empty name, so both print buttons and the notice follow
    // whether any printer was found.
    bnPrintDirect->setEnabled(hasPrinter());
    bnPrint->setEnabled(hasPrinter());
    lbNoPrinter->setVisible(!hasPrinter());

    // The counting pass; its errors leave the constructor before anything is shown.
    m_layout.paginate(m_geometry);
    // The page number, fit and picture need the page count from paginate, so these steps come
    // after it.
    m_page = 1;
    fitPageToWindow();
    renderPage(m_page);

    // One more fit and redraw, 200 ms after construction. By then restorePosition and showing the
    // window may have changed the viewport the first fit measured.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] {
        fitPageToWindow();
        renderPage(m_page);
    });
    Timer1->start();

    restorePosition();
    adjustFonts(this);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

// The count from the layout's last paginate call. savePdf repaginates with the preview sheet so
// that this stays the preview's count.
int PrintPreviewWindow::pageCount() const
{
    return m_layout.pageCount();
}

void PrintPreviewWindow::buildWindow()
{
    setObjectName(QStringLiteral("Frmprev"));
    setWindowTitle(QStringLiteral("Seitenvorschau"));
    setSizeGripEnabled(true);
    resize(1000, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnPrint = new QWidget(this);
    pnPrint->setObjectName(QStringLiteral("pnPrint"));
    auto* bar = new QHBoxLayout(pnPrint);
    bar->setContentsMargins(6, 4, 6, 4);
    pnStatus = new QLabel(pnPrint);
    pnStatus->setObjectName(QStringLiteral("pnStatus"));
    pnStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnStatus->setMinimumWidth(140);
    pnStatus->setAlignment(Qt::AlignCenter);
    QFont bold = pnStatus->font();
    bold.setBold(true);
    pnStatus->setFont(bold);
    bar->addWidget(pnStatus);

    // The page and view buttons are flat tool buttons with a 32 px minimum width, laid out in the
    // top bar in creation order.
    const auto tool = [this, bar](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(pnPrint);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setMinimumWidth(32);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    bnFirstPage = tool("bnFirstPage", QStringLiteral("I<"), QStringLiteral(" Zur ersten Seite "));
    bnDecPage = tool("bnDecPage", QStringLiteral("<"), QStringLiteral(" Seite zurück"));
    bnIncPage = tool("bnIncPage", QStringLiteral(">"), QStringLiteral(" Seite vor "));
    bnLastPage = tool("bnLastPage", QStringLiteral(">I"), QStringLiteral(" Zur letzten Seite "));
    bar->addSpacing(12);
    bnUnzoom = tool("bnUnzoom", QStringLiteral("Ganze Seite"), QStringLiteral(" Seite verkleinert anzeigen "));
    bnZoom = tool("bnZoom", QStringLiteral("Vergrößert"), QStringLiteral(" Seite in Vollbildansicht zeigen "));
    // The exclusive group keeps one of the two view buttons checked. Their clicked handlers, not
    // the group, set m_zoom.
    auto* zoomGroup = new QButtonGroup(this);
    for (QToolButton* b : {bnUnzoom, bnZoom}) {
        b->setCheckable(true);
        zoomGroup->addButton(b);
    }
    zoomGroup->setExclusive(true);
    bnUnzoom->setChecked(true);
    sbRand = tool("sbRand", QStringLiteral("Ränder"), QStringLiteral(" Seite mit oder ohne Lineal und Ränder zeigen"));
    sbRand->setCheckable(true);
    bar->addSpacing(12);

    const auto push = [this, bar](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, pnPrint);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // Push buttons in a QDialog would otherwise become auto-default, and Enter would start
        // printing or saving.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    bnPrintDirect = push("bnPrintDirect", QStringLiteral("Sofort drucken"), QString());
    bnPrint = push("bnPrint", QStringLiteral("&Dialog"),
                   QStringLiteral(" Druckdialog zum Drucken einer oder mehrerer Seiten "));
    bnPdf = push("bnPdf", QStringLiteral("PDF speichern..."), QStringLiteral(" Alle Seiten als PDF-Datei speichern "));
    bar->addStretch(1);
    bnESC = push("bnESC", QStringLiteral("Schließen"), QStringLiteral(" Vorschau verlassen "));
    layout->addWidget(pnPrint);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The canvas is sized by hand in fitPageToWindow. In the enlarged view it grows beyond the
    // viewport, and the scroll area then scrolls it.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    auto* canvas = new QWidget;
    // Shape1 is the whole sheet and Image1 the printable area on it. Image1 is created later in
    // the same parent, so it is painted above.
    Shape1 = new QWidget(canvas);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    Shape1->setToolTip(QStringLiteral("Nicht bedruckbarer Bereich"));
    Image1 = new PageView(m_picture, canvas);
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(canvas);
    layout->addWidget(ScrollBox1, 1);

    pnStatus2 = new QWidget(this);
    pnStatus2->setObjectName(QStringLiteral("pnStatus2"));
    auto* bottom = new QHBoxLayout(pnStatus2);
    bottom->setContentsMargins(6, 2, 6, 2);
    lbPaperSize = new QLabel(QStringLiteral("Papierformat: DIN A4"), pnStatus2);
    lbPaperSize->setObjectName(QStringLiteral("lbPaperSize"));
    bottom->addWidget(lbPaperSize);
    bottom->addSpacing(24);
    lbNoPrinter = new QLabel(
        QStringLiteral("Es ist kein Drucker installiert. Die Seiten lassen sich als PDF-Datei speichern."), pnStatus2);
    lbNoPrinter->setObjectName(QStringLiteral("lbNoPrinter"));
    bottom->addWidget(lbNoPrinter);
    bottom->addStretch(1);
    layout->addWidget(pnStatus2);
    // Called once before the signals are connected. sbRand starts unchecked, so the sheet starts
    // white.
    onToggleMargins();

    connect(bnFirstPage, &QToolButton::clicked, this, &PrintPreviewWindow::onFirstPage);
    connect(bnDecPage, &QToolButton::clicked, this, &PrintPreviewWindow::onPreviousPage);
    connect(bnIncPage, &QToolButton::clicked, this, &PrintPreviewWindow::onNextPage);
    connect(bnLastPage, &QToolButton::clicked, this, &PrintPreviewWindow::onLastPage);
    connect(bnZoom, &QToolButton::clicked, this, &PrintPreviewWindow::onZoomIn);
    connect(bnUnzoom, &QToolButton::clicked, this, &PrintPreviewWindow::onZoomOut);
    connect(sbRand, &QToolButton::clicked, this, &PrintPreviewWindow::onToggleMargins);
    connect(bnPrint, &QPushButton::clicked, this, &PrintPreviewWindow::onPrint);
    connect(bnPrintDirect, &QPushButton::clicked, this, &PrintPreviewWindow::onPrintDirect);
    connect(bnPdf, &QPushButton::clicked, this, &PrintPreviewWindow::onSavePdf);
    connect(bnESC, &QPushButton::clicked, this, &PrintPreviewWindow::onCloseWindow);
}

// Printing and the preview's sheet use the same printer, A4 size and orientation. Without
// full-page mode, drawing starts at the printable area and pageRect is that area.
void PrintPreviewWindow::setUpPrinter(QPrinter& printer) const
{
    printer.setPrinterName(m_printerName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(m_layout.orientation());
    printer.setFullPage(false);
}

// Worked example with a 297 × 210 landscape sheet in a 1000 × 600 viewport: boxRatio 990/592 ≈
// 1.67 is not below 1.414. Unzoomed, this gives height 584, width 826 and left 87. Zoomed, it
// gives 1485 × 1050 px at left 20. In a 600 × 800 viewport, 0.745 < 1.414 fits the width: 580 ×
// 410 at top 203.
void PrintPreviewWindow::fitPageToWindow()
{
    const PageGeometry& g = m_geometry;
    Shape1->setToolTip(g.marginHint());
    const QSize box = ScrollBox1->maximumViewportSize();
    const double w = box.width();
    const double h = box.height();
    // A viewport this small, or a sheet without size, keeps the previous geometry and picture.
    if (w <= 20 || h <= 16 || g.paperWidth <= 0 || g.paperHeight <= 0)
        return;

    int left = 10;
    int top = 8;
    int sheetWidth = 0;
    int sheetHeight = 0;
    const double boxRatio = (w - 10) / (h - 8);
    const double paperRatio = double(g.paperWidth) / g.paperHeight;
    if (boxRatio < paperRatio) {
        // Relatively narrower than the paper: fit to the width, in both views.
        sheetWidth = rounded(w - 20);
        sheetHeight = rounded(sheetWidth / paperRatio);
        top = rounded(h / 2 + 8 - sheetHeight / 2.0);
    } else if (!m_zoom) {
        sheetHeight = rounded(h - 16);
        sheetWidth = rounded(sheetHeight * paperRatio);
        left = rounded(w / 2 - sheetWidth / 2.0);
    } else {
        sheetWidth = g.paperWidth * 5;
        sheetHeight = g.paperHeight * 5;
        left = 20;
    }
    Shape1->setGeometry(left, top, sheetWidth, sheetHeight);
    // The canvas is at least the viewport size, so the dark background fills it. Past that it
    // holds the sheet plus 20 px right and 8 px bottom, which gives the enlarged view its scroll
    // range.
    ScrollBox1->widget()->resize(std::max(int(w), left + sheetWidth + 20), std::max(int(h), top + sheetHeight + 8));

    // Scale is derived from the height. The width was computed from the paper ratio, so it agrees
    // up to rounding. In the enlarged view this gives exactly 5.
    const double scale = double(sheetHeight) / g.paperHeight; // screen pixels per mm
    // The printable area sits on the sheet offset by the paper's left and top borders, all scaled
    // from millimetres to screen pixels.
    const QRect area(rounded(left + scale * g.left), rounded(top + scale * g.top), rounded(g.printableWidth * scale),
                     rounded(g.printableHeight * scale));
    Image1->setGeometry(area);
    // The page picture has the size it is shown at: text and rules come out sharp instead of a
    // full-resolution picture shrunk on screen.
    m_picture = QImage(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_picture.fill(Qt::white);
}

void PrintPreviewWindow::renderPage(int page)
{
    // The picture stays null until a fit succeeds, for example while the viewport is still too
    // small.
    if (m_picture.isNull())
        return;
    m_picture.fill(Qt::white);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The layout draws in tenths of a millimetre. A 800 px picture over 287 mm gives 800/2870 ≈
    // 0.279 px per unit; the height matches because the picture has the area's proportions.
    const double devicePerUnit = m_picture.width() / (m_geometry.printableWidth * 10.0);
    paintPage(painter, m_layout, page, devicePerUnit);
    // The ruler goes only on the screen picture; printPages and the PDF never draw it.
    if (sbRand->isChecked()) {
        PageCanvas canvas(painter, devicePerUnit);
        paintRuler(canvas);
    }
    painter.end();
    pnStatus->setText(QStringLiteral("Seite %1 von %2").arg(page).arg(pageCount()));
    Image1->update();
}

// Ticks stand every 10 units (1 mm) from x = 1: 20 long, 30 at each half centimetre and 35 with a
// label at each centimetre. x = 101 gives label "1" by integer division, and x = 1 gives "0".
void PrintPreviewWindow::paintRuler(PageCanvas& canvas)
{
    const int width = m_geometry.printableWidth * 10;
    canvas.setFontHeight(25);
    canvas.drawLine(0, 1, width, 1);
    for (int x = 1; x <= width; x += 10) {
        int length = 20;
        if ((x - 1) % 100 == 0) {
            length = 35;
            canvas.drawText(x, 35, QString::number(x / 100));
        } else if ((x - 1) % 50 == 0) {
            length = 30;
        }
        canvas.drawLine(x, 1, x, 1 + length);
    }
}

// Every page change refits first, because zooming changes the sheet size and the picture that
// renderPage draws on.
void PrintPreviewWindow::showPage(int page)
{
    m_page = page;
    fitPageToWindow();
    renderPage(m_page);
}

void PrintPreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A minimized window's viewport is of no use for fitting. The null check covers events
    // arriving before buildWindow created the scroll area.
    if (!isMinimized() && ScrollBox1) {
        fitPageToWindow();
        renderPage(m_page);
    }
}

void PrintPreviewWindow::onNextPage()
{
    // On the last page the button does nothing.
    if (m_page + 1 <= pageCount())
        showPage(m_page + 1);
}

void PrintPreviewWindow::onPreviousPage()
{
    // On page 1 the button does nothing.
    if (m_page >= 2)
        showPage(m_page - 1);
}

void PrintPreviewWindow::onFirstPage()
{
    showPage(1);
}

void PrintPreviewWindow::onLastPage()
{
    showPage(pageCount());
}

void PrintPreviewWindow::onZoomIn()
{
    // Zoom matters only when the viewport is relatively wider than the paper. A narrower one fits
    // the width in both views.
    m_zoom = true;
    showPage(m_page);
}

void PrintPreviewWindow::onZoomOut()
{
    m_zoom = false;
    showPage(m_page);
}

void PrintPreviewWindow::onToggleMargins()
{
    // Grey shows the non-printable border around the white printable area; the ruler follows
    // with the next redraw.
    QPalette palette = Shape1->palette();
    palette.setColor(QPalette::Window, sbRand->isChecked() ? QColor(128, 128, 128) : QColor(Qt::white));
    Shape1->setPalette(palette);
}

// The range is clamped to the existing pages: 0..99 with 5 pages prints 1..5. The progress counts
// within the range, so pages 3..5 show "Seite 1 von 3" to "Seite 3 von 3".
bool PrintPreviewWindow::printPages(QPrinter& printer, int from, int to)
{
    from = std::max(1, from);
    to = std::min(pageCount(), to);
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_prompts.error(this, QStringLiteral("Der Drucker \"%1\" kann nicht drucken.").arg(printer.printerName()));
        return false;
    }
    // The printer may have another printable area than the preview's sheet: the page keeps its
    // proportions and fills the area as far as it can.
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    // The smaller of the two scales keeps the proportions. An area of 3300 × 2300 px for 287 × 200
    // mm gives min(1.1498, 1.15) = 1.1498 device pixels per unit.
    const double devicePerUnit = std::min(area.width() / (m_geometry.printableWidth * 10.0),
                                          area.height() / (m_geometry.printableHeight * 10.0));
    ProgressWindow progress(this, windowTitle());
    for (int page = from; page <= to; ++page) {
        if (!progress.step(page - from + 1, to - from + 1)) {
            // A cancel aborts the whole job, so no part of the range is printed.
            printer.abort();
            return false;
        }
        // begin() already opened the first page, so a new page is started only between pages.
        if (page > from)
            printer.newPage();
        paintPage(painter, m_layout, page, devicePerUnit);
    }
    return painter.end();
}

void PrintPreviewWindow::onPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The dialog allows only pages 1..pageCount() and proposes all of them.
    dialog.setMinMax(1, pageCount());
    dialog.setFromTo(1, pageCount());
    if (m_prompts.execDialog(dialog) != QDialog::Accepted)
        return;
    printer.setDocName(QStringLiteral("Talmora-Ausruck..."));
    // Only an explicit page range limits the printout; every other print range prints all pages.
    if (printer.printRange() == QPrinter::PageRange)
        printPages(printer, printer.fromPage(), printer.toPage());
    else
        printPages(printer, 1, pageCount());
}

void PrintPreviewWindow::onPrintDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    // Direct printing skips the dialog, sends two copies of all pages to the current printer and
    // closes the preview afterwards.
    printer.setCopyCount(2);
    printer.setDocName(QStringLiteral("computer Talmora - Ausdruck..."));
    printPages(printer, 1, pageCount());
    reject();
}

void PrintPreviewWindow::onSavePdf()
{
    // The proposed file is the layout's document name with .pdf in the data directory.
    const QString proposal = withTrailingSlash(m_paths.dataDir) + m_layout.documentName() + QStringLiteral(".pdf");
    const std::optional<QString> chosen = m_prompts.saveFileName(this, QStringLiteral("PDF speichern"), proposal,
                                                                 QStringLiteral("PDF-Dateien (*.pdf)"));
    // nullopt or an empty name means the user cancelled the file dialog.
    if (!chosen || chosen->isEmpty())
        return;
    QString fileName = *chosen;
    // A suffix is added only when there is none: "bericht" becomes "bericht.pdf", and
    // "bericht.txt" is kept.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    savePdf(fileName);
}

bool PrintPreviewWindow::savePdf(const QString& fileName)
{
    std::optional<QByteArray> pdf;
    try {
        ProgressWindow progress(this, QStringLiteral("PDF speichern"));
        pdf = renderPdf(m_layout, m_layout.documentName(),
                        [&progress](int page, int count) { return progress.step(page, count); });
        // PDF files have their own sheet; the preview goes on with its own.
        m_layout.paginate(m_geometry);
        if (!pdf)
            return false; // cancelled: nothing was written
        writePdfFile(fileName, *pdf);
    } catch (const ZwError& e) {
        m_prompts.error(this, e.text());
        return false;
    }
    return true;
}

void PrintPreviewWindow::onCloseWindow()
{
    // Goes through reject(), and with it through done(), so the placement is stored.
    reject();
}

void PrintPreviewWindow::restorePosition()
{
    // Pages are read best on the whole screen: without a stored size, or after it was closed
    // minimised, the preview opens maximised.
    if (!restoreWindowPlacement(this, m_paths.settingsFile, m_paths.hostName, QStringLiteral("PrintPrev"))
        || windowState().testFlag(Qt::WindowMinimized))
        setWindowState(Qt::WindowMaximized);
}

// The same settings key and host name as restorePosition, so each computer keeps its own preview
// placement.
void PrintPreviewWindow::storePosition()
{
    storeWindowPlacement(this, m_paths.settingsFile, m_paths.hostName, QStringLiteral("PrintPrev"),
                         [this](const QString& text) { m_prompts.message(this, text); });
}

void PrintPreviewWindow::done(int result)
{
    // Every way of closing passes through done(), so the placement is stored once per close,
    // before the dialog hides.
    storePosition();
    QDialog::done(result);
}
