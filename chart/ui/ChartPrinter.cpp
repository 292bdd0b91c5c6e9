/*
 * Puts the chart and the boxes around it on a printer page, and keeps the options for this in the
 * profile. A command first runs Prepare, which edits the settings through a sheet, and then
 * PrintChart, either directly or whenever the preview asks for its page. PrintChart checks that
 * there is room, opens the painter and leaves the drawing to Print. Print works on the same
 * projection and chart as the window: it draws the boxes, sets the projection for the printer,
 * draws the chart and has it recomputed last. Until that last step the shared chart holds printer
 * values, not the window's.
 */
#include "ChartPrinter.h"

#include "ChartHost.h"
#include "Codec.h"
#include "ColourTables.h"
#include "CommandIds.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "Format.h"
#include "MapKeyDraw.h"
#include "MapProjection.h"
#include "MessageBox.h"
#include "ObserverStrings.h"
#include "PrintLayout.h"
#include "PrintOptionsDlg.h"
#include "PrintStatusText.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "SaveFileDialog.h"
#include "StringTable.h"
#include "WaitCursor.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kSection = "AreaMap";
constexpr const char* kNoRoomMessage = "The margins leave no room to print on the paper.";

// Multi-line texts are kept as the files hold them (Windows-1252, lines ended by CR LF); the edits
// and the page see lines ended by LF.
QString TextForPage(const std::string& text) {
    QString t = FromCp1252(text);
    t.remove(QLatin1Char('\r'));
    return t;
}
// Carriage returns go first, so that a text already holding CR LF does not end up with CR CR LF:
// "a\r\nb" becomes "a\nb" and then "a\r\nb" again.
std::string TextForFile(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('\r'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToCp1252(t);
}

// A cosmetic pen keeps its width of one device pixel whatever scale the painter has, so the frames
// stay hairlines at printer resolution.
QPen FramePen() {
    QPen pen(Qt::black, 1);
    pen.setCosmetic(true);
    return pen;
}

// Text with its top at y.
void TextAt(QPainter& dc, const QFontMetrics& fm, int x, int top, const QString& text) {
    // drawText takes the baseline, not the top, hence the ascent: with a top of 100 and an ascent
    // of 30 the baseline is at 130.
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

// The values are matched by position, so this order (top, bottom, left, right) has to follow that
// of PrintMargins.
PrintMargins MarginsOf(const ChartPrintSettings& s) {
    return PrintMargins{s.PrintTopMargin, s.PrintBottomMargin, s.PrintLeftMargin, s.PrintRightMargin};
}

// The file the user last printed to in this run.
QString& LastOutputFile() {
    // Handed out by reference so that RunPrintDialog can assign to it. It is empty until a print
    // to a file has been accepted, and it is not kept in the profile.
    static QString file;
    return file;
}

// Qt's printer dialog fills its output file box when it is shown, from the printer's file or
// else with a folder (the working folder, under the home folder) and maybe a name; the box is
// then filled again with the file the user had, or the same name in the documents folder.
class COutputFileOffer : public QObject {
public:
    using QObject::QObject;
    // Acts on the dialog's Show event, finding the box by its object name; a dialog without a line
    // edit of that name is left as it is. Returning false lets the event go on to the dialog,
    // which still has to handle it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* edit =
                    static_cast<QWidget*>(watched)->findChild<QLineEdit*>(QStringLiteral("filename")))
                edit->setText(Offer(edit->text()));
        return false;
    }

private:
    // The remembered file wins. Otherwise only the name is taken from what the box shows:
    // "/home/u/print.pdf" gives print.pdf in the documents folder, while "/home/u/" has no name
    // and gives the folder itself. filePath adds no slash for an empty name, so one is appended to
    // show that a name is still to be typed.
    static QString Offer(const QString& shown) {
        if (!LastOutputFile().isEmpty()) return LastOutputFile();
        const QString name = shown.endsWith(QLatin1Char('/')) ? QString() : QFileInfo(shown).fileName();
        return QDir(UserDocumentsFolder()).filePath(name) +
               (name.isEmpty() ? QStringLiteral("/") : QString());
    }
};

}  // namespace

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    COutputFileOffer offer;
    // A printer that already has an output file fills the box with it, so the offer is needed only
    // when it has none.
    if (printer.outputFileName().isEmpty()) dialog.installEventFilter(&offer);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Reached only after the dialog was accepted. Printing to a real printer leaves the name
    // empty, and then the file remembered from before is kept.
    if (!printer.outputFileName().isEmpty()) LastOutputFile() = printer.outputFileName();
    return true;
}

