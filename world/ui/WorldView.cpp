#include "WorldView.h"

#include "AtomicSave.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartHost.h"
#include "ChartPrinter.h"
#include "Codec.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "Format.h"
#include "MessageBox.h"
#include "PictureWriter.h"
#include "PrintLayout.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "SaveReports.h"
#include "StringTable.h"
#include "Utility.h"
#include "WorldDoc.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kSection = "WorldView";
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr uint16_t kMapFileVersion = 11;
constexpr int16_t kMapTypeWorld = 3;
// The largest picture that is made at all.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;

class CWaitCursor {
public:
    CWaitCursor() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CWaitCursor() {
        if (qApp) QApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

QPen FramePen() {
    QPen pen(Qt::black, 1);
    pen.setCosmetic(true);
    return pen;
}
}  // namespace

CWorldView::CWorldView(CProgramHost& program, CWorldDoc& doc, QWidget* parent)
    : QWidget(parent), m_AnnotationsView(MetricsFromPaintDevice(*this)), m_Program(program), m_Doc(doc) {
    setObjectName("WorldView");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    ReadSettings();
    RegisterCommands();
}

CWorldView::~CWorldView() = default;

void CWorldView::ReadSettings() {
    auto readShort = [](const char* key, int16_t& value) {
        value = static_cast<int16_t>(GetProfileInt(kSection, key, value));
    };
    PrintMono = GetProfileInt(kSection, "PrintMono", 1);
    PrintTitle = GetProfileInt(kSection, "PrintTitle", 1);
    readShort("PrintTopMargin", PrintTopMargin);
    readShort("PrintBottomMargin", PrintBottomMargin);
    readShort("PrintLeftMargin", PrintLeftMargin);
    readShort("PrintRightMargin", PrintRightMargin);
    readShort("PrintScale", PrintScale);
}

void CWorldView::SaveDefaults() {
    WriteProfileInt(kSection, "PrintTitle", PrintTitle);
    WriteProfileInt(kSection, "PrintMono", PrintMono);
    WriteProfileInt(kSection, "PrintTopMargin", PrintTopMargin);
    WriteProfileInt(kSection, "PrintBottomMargin", PrintBottomMargin);
    WriteProfileInt(kSection, "PrintLeftMargin", PrintLeftMargin);
    WriteProfileInt(kSection, "PrintRightMargin", PrintRightMargin);
    WriteProfileInt(kSection, "PrintScale", PrintScale);
    m_Doc.SaveSettings();
    m_GeographyView.SaveSettings();
    m_GridView.SaveSettings();
    m_AnnotationsView.SaveSettings();
}

DeviceMetrics CWorldView::WindowMetrics() const {
    DeviceMetrics dc = MetricsFromPaintDevice(*this);
    dc.isPrinter = false;
    return dc;
}

// ---- First update ----

bool CWorldView::OnInitialUpdate() {
    double unused1 = 0, unused2 = 0, unusedJD = 0;
    m_Program.GetInitialView(m_InitialMode, unusedJD, unused1, unused2);
    std::string path;
    const bool fromFile = m_Program.MapFileBeingOpened(path);
    if (fromFile) {
        try {
            ReadMapFile(m_Program.MapFileReader());
        } catch (const CFileFormatError&) {
            // A damaged file is refused whole rather than shown half-read.
            m_Program.CloseMapFile();
            ShowMessage(StrFormat(LoadResString(IDS_MAPFILE_CANNOT_OPEN).c_str(), path.c_str()),
                        MsgIcon::Error);
            return false;
        }
    } else {
        // Delta T of the eclipse's date, to a tenth of a second.
        m_Doc.m_Eclipse.m_DeltaT = NearestInt(10.0 * m_Doc.m_Observer.DeltaT(m_Doc.m_EclipseJD)) / 10.0;
    }
    m_Doc.m_Eclipse.ComputeElements(m_Doc.m_Observer, m_Doc.m_SolarSystem, m_Doc.EclipseJDE());
    if (!fromFile) {
        double lon = 0, lat = 0;
        if (!m_Doc.m_Eclipse.ShadowAxisPoint(lon, lat)) lon = lat = 0;
        m_Projection.m_CentreLong = lon;
        m_Projection.m_CentreLat = lat;
        if (m_Doc.m_Eclipse.m_ElementsValid) {
            int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
            CObserverDoc::CalendarDate(m_Doc.m_Eclipse.m_T0 - m_Doc.m_Eclipse.m_DeltaT / 86400.0, second,
                                       minute, hour, day, month, year);
            const std::string title = EclipseMapTitle(m_Doc.m_EclipseType, year, month, day);
            m_Doc.SetTitle(title);
            printHeading = title;
        }
    }
    level = LevelForField(m_Program.ViewLevels(), m_Projection.m_HalfField);
    if (fromFile) {
        m_Doc.m_Geography.SetLevel(level);
    } else {
        SetLevel(level, false, false);
    }
    m_Doc.InvalidateView();
    RecomputeAndRedraw(true);
    if (fromFile) {
        m_Program.CloseMapFile();
        m_Doc.SetPathName(path);
        m_Program.AddToRecentFileList(path);
    }
    return true;
}

// ---- Pipeline ----

void CWorldView::SetLevel(int newLevel, bool takeField, bool recompute) {
    level = std::clamp(newLevel, 0, kLevelCount - 1);
    if (takeField) m_Projection.m_HalfField = m_Program.ViewLevels()[level].Field;
    m_Doc.m_Geography.SetLevel(level);
    m_GridView.SetLevel(level);
    m_Doc.InvalidateView();
    if (recompute) RecomputeAndRedraw(true);
}

void CWorldView::RecomputeAndRedraw(bool invalidate) {
    CWaitCursor wait;
    const DeviceRect client{0, 0, width(), height()};
    m_Projection.SetupDevice(WindowMetrics(), client, client, 0);
    m_Doc.Recompute(m_Projection);
    Reproject(invalidate);
    lastClient = rect();
}

void CWorldView::Reproject(bool invalidate) {
    if (!m_Doc.m_Computed) return;
    const DeviceMetrics dc = m_Projection.m_IsPrinter ? DeviceMetrics{} : WindowMetrics();
    m_GeographyView.Reproject(m_Doc.m_Geography, m_Projection);
    m_GridView.Reproject(m_Doc.m_Grid, m_Projection);
    m_CurvesView.Reproject(m_Doc.m_Curves, m_Projection);
    m_AnnotationsView.Reproject(m_Doc.m_Annotations, dc, m_Projection);
    m_Doc.Projected();
    m_ImageValid = false;
    if (invalidate) update();
}

// Call order is z-order.
void CWorldView::DrawAll(QPainter& painter, const DeviceMetrics& dc, int colourMode,
                         const ColourTable& colours, const FontTable& fonts) const {
    m_GeographyView.Draw(painter, m_Doc.m_Geography, dc, colours, fonts, colourMode);
    m_GridView.Draw(painter, m_Doc.m_Grid, dc, colours, fonts, colourMode);
    m_CurvesView.Draw(painter, dc, colours, fonts, colourMode);
    m_AnnotationsView.Draw(painter, dc, colourMode);
}

QColor CWorldView::BackgroundColour(int colourMode) const {
    if (colourMode == kColourModeMono) return Qt::white;
    if (colourMode == kColourModeRed) return Qt::black;
    return ToQColor(m_Program.ScreenColourTable()[kColourWorldBackground].colour);
}

// ---- Painting ----

void CWorldView::DrawPicture() {
    m_Image = QImage(size(), QImage::Format_RGB32);
    const int mode = m_Program.ScreenColourMode();
    m_Image.fill(BackgroundColour(mode));
    QPainter painter(&m_Image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawAll(painter, WindowMetrics(), mode, m_Program.ScreenColourTable(), m_Program.ScreenFontTable());
    m_ImageValid = true;
}

void CWorldView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!ready) {
        painter.fillRect(rect(), BackgroundColour(m_Program.ScreenColourMode()));
        return;
    }
    if (rect() != lastClient) {
        // The window changed size: everything is computed again for it.
        m_Doc.InvalidateView();
        RecomputeAndRedraw(false);
    }
    if (!m_ImageValid || m_Image.size() != size()) DrawPicture();
    painter.drawImage(0, 0, m_Image);
    if (m_Tracker) {
        const DeviceMetrics dc = WindowMetrics();
        m_Tracker->Draw(painter, dc.dpiX, dc.dpiY);
    }
    if (m_Banding) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 1, Qt::DotLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_BandStart, m_BandEnd).normalized());
    }
}

