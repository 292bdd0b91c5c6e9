// Printing the chart and its map key window. A printed page is laid out by LayoutPrintedPage
// (PrintLayout.h): inside the margins, an optional title box at the top, an optional status box
// at the bottom and an optional key box above it (the star scale and symbols of the map key, then
// the notes), and the chart in what is left, framed. The chart is computed again for the
// printer's resolution, drawn by DrawMap like every other picture of it, and computed for the
// window afterwards.
#include "ChartProgram.h"
#include "Codec.h"
#include "ColourTables.h"
#include "CommandIds.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "MapDoc.h"
#include "MapKeyDraw.h"
#include "MapKeyWnd.h"
#include "MapView.h"
#include "MessageBox.h"
#include "ObserverStrings.h"
#include "PrintLayout.h"
#include "PrintOptionsDlg.h"
#include "PrintStatusText.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// The wait cursor while the chart is computed for the printer.
class CPrintWaitCursor {
public:
    // Qt keeps override cursors on a stack, so the one pushed here needs exactly one matching pop
    // in the destructor.
    CPrintWaitCursor() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CPrintWaitCursor() {
        if (qApp) QApplication::restoreOverrideCursor();
    }
    // A copy would run the destructor a second time and pop a cursor it had not pushed, so copying
    // and assigning are ruled out.
    CPrintWaitCursor(const CPrintWaitCursor&) = delete;
    CPrintWaitCursor& operator=(const CPrintWaitCursor&) = delete;
};

constexpr const char* kNoRoomMessage = "The margins leave no room to print on the paper.";

// Multi-line texts are kept as the files hold them (Windows-1252, lines ended by CR LF); the edits
// and the page see lines ended by LF.
QString TextForPage(const std::string& text) {
    QString t = FromCp1252(text);
    t.remove(QLatin1Char('\r'));
    return t;
}
// Existing CRs go first, so that a text which already has CR LF does not end up with CR CR LF.
std::string TextForFile(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('\r'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToCp1252(t);
}

// A cosmetic pen keeps its width of one device pixel whatever transform the painter has, so all
// frames on the page come out equally thin.
QPen FramePen() {
    QPen pen(Qt::black, 1);
    pen.setCosmetic(true);
    return pen;
}

// Text with its top at y.
void TextAt(QPainter& dc, const QFontMetrics& fm, int x, int top, const QString& text) {
    // drawText with a point takes the baseline, not the top. With top 100 and an ascent of 40 the
    // baseline goes to 140.
    dc.drawText(QPoint(x, top + fm.ascent()), text);
}

PrintStatusLabels StatusLabels() {
    PrintStatusLabels labels;
    labels.localTime = LoadResString(IDS_PRINT_LOCAL_TIME);
    labels.universalTime = LoadResString(IDS_PRINT_UNIVERSAL_TIME);
    labels.siderealTime = LoadResString(IDS_PRINT_SIDEREAL_TIME);
    labels.location = LoadResString(IDS_PRINT_LOCATION);
    labels.centreFormat = LoadResString(IDS_PRINT_CENTRE);
    labels.julianDate = LoadResString(IDS_PRINT_JULIAN_DATE);
    labels.bc = LoadResString(IDS_BC);
    labels.north = LoadResString(IDS_NORTH);
    labels.south = LoadResString(IDS_SOUTH);
    labels.west = LoadResString(IDS_WEST);
    labels.east = LoadResString(IDS_EAST);
    return labels;
}

}  // namespace

// ---- Commands ----

void CMapView::RegisterPrintCommands() {
    OnCommand(cmd::MFilePrint, [this](int) { OnFilePrint(); });
    OnUpdate(cmd::MFilePrint, [this](CCmdUI& ui) { KeyText(ui); });
    OnCommand(cmd::MFilePrintPreview, [this](int) { OnFilePrintPreview(); });
    OnUpdate(cmd::MFilePrintPreview, [this](CCmdUI& ui) { KeyText(ui); });
    OnCommand(cmd::MViewMapKey, [this](int) { OpenMapKey(); });
    OnUpdate(cmd::MViewMapKey, [this](CCmdUI& ui) {
        // m_MapKey doubles as the open flag: the command is greyed while the pointer is set.
        ui.Enable(!m_MapKey);
        KeyText(ui);
    });
}