void ReportPrintNotStarted(const QPrinter& printer) {
    // Printing to a file starts by creating it: in a folder that is missing or cannot be written
    // nothing can be printed.
    const std::string file = printer.outputFileName().toStdString();
    // The presence of an output file name decides which of the two failures is reported; the cause
    // itself is not looked up.
    if (!file.empty())
        ShowMessage(StrFormat("Unable to create file\n\"%s\"", file.c_str()), MsgIcon::Error);
    else
        ShowMessage(StrFormat("Unable to start printing on the printer\n\"%s\"",
                              printer.printerName().toStdString().c_str()),
                    MsgIcon::Error);
}

// ---- Settings ----

void ChartPrintSettings::ReadSettings() {
    // The member's present value is passed as the default, so a key missing from the profile
    // leaves it alone. The profile holds int, and the cast narrows it to 16 bits: 70000 would
    // arrive as 4464.
    auto readShort = [](const char* key, int16_t& value) {
        value = static_cast<int16_t>(GetProfileInt(kSection, key, value));
    };
    auto readInt = [](const char* key, int& value) { value = GetProfileInt(kSection, key, value); };
    readInt("PrintKey", PrintKey);
    readInt("PrintMono", PrintMono);
    readInt("PrintTitle", PrintTitle);
    readInt("PrintStatus", PrintStatus);
    readShort("PrintTopMargin", PrintTopMargin);
    readShort("PrintBottomMargin", PrintBottomMargin);
    readShort("PrintLeftMargin", PrintLeftMargin);
    readShort("PrintRightMargin", PrintRightMargin);
    readShort("PrintScale", PrintScale);
}

void ChartPrintSettings::SaveSettings() const {
    // The key names must match those in ReadSettings, and a new option needs an entry in both. The
    // 16-bit margins and scale widen to int here, so one loop can write them all.
    const std::pair<const char*, int> keys[] = {
        {"PrintKey", PrintKey},
        {"PrintMono", PrintMono},
        {"PrintTitle", PrintTitle},
        {"PrintStatus", PrintStatus},
        {"PrintTopMargin", PrintTopMargin},
        {"PrintBottomMargin", PrintBottomMargin},
        {"PrintLeftMargin", PrintLeftMargin},
        {"PrintRightMargin", PrintRightMargin},
        {"PrintScale", PrintScale},
    };
    for (const auto& [key, value] : keys)
        WriteProfileInt(kSection, key, value);
}

// ---- Commands ----

CChartPrinter::CChartPrinter(CChartHost& chart, QWidget& view, CMapProjection& projection,
                             ChartPrintSettings& settings, std::function<MapKeyStarSettings()> keyStars)
    : m_Chart(chart),
      m_View(view),
      m_Projection(projection),
      m_Settings(settings),
      m_KeyStars(std::move(keyStars)) {}

// The function is copied into both handlers and called only when a command runs, so registering
// does not create the printer. The handlers also hold this object's address, so it must outlive
// the registered commands.
void CChartPrinter::RegisterCommands(std::function<QPrinter&()> printer) {
    AddChartCommand(m_Chart, cmd::MFilePrint, [this, printer](int) {
        QPrinter& p = printer();
        if (!Prepare(p, false)) return;
        PrintChart(p);
    });
    AddChartCommand(m_Chart, cmd::MFilePrintPreview, [this, printer](int) {
        QPrinter& p = printer();
        if (!Prepare(p, true)) return;
        QPrintPreviewDialog preview(&p, m_Chart.DialogParent());
        // The preview emits this signal when it opens and again when its page setup changes, so
        // one preview can run the whole of PrintChart several times, each with a computation for
        // the printer and one for the window. The settings confirmed in Prepare stay the same
        // throughout.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &m_View,
                         [this](QPrinter* page) { PrintChart(*page); });
        preview.exec();
    });
}

// ---- Preparing ----