void CWorldView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ready = false;
    m_ResizeTimer.start(kResizeDelayMs, this);
}

void CWorldView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_ResizeTimer.timerId()) return QWidget::timerEvent(event);
    m_ResizeTimer.stop();
    ready = true;
    update();
}

bool CWorldView::event(QEvent* event) {
    return QWidget::event(event);
}

QImage CWorldView::ClientPicture() {
    if (!m_ImageValid || m_Image.size() != size()) {
        if (rect() != lastClient) {
            m_Doc.InvalidateView();
            RecomputeAndRedraw(false);
        }
        DrawPicture();
    }
    return m_Image;
}

// ---- Mouse and keys ----

void CWorldView::ClientToGeo(const QPoint& point, double& lon, double& lat) const {
    double x = 0, y = 0;
    m_Projection.PixelToPlane(point.x(), point.y(), x, y);
    m_Projection.PlaneToGeo(x, y, lon, lat);
}

void CWorldView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    if (m_Tracker) {
        const int hit = m_Tracker->HitTest(p);
        // A click outside the tracker places it; on it, the tracker is moved or sized.
        if (hit == kTrackerNothing)
            CommitTracker();
        else
            m_Tracker->BeginTrack(hit, p);
        return;
    }
    m_Banding = true;
    m_BandStart = m_BandEnd = p;
}