// At most one key window exists at a time. Its Closed callback clears the pointer, which both
// enables the command again and keeps the view from holding on to a window that has gone.
void CMapView::OpenMapKey() {
    if (m_MapKey) return;
    m_MapKey = new CMapKeyWnd(*this, m_StarLayer, m_App);
    m_MapKey->Closed = [this] { m_MapKey = nullptr; };
}

void CMapView::OnFilePrint() {
    QPrinter& printer = m_App.Printer();
    if (!OnPreparePrinting(printer, false)) return;
    PrintChart(printer);
}

void CMapView::OnFilePrintPreview() {
    QPrinter& printer = m_App.Printer();
    if (!OnPreparePrinting(printer, true)) return;
    QPrintPreviewDialog preview(&printer, window());
    // The preview can ask for its pages more than once, for instance after a change of paper
    // orientation. Each request runs the whole of PrintChart on the printer it hands over, using
    // the options already stored in the view.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintChart(*p); });
    preview.exec();
}

// ---- Preparing ----

bool CMapView::OnPreparePrinting(QPrinter& printer, bool preview) {
    CPrintOptionsSheet sheet(window());
    CPrintGeneralDlg& general = *sheet.General;
    general.Title = TextForPage(PrintText1);
    general.PrintTitle = PrintTitle;
    general.PrintKey = PrintKey;
    general.PrintStatus = PrintStatus;
    general.PrintMono = PrintMono;
    general.EnableKey = general.EnableStatus = true;
    sheet.Notes->Notes = TextForPage(PrintText2);
    sheet.Notes->Enabled = true;
    CPrintLayoutDlg& layout = *sheet.Layout;
    layout.Unit = CPrintLayoutDlg::LocaleUnit();
    layout.TopMargin = PrintTopMargin;
    layout.BottomMargin = PrintBottomMargin;
    layout.LeftMargin = PrintLeftMargin;
    layout.RightMargin = PrintRightMargin;
    layout.Scale = PrintScale;
    layout.EnableScale = true;
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Inch);
    // The sheet gets the paper size in thousandths of an inch: 8.5 by 11 inches becomes 8500 by
    // 11000.
    layout.PaperWidth = static_cast<int>(paper.width() * 1000.0);
    layout.PaperHeight = static_cast<int>(paper.height() * 1000.0);
    if (sheet.exec() != QDialog::Accepted) return false;

    // A text the user did not change keeps its bytes.
    if (general.Title != TextForPage(PrintText1)) PrintText1 = TextForFile(general.Title);
    if (sheet.Notes->Notes != TextForPage(PrintText2)) PrintText2 = TextForFile(sheet.Notes->Notes);
    PrintTitle = general.PrintTitle;
    PrintKey = general.PrintKey;
    PrintStatus = general.PrintStatus;
    PrintMono = general.PrintMono;
    PrintTopMargin = layout.TopMargin;
    PrintBottomMargin = layout.BottomMargin;
    PrintLeftMargin = layout.LeftMargin;
    PrintRightMargin = layout.RightMargin;
    PrintScale = static_cast<int16_t>(layout.Scale);

    if (preview) return true;
    QPrintDialog dialog(&printer, window());
    return dialog.exec() == QDialog::Accepted;
}

// ---- Printing ----