bool CChartPrinter::Prepare(QPrinter& printer, bool preview) {
    // The sheet works on copies: its pages are filled from the settings, and the values are
    // written back only after it is accepted, so cancelling it changes nothing. Cancelling the
    // printer dialog that follows does not undo what was written back.
    ChartPrintSettings& s = m_Settings;
    CPrintOptionsSheet sheet(m_Chart.DialogParent());
    CPrintGeneralDlg& general = *sheet.General;
    general.Title = TextForPage(s.PrintText1);
    general.PrintTitle = s.PrintTitle;
    general.PrintKey = s.PrintKey;
    general.PrintStatus = s.PrintStatus;
    general.PrintMono = s.PrintMono;
    general.EnableKey = general.EnableStatus = true;
    sheet.Notes->Notes = TextForPage(s.PrintText2);
    sheet.Notes->Enabled = true;
    CPrintLayoutDlg& layout = *sheet.Layout;
    layout.Unit = CPrintLayoutDlg::LocaleUnit();
    layout.TopMargin = s.PrintTopMargin;
    layout.BottomMargin = s.PrintBottomMargin;
    layout.LeftMargin = s.PrintLeftMargin;
    layout.RightMargin = s.PrintRightMargin;
    layout.Scale = s.PrintScale;
    layout.EnableScale = true;
    // The full sheet in inches becomes thousandths, the unit of the margins: 8.5 by 11 inches
    // gives 8500 by 11000. The printer dialog comes later and may change the paper, so PrintChart
    // measures the page afresh.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Inch);
    layout.PaperWidth = static_cast<int>(paper.width() * 1000.0);
    layout.PaperHeight = static_cast<int>(paper.height() * 1000.0);
    if (sheet.exec() != QDialog::Accepted) return false;

    // A text the user did not change keeps its bytes.
    if (general.Title != TextForPage(s.PrintText1)) s.PrintText1 = TextForFile(general.Title);
    // Both sides are compared in page form, so the conversion alone does not count as an edit: a
    // lone LF in the stored notes stays as it is until the user changes the text.
    if (sheet.Notes->Notes != TextForPage(s.PrintText2)) s.PrintText2 = TextForFile(sheet.Notes->Notes);
    s.PrintTitle = general.PrintTitle;
    s.PrintKey = general.PrintKey;
    s.PrintStatus = general.PrintStatus;
    s.PrintMono = general.PrintMono;
    s.PrintTopMargin = layout.TopMargin;
    s.PrintBottomMargin = layout.BottomMargin;
    s.PrintLeftMargin = layout.LeftMargin;
    s.PrintRightMargin = layout.RightMargin;
    s.PrintScale = static_cast<int16_t>(layout.Scale);

    if (preview) return true;
    return RunPrintDialog(printer, m_Chart.DialogParent());
}

// ---- Printing ----

bool CChartPrinter::PrintChart(QPrinter& printer) {
    // The metrics and the room left are worked out before the painter begins, because begin
    // already starts the print job or creates the output file.
    const DeviceMetrics dc = MetricsFromPrinter(printer);
    const DeviceRect inside = PrintMarginRect(dc, MarginsOf(m_Settings));
    // Nothing is sent to the printer for a page the margins leave nothing of.
    if (inside.Width() <= 0 || inside.Height() <= 0) {
        ShowMessage(kNoRoomMessage, MsgIcon::Warning);
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        ReportPrintNotStarted(printer);
        return false;
    }
    Print(painter, dc);
    // Ending the painter finishes the page and closes the job, so a failure at this point also
    // makes the result false.
    return painter.end();
}