void CWorldView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_CursorInside = true;
    m_Cursor = p;
    if (m_Tracker) {
        if (m_Tracker->IsTracking()) {
            m_Tracker->TrackTo(p);
            update();
        }
        setCursor(m_Tracker->CursorFor(m_Tracker->IsTracking() ? kTrackerMiddle : m_Tracker->HitTest(p)));
        return;
    }
    unsetCursor();
    if (m_Banding) {
        m_BandEnd = p;
        update();
    }
}

void CWorldView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (m_Tracker) {
        if (m_Tracker->IsTracking()) {
            m_Tracker->TrackTo(event->position().toPoint());
            m_Tracker->EndTrack();
        }
        update();
        return;
    }
    if (!m_Banding) return;
    m_Banding = false;
    update();
    OnLeftButtonReleased(m_BandStart, event->position().toPoint());
}

void CWorldView::leaveEvent(QEvent* event) {
    m_CursorInside = false;
    QWidget::leaveEvent(event);
}

void CWorldView::keyPressEvent(QKeyEvent* event) {
    if (m_Tracker && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        CommitTracker();
        return;
    }
    if (m_Tracker && event->key() == Qt::Key_Escape) {
        DropTracker();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CWorldView::OnLeftButtonReleased(const QPoint& start, const QPoint& end) {
    const QRect band = QRect(start, end).normalized();
    const int threshold = WindowMetrics().dpiY / 20;
    if (std::abs(end.x() - start.x()) <= threshold && std::abs(end.y() - start.y()) <= threshold) {
        MeasureAt(start);
        return;
    }
    (void)band;
    ZoomToRect(start, end);
}

void CWorldView::MeasureAt(const QPoint& point) {
    double lon = 0, lat = 0;
    ClientToGeo(point, lon, lat);
    if (measuring) {
        int km = 0, b = 0;
        MeasureWorldDistance(lastClickLong, lastClickLat, lon, lat, km, b);
        distanceKm = km;
        bearing = static_cast<int16_t>(b);
    }
    measuring = true;
    lastClickLong = lon;
    lastClickLat = lat;
}

void CWorldView::ZoomToRect(const QPoint& start, const QPoint& end) {
    double full =
        std::abs(end.y() - start.y()) * 2.0 * m_Projection.m_HalfField / std::max(1, m_Projection.m_Height);
    full = full < 1.0 ? std::trunc(full * 1000.0) / 1000.0 : std::trunc(full * 100.0) / 100.0;
    // A band too flat to give a field does nothing.
    if (!(full > 0.0)) return;
    double lon = 0, lat = 0;
    ClientToGeo(QRect(start, end).normalized().center(), lon, lat);
    GoToView(lon, lat, full / 2.0, m_Program.ConfirmZoomPreference());
}

// ---- Files ----

void CWorldView::WriteMapFile(CBinaryWriter& file) const {
    file.WriteFixedString(m_Doc.GetTitle(), kTitleFieldSize);
    file.WriteI16(static_cast<int16_t>(PrintMono));
    file.WriteI16(static_cast<int16_t>(PrintTitle));
    for (int16_t margin : {PrintTopMargin, PrintBottomMargin, PrintLeftMargin, PrintRightMargin})
        file.WriteI16(margin);
    const size_t n = std::min<size_t>(printHeading.size(), 32767);
    file.WriteI16(static_cast<int16_t>(n));
    file.WriteRawString(std::string_view(printHeading).substr(0, n));
    m_Doc.WriteMapFile(file);
    m_Projection.WriteMapFile(file);
    m_GeographyView.WriteMapFile(file);
    m_GridView.WriteMapFile(file);
}

void CWorldView::ReadMapFile(CBinaryReader& file) {
    // The 80-byte title is cut at its first NUL; counts and lengths are checked against what remains.
    std::string title = file.ReadFixedString(kTitleFieldSize);
    // Titles hold at most 79 characters: a field without its terminator is cut there.
    if (title.size() >= kTitleFieldSize) title.resize(kTitleFieldSize - 1);
    const int16_t mono = file.ReadI16();
    const int16_t printTitle = file.ReadI16();
    int16_t margins[4] = {};
    for (int16_t& m : margins)
        m = file.ReadI16();
    const int16_t n = file.ReadI16();
    std::string heading;
    if (n >= 1) {
        file.Require(static_cast<size_t>(n));
        heading = file.ReadRawString(static_cast<size_t>(n));
    }
    m_Doc.ReadMapFile(file);
    CWorldProjection projection = m_Projection;
    projection.ReadMapFile(file);
    const int16_t places = file.ReadI16();
    CLatLongGridView grid = m_GridView;
    grid.ReadMapFile(file);
    // Everything read: the view takes it.
    if (!title.empty()) m_Doc.SetTitle(title);
    PrintMono = mono;
    PrintTitle = printTitle;
    PrintTopMargin = margins[0];
    PrintBottomMargin = margins[1];
    PrintLeftMargin = margins[2];
    PrintRightMargin = margins[3];
    printHeading = heading;
    m_Projection = projection;
    m_GeographyView.PlaceNames = places == 1;
    m_GridView = grid;
}

std::vector<uint8_t> CWorldView::MapFileBytes() const {
    CBinaryWriter file;
    file.WriteRawString(LoadResString(IDS_MAPFILE_MAGIC));
    file.WriteU8(0);
    file.WriteU16(kMapFileVersion);
    file.WriteI16(kMapTypeWorld);
    WriteMapFile(file);
    return file.Bytes();
}

bool CWorldView::SaveFile() {
    const std::string path = m_Doc.GetPathName();
    // Written beside the target and renamed over it only when complete.
    FileSaveError error;
    if (path.empty() || !SaveFileAtomically(path, MapFileBytes(), &error)) {
        // The program's own message, and the system's reason on a line of its own.
        ShowMessage(SaveFailureText(StrFormat(LoadResString(IDS_MAPFILE_CANNOT_CREATE).c_str(), path.c_str()),
                                    path, error),
                    MsgIcon::Error);
        return false;
    }
    m_Doc.MarksSaved();
    ReportUnconfirmedSave("world map", path, error);
    return true;
}

// ---- Pictures ----

void CWorldView::RenderImage(QImage& image, int colourMode) {
    image.fill(BackgroundColour(colourMode));
    DeviceMetrics dc = MetricsFromPaintDevice(image);
    dc.isPrinter = false;
    m_Projection.SetupBitmap(dc, image.width(), image.height());
    m_Doc.InvalidateView();
    m_Doc.Recompute(m_Projection);
    m_GeographyView.Reproject(m_Doc.m_Geography, m_Projection);
    m_GridView.Reproject(m_Doc.m_Grid, m_Projection);
    m_CurvesView.Reproject(m_Doc.m_Curves, m_Projection);
    m_AnnotationsView.Reproject(m_Doc.m_Annotations, dc, m_Projection);
    {
        QPainter painter(&image);
        DrawAll(painter, dc, colourMode, m_Program.ScreenColourTable(), m_Program.ScreenFontTable());
    }
    // The window's map again.
    m_Doc.InvalidateView();
    RecomputeAndRedraw(true);
}

bool CWorldView::SavePicture(int format, const std::string& path, int w, int h, int flags) {
    QImage image;
    if (w > 0 && h > 0 && int64_t(w) * h <= kMaxPicturePixels) image = QImage(w, h, QImage::Format_RGB32);
    if (image.isNull()) {
        ShowMessage(LoadResString(IDS_BITMAP_TOO_LARGE), MsgIcon::Warning);
        return false;
    }
    RenderImage(image, m_Program.ScreenColourMode());
    switch (SavePictureFile(image.constBits(), w, h, static_cast<int>(image.bytesPerLine()), format, path,
                            flags)) {
        case PictureSaveResult::Saved:
            return true;
        case PictureSaveResult::NoMemory:
            ShowMessage(LoadResString(IDS_BITMAP_TOO_LARGE), MsgIcon::Warning);
            return false;
        case PictureSaveResult::NotSaved:
            break;
    }
    ShowMessage(StrFormat(LoadResString(IDS_PICTURE_NOT_SAVED).c_str(), path.c_str()), MsgIcon::Error);
    return false;
}

// ---- Printing ----

bool CWorldView::PrintMap(QPrinter& printer) {
    const DeviceMetrics dc = MetricsFromPrinter(printer);
    const DeviceRect inside = PrintMarginRect(
        dc, PrintMargins{PrintTopMargin, PrintBottomMargin, PrintLeftMargin, PrintRightMargin});
    if (inside.Width() <= 0 || inside.Height() <= 0) {
        ShowMessage("The margins leave no room to print on the paper.", MsgIcon::Warning);
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        ReportPrintNotStarted(printer);
        return false;
    }
    PrintPage(painter, dc);
    return painter.end();
}

void CWorldView::PrintPage(QPainter& painter, const DeviceMetrics& m) {
    DeviceRect page = PrintMarginRect(
        m, PrintMargins{PrintTopMargin, PrintBottomMargin, PrintLeftMargin, PrintRightMargin});
    if (page.Width() <= 0 || page.Height() <= 0) return;
    const ColourTable& colours = m_Program.PrinterColourTable();
    const FontTable& fonts = m_Program.PrinterFontTable();
    painter.save();
    painter.setPen(FramePen());
    painter.setBrush(Qt::NoBrush);
    const QString heading = FromCp1252(printHeading);
    if (PrintTitle && !heading.isEmpty()) {
        // The heading centred below the page's top, framed across the page.
        const QFont font = FontFromLogFont(fonts[kFontPrintTitle], m.dpiY);
        const QFontMetrics metrics(font, painter.device());
        int widest = 0;
        for (const QString& line : heading.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const int top = page.top + m.dpiY / 10;
        const int left = (page.left + page.right) / 2 - widest / 2;
        constexpr int kFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
        const QRect measured = metrics.boundingRect(QRect(left, top, widest, 0), kFlags, heading);
        painter.setFont(font);
        painter.drawText(QRect(left, top, widest, measured.height()), kFlags, heading);
        const int bottom = page.top + measured.height() + m.dpiY / 5;
        painter.drawRect(QRect(QPoint(page.left, page.top), QPoint(page.right, bottom)));
        page.top = bottom;
    }
    painter.restore();
    if (page.Height() <= 0) return;

    {
        CWaitCursor wait;
        const DeviceRect client{0, 0, width(), height()};
        m_Projection.SetupDevice(m, client, page, PrintScale);
        m_Doc.InvalidateView();
        m_Doc.Recompute(m_Projection);
        m_GeographyView.Reproject(m_Doc.m_Geography, m_Projection);
        m_GridView.Reproject(m_Doc.m_Grid, m_Projection);
        m_CurvesView.Reproject(m_Doc.m_Curves, m_Projection);
        m_AnnotationsView.Reproject(m_Doc.m_Annotations, m, m_Projection);
    }
    painter.save();
    painter.setClipRect(QRect(QPoint(page.left, page.top), QPoint(page.right, page.bottom)));
    DrawAll(painter, m, PrintMono ? kColourModeMono : kColourModeNormal, colours, fonts);
    painter.restore();
    painter.save();
    painter.setPen(FramePen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(page.left, page.top), QPoint(page.right, page.bottom)));
    painter.restore();

    // The window's map again.
    m_Doc.InvalidateView();
    RecomputeAndRedraw(true);
}