bool CMapView::PrintChart(QPrinter& printer) {
    // The metrics are read after the dialogs have closed, so a printer, paper or resolution chosen
    // there counts for this page.
    const DeviceMetrics dc = MetricsFromPrinter(printer);
    const PrintMargins margins{PrintTopMargin, PrintBottomMargin, PrintLeftMargin, PrintRightMargin};
    const DeviceRect inside = PrintMarginRect(dc, margins);
    // Nothing is sent to the printer for a page the margins leave nothing of.
    if (inside.Width() <= 0 || inside.Height() <= 0) {
        ShowMessage(kNoRoomMessage, MsgIcon::Warning);
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    OnPrint(painter, dc);
    // Ending the painter here, rather than leaving it to the destructor, makes its success or
    // failure the result of the print.
    return painter.end();
}

// Draws one page in printer pixels. Texts are measured first because the layout depends on their
// sizes; then come the boxes, then the chart. The chart step changes the projection, positions and
// layers that the window also uses, so the function must finish by computing them for the window
// again.
void CMapView::OnPrint(QPainter& dc, const DeviceMetrics& m) {
    const int DX = m.dpiX, DY = m.dpiY;
    const FontTable& fonts = m_App.PrinterFonts;
    const QFont titleFont = FontFromLogFont(fonts[kFontPrintTitle], DY);
    const QFont keyFont = FontFromLogFont(fonts[kFontPrintKey], DY);
    const QFont notesFont = FontFromLogFont(fonts[kFontPrintNotes], DY);
    // Measuring against the painter's own device gives sizes in printer pixels; screen metrics
    // would not fit the layout's units.
    const QFontMetrics titleMetrics(titleFont, dc.device());
    const QFontMetrics keyMetrics(keyFont, dc.device());

    // The title's lines, and how much room they take.
    const QString title = TextForPage(PrintText1);
    PrintTextSizes sizes;
    // The widest line sets the width. An empty title still gives one empty line, so the width is
    // then 0.
    for (const QString& line : title.split(QLatin1Char('\n')))
        sizes.titleWidth = std::max(sizes.titleWidth, titleMetrics.horizontalAdvance(line));
    // The same flags measure the title and draw it, so the height reserved for it matches what is
    // drawn.
    constexpr int kTitleFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
    sizes.titleHeight =
        titleMetrics.boundingRect(QRect(0, 0, sizes.titleWidth, 0), kTitleFlags, title).height();
    // Some fonts report a negative leading, which must not make the lines closer than the font
    // height.
    sizes.keyLineHeight = keyMetrics.height() + std::max(0, keyMetrics.leading());

    PrintBoxes boxes;
    boxes.title = PrintTitle && !title.isEmpty();  // no box without a text
    boxes.status = PrintStatus != 0;
    boxes.key = PrintKey != 0;
    const PrintPageLayout page = LayoutPrintedPage(
        m, PrintMargins{PrintTopMargin, PrintBottomMargin, PrintLeftMargin, PrintRightMargin}, boxes, sizes);
    // Nothing shared has been changed up to here, so this exit needs no recomputing for the
    // window.
    if (!page.hasArea) return;

    auto line = [&dc](int x1, int y1, int x2, int y2) { dc.drawLine(x1, y1, x2, y2); };
    dc.save();
    dc.setPen(FramePen());
    dc.setBrush(Qt::NoBrush);
    dc.setBackgroundMode(Qt::TransparentMode);

    if (boxes.title) {
        const DeviceRect& b = page.titleBox;
        line(b.left, b.bottom, b.left, b.top);
        line(b.left, b.top, b.right, b.top);
        line(b.right, b.top, b.right, b.bottom);
        line(b.left, b.bottom, b.right, b.bottom);
        const DeviceRect& t = page.titleText;
        dc.setFont(titleFont);
        dc.drawText(QRect(t.left, t.top, t.Width(), t.Height()), kTitleFlags, title);
    }

    if (boxes.status) {
        const DeviceRect& b = page.statusBox;
        line(b.left, b.bottom, b.left, b.top);
        line(b.left, b.top, b.right, b.top);
        line(b.right, b.top, b.right, b.bottom);
        line(b.left, b.bottom, b.right, b.bottom);
        // The centre and field are read before PrepareForDC is called on the projection further
        // down.
        const PrintStatusLines text = MakePrintStatusLines(
            m_Doc.m_Observer, m_Projection.m_RA, m_Projection.m_Dec, m_Projection.m_Field, StatusLabels());
        dc.setFont(keyFont);
        const int l = page.statusLeft, q = page.statusRight;
        // Writes one row with its texts flush left, centred and flush right. With l = 100 and q =
        // 1100, a centre text 200 wide starts at 600 - 100 = 500, and a right text 150 wide starts
        // at 950.
        auto row = [&](int top, const std::string& left, const std::string& centre,
                       const std::string& right) {
            const QString atLeft = QString::fromStdString(left), atCentre = QString::fromStdString(centre),
                          atRight = QString::fromStdString(right);
            TextAt(dc, keyMetrics, l, top, atLeft);
            TextAt(dc, keyMetrics, (l + q) / 2 - keyMetrics.horizontalAdvance(atCentre) / 2, top, atCentre);
            TextAt(dc, keyMetrics, q - keyMetrics.horizontalAdvance(atRight), top, atRight);
        };
        row(page.statusRow1, text.localTime, text.universalTime, text.siderealTime);
        row(page.statusRow2, text.location, text.centre, text.julianDate);
    }

    if (boxes.key) {
        const DeviceRect& b = page.keyBox;
        line(b.left, b.bottom, b.left, b.top);
        line(b.left, b.top, b.right, b.top);
        line(b.right, b.top, b.right, b.bottom);
        if (page.keyBottomLine) line(b.left, b.bottom, b.right, b.bottom);
        const CStarLayer& s = m_StarLayer;
        // Taken from the live star layer, so the printed scale follows the magnitude limit and
        // star sizes the chart is set to.
        const MapKeyStarSettings stars{s.MagLimit, s.StarMagBright, s.StarRadBright, s.StarRadFaint};
        // The same key as the key window, black on the white paper, at the printer's resolution.
        const MapKeyLayout key = DrawMapKey(dc, m, page.keyFrame, stars, keyFont, Qt::black);
        // The pen is set again so that the dividers do not depend on what DrawMapKey left in the
        // painter. Their places are known only now, from the column ends it returned.
        dc.setPen(FramePen());
        line(key.starEnd, b.bottom, key.starEnd, b.top);
        line(key.symbolEnd, b.bottom, key.symbolEnd, b.top);
        // A gap of a sixth of an inch, 100 pixels at 600 dpi. If the key's columns reach so far
        // that no width is left, the notes are left out.
        const int notesLeft = key.symbolEnd + DX / 6;
        if (notesLeft < b.right && page.notesBottom > page.notesTop) {
            dc.setFont(notesFont);
            // Long notes wrap at the box's width, and what does not fit the height is clipped.
            dc.drawText(
                QRect(notesLeft, page.notesTop, b.right - notesLeft, page.notesBottom - page.notesTop),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, TextForPage(PrintText2));
        }
    }
    dc.restore();

    const DeviceRect& r = page.chart;
    if (r.Width() > 0 && r.Height() > 0) {
        {
            // The inner block ends the wait cursor as soon as the computing is done, before the
            // drawing starts.
            CPrintWaitCursor wait;
            m_Projection.PrepareForDC(m, DeviceRect{0, 0, width(), height()}, r, PrintScale);
            // Clearing both marks keeps positions computed for the window from being taken as good
            // for the printer. The layers are computed last, from the new projection and
            // positions.
            m_Doc.FieldValid = m_Doc.PositionsValid = 0;
            m_Doc.ComputePositions(m_Projection, m_StarLayer.MagLimit);
            ComputeLayers(m);
        }
        dc.save();
        // Keeps chart drawing out of the boxes and margins. The restore after DrawMap lifts the
        // clip before the frame is drawn along its edges.
        dc.setClipRect(QRect(r.left, r.top, r.Width(), r.Height()));
        // Set only around DrawMap, so later window painting does not see it.
        m_Printing = true;
        DrawMap(dc, PrintMono ? kColourModeMono : kColourModeNormal, m_App.PrinterColours, fonts);
        m_Printing = false;
        dc.restore();
        dc.save();
        dc.setPen(FramePen());
        line(r.left, r.bottom, r.left, r.top);
        line(r.left, r.top, r.right, r.top);
        line(r.right, r.top, r.right, r.bottom);
        if (page.chartBottomLine) line(r.left, r.bottom, r.right, r.bottom);
        dc.restore();
    }

    // The chart for the window again, turned as it was.
    m_Doc.FieldValid = m_Doc.PositionsValid = 0;
    RecomputeMap(1, 0);
}