void CChartPrinter::Print(QPainter& dc, const DeviceMetrics& m) {
    const ChartPrintSettings& s = m_Settings;
    const int DX = m.dpiX, DY = m.dpiY;
    const FontTable& fonts = m_Chart.Program().PrinterFontTable();
    // The fonts are built for the printer's vertical resolution, and the metrics below are taken
    // from the printer as device, so that measured widths and heights are in the same pixels as
    // the layout.
    const QFont titleFont = FontFromLogFont(fonts[kFontPrintTitle], DY);
    const QFont keyFont = FontFromLogFont(fonts[kFontPrintKey], DY);
    const QFont notesFont = FontFromLogFont(fonts[kFontPrintNotes], DY);
    const QFontMetrics titleMetrics(titleFont, dc.device());
    const QFontMetrics keyMetrics(keyFont, dc.device());

    // The title's lines, and how much room they take.
    const QString title = TextForPage(s.PrintText1);
    PrintTextSizes sizes;
    for (const QString& line : title.split(QLatin1Char('\n')))
        sizes.titleWidth = std::max(sizes.titleWidth, titleMetrics.horizontalAdvance(line));
    // The same flags measure the title here and draw it later, so the box fits the text as drawn.
    constexpr int kTitleFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
    // The rectangle starts with no height and the result grows to hold the lines. Its width is
    // that of the widest line and wrapping is not asked for, so the height depends only on the
    // line breaks in the text.
    sizes.titleHeight =
        titleMetrics.boundingRect(QRect(0, 0, sizes.titleWidth, 0), kTitleFlags, title).height();
    // Some fonts report a negative leading, which must not pull the rows together: height 40 with
    // leading -2 gives 40, with leading 3 it gives 43.
    sizes.keyLineHeight = keyMetrics.height() + std::max(0, keyMetrics.leading());

    PrintBoxes boxes;
    boxes.title = s.PrintTitle && !title.isEmpty();  // no box without a text
    boxes.status = s.PrintStatus != 0;
    boxes.key = s.PrintKey != 0;
    const PrintPageLayout page = LayoutPrintedPage(m, MarginsOf(s), boxes, sizes);
    // Nothing has touched the projection or the painter's state yet, so this way out needs neither
    // a restore nor a recomputation for the window.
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
        // The centre and field are read before PrepareForDC below sets the projection for the
        // printer, so the status box describes the chart as the window has it.
        const PrintStatusLines text = MakePrintStatusLines(
            m_Chart.Observer(), m_Projection.m_RA, m_Projection.m_Dec, m_Projection.m_Field, StatusLabels());
        dc.setFont(keyFont);
        const int l = page.statusLeft, q = page.statusRight;
        // Sets three texts in one row: flush left, centred between the edges, and flush right.
        // With edges 100 and 900, a centre text 200 wide starts at 500 - 100 = 400, and a right
        // text 150 wide starts at 750.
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
        // The sides are separate lines, not one rectangle, because the layout can leave out the
        // bottom one, here and for the chart's frame.
        if (page.keyBottomLine) line(b.left, b.bottom, b.right, b.bottom);
        // The same key as the key window, black on the white paper, at the printer's resolution.
        const MapKeyLayout key = DrawMapKey(dc, m, page.keyFrame, m_KeyStars(), keyFont, Qt::black);
        // The key was drawn with the same painter, so the frame pen is set again before the
        // dividing lines, which stand where the star and symbol parts turned out to end.
        dc.setPen(FramePen());
        line(key.starEnd, b.bottom, key.starEnd, b.top);
        line(key.symbolEnd, b.bottom, key.symbolEnd, b.top);
        // A gap of a sixth of an inch, 100 pixels at 600 dpi. The notes get what is left up to the
        // box's right side and are skipped when that is nothing; long lines wrap, and text beyond
        // the rectangle is cut off.
        const int notesLeft = key.symbolEnd + DX / 6;
        if (notesLeft < b.right && page.notesBottom > page.notesTop) {
            dc.setFont(notesFont);
            dc.drawText(
                QRect(notesLeft, page.notesTop, b.right - notesLeft, page.notesBottom - page.notesTop),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, TextForPage(s.PrintText2));
        }
    }
    dc.restore();

    const DeviceRect& r = page.chart;
    // When the boxes have used up the page they are printed alone; the recomputation at the end
    // runs in either case.
    if (r.Width() > 0 && r.Height() > 0) {
        {
            // The inner block limits the wait cursor to the computation; it ends before the
            // drawing starts.
            CWaitCursorScope wait;
            // The window's size is the source and the chart's frame on the page the target. The
            // order matters: the projection is changed first, then the chart is marked stale, and
            // only then computed, so that results held for the window are not taken for the
            // printer's.
            m_Projection.PrepareForDC(m, DeviceRect{0, 0, m_View.width(), m_View.height()}, r, s.PrintScale);
            m_Chart.MarkStale(CChartHost::Change::Field);
            m_Chart.ComputeForDevice(m);
        }
        dc.save();
        // Lines and labels that run past the chart's edge would otherwise land on the boxes and in
        // the margins. The restore after the drawing lifts the clip again, so the frame, which
        // lies on that very edge, is not cut.
        dc.setClipRect(QRect(r.left, r.top, r.Width(), r.Height()));
        m_Chart.DrawOnPaper(dc, s.PrintMono ? kColourModeMono : kColourModeNormal,
                            m_Chart.Program().PrinterColourTable(), fonts);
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
    m_Chart.Recompute(CChartHost::Change::Field, 0);
}
