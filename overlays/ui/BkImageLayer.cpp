/*
 * Fetches sky images, keeps them as tiles and paints them on the chart. ShowImageFor gets an image
 * file from the plate plugin or the downloader and reads it into a new tile; RenderTiles turns the
 * usable tiles into grey bitmaps for the current projection, and Draw only copies those bitmaps. A
 * new tile or changed settings therefore need a Compute or Reproject before they show. m_CentreRA
 * and m_CentreDec carry the requested place from ShowImageFor to the fetching methods.
 */
#include "BkImageLayer.h"

#include "AstroHelpers.h"
#include "BkImageDisplayDlg.h"
#include "BkImageRender.h"
#include "ChartLayerContext.h"
#include "Format.h"
#include "MapProjection.h"
#include "MessageBox.h"
#include "Profile.h"
#include "TempFile.h"
#include "Utility.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include <dlfcn.h>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr const char* kSection = "BkImage";

std::string& PluginFolderSetting() {
    static std::string folder;
    return folder;
}

// The 128 greys of a tile: entry i is (2i, 2i, 2i).
const QList<QRgb>& GreyTable() {
    static const QList<QRgb> table = [] {
        QList<QRgb> t;
        for (int i = 0; i < 128; ++i)
            t.append(qRgb(2 * i, 2 * i, 2 * i));
        return t;
    }();
    return table;
}

bool FolderHas(const std::string& base, const char* name) {
    std::string path;
    std::error_code ec;
    return ResolvePathNoCase(base, name, path) && std::filesystem::is_directory(path, ec);
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
}

// Shows the wait cursor while the object lives, whichever way the scope is left. Qt stacks
// override cursors, so each set needs exactly one restore; a copy would restore twice, hence the
// deleted copying.
class CWaitCursorScope {
public:
    CWaitCursorScope() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CWaitCursorScope() {
        if (qApp) QApplication::restoreOverrideCursor();
    }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;
};

}  // namespace

CBkImageLayer::CBkImageLayer() {
    m_Display.ReverseVideo = GetProfileInt(kSection, "ReverseVideo", 0) != 0;
    m_Display.ReversePrint = GetProfileInt(kSection, "ReversePrint", 1) != 0;
    // The dialog's ranges; a profile value outside them is brought inside.
    m_Display.Black = std::clamp(GetProfileInt(kSection, "Black", 10), 0, 90);
    m_Display.White = std::clamp(GetProfileInt(kSection, "White", 0), 0, 30);
    m_Display.Brightness = std::clamp(GetProfileInt(kSection, "Brightness", 0), -20, 20);
    m_Display.Contrast = std::clamp(GetProfileInt(kSection, "Contrast", 0), -20, 20);

    // Only the plugin of the program's own plugin folder, by its absolute path.
    const std::string path = PluginFolder() + "/" + IMAGE_EXTRACT_PLUGIN;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        // RTLD_NOW makes a plugin with unresolved symbols fail here rather than in the middle of a
        // call. A plugin without the entry leaves m_Extract null, which IsImageAvailableAt and
        // ExtractImage check.
        m_Library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_Library)
            m_Extract = reinterpret_cast<ImageExtractFunction>(::dlsym(m_Library, IMAGE_EXTRACT_ENTRY));
    }
}

CBkImageLayer::~CBkImageLayer() {
    RemoveAll();
    // The pointer leads into the library, so it is cleared before the library is unloaded.
    m_Extract = nullptr;
    if (m_Library) ::dlclose(m_Library);
}

void CBkImageLayer::SetPluginFolder(const std::string& folder) {
    PluginFolderSetting() = folder;
}

std::string CBkImageLayer::PluginFolder() {
    // The folder given to SetPluginFolder wins, then the application's directory.
    // applicationDirPath needs an application object, so without one the link to the running
    // executable is read; if that fails the folder is empty.
    if (!PluginFolderSetting().empty()) return PluginFolderSetting();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

// Uses the keys the constructor reads. ApplyDisplay does not call it, so a change is lost with the
// layer unless the caller saves.
void CBkImageLayer::SaveSettings() const {
    WriteProfileInt(kSection, "ReverseVideo", m_Display.ReverseVideo);
    WriteProfileInt(kSection, "ReversePrint", m_Display.ReversePrint);
    WriteProfileInt(kSection, "Black", m_Display.Black);
    WriteProfileInt(kSection, "White", m_Display.White);
    WriteProfileInt(kSection, "Brightness", m_Display.Brightness);
    WriteProfileInt(kSection, "Contrast", m_Display.Contrast);
}

// A file's path is held by the tile's image, so temporary files are deleted before the tiles are
// dropped. Cached files stay on disk.
void CBkImageLayer::RemoveAll() {
    for (BkImageTile& tile : m_Tiles)
        if (tile.Temporary && tile.Image) RemoveFile(tile.Image->Path());
    m_Tiles.clear();
}

// ---- Rendering ----

void CBkImageLayer::RenderTiles(const DeviceMetrics& dc, CObserverDoc& observer, CSolarSystem* solarSystem,
                                const CMapProjection& projection) {
    const bool printReversed = dc.isPrinter && m_Display.ReversePrint;
    // Printing in reverse video makes the sky white (127) outside the images too.
    const bool reverse = printReversed || m_Display.ReverseVideo != 0;
    for (BkImageTile& tile : m_Tiles) {
        // Cleared first so that a tile skipped below has a null bitmap, which Draw passes over;
        // otherwise its picture would stay where the previous projection put it.
        tile.Bitmap = QImage();
        if (!tile.Shown || !tile.Image || tile.Image->GreyImage().empty()) continue;
        const CFitsImage& image = *tile.Image;
        // The image moves with the apparent place of its centre (aberration, precession, nutation
        // on J2000 axes), as the chart's stars do.
        double ra = image.CentreRA(), dec = image.CentreDec();
        if (!std::isfinite(ra) || !std::isfinite(dec)) continue;
        // An image on the far side of the sky would be projected inside out.
        if (AngularDistance(ra, dec, projection.m_RA2000, projection.m_Dec2000) > kPi / 2) continue;
        ApparentPlaceJ2000(observer, solarSystem, ra, dec, 1);
        double dRA = ra - image.CentreRA();
        const double dDec = dec - image.CentreDec();
        // The centre can be moved across 0h: from 6.282 to 0.001 gives -6.281, which the wrap
        // turns into about 0.002. The same small shift is then added to all four corners, so the
        // image moves as a whole.
        if (dRA > kPi) dRA -= 2 * kPi;
        if (dRA < -kPi) dRA += 2 * kPi;

        ChartPoint corners[4];
        bool finite = true;
        for (int i = 0; i < 4; ++i) {
            double cRA = 0, cDec = 0;
            image.Corner(i, cRA, cDec);
            double x = 0, y = 0;
            projection.SkyToPlane(cRA + dRA, cDec + dDec, x, y);
            if (!std::isfinite(x) || !std::isfinite(y)) finite = false;
            int px = 0, py = 0;
            projection.PlaneToScreen(x, y, px, py);
            corners[i] = {double(px), double(py)};
        }
        DeviceRect rect;
        if (!finite || !TileRectangle(corners, projection.m_Rect, rect)) continue;
        QImage bitmap(rect.Width(), rect.Height(), QImage::Format_Indexed8);
        if (bitmap.isNull()) continue;
        bitmap.setColorTable(GreyTable());
        // The line length is passed along because QImage pads each line to a multiple of four
        // bytes: a tile 101 pixels wide has lines of 104 bytes.
        RenderTile(image.GreyImage().data(), image.Width(), image.Height(), corners, rect, reverse,
                   printReversed, bitmap.bits(), int(bitmap.bytesPerLine()));
        tile.Rect = rect;
        tile.Bitmap = std::move(bitmap);
    }
}

void CBkImageLayer::Draw(QPainter& dc) const {
    for (const BkImageTile& tile : m_Tiles)
        if (tile.Shown && !tile.Bitmap.isNull())
            dc.drawImage(QPoint(tile.Rect.left, tile.Rect.top), tile.Bitmap);
}

// ---- Display ----

int CBkImageLayer::ConfigureDisplay(QWidget* parent) {
    // The dialog works on a copy, so Cancel leaves m_Display as it was. The result is 1 only when
    // the images have to be rendered again.
    CConfigureBkImageDlg dialog(parent);
    dialog.Display = m_Display;
    dialog.UpdateData(false);
    if (dialog.exec() != QDialog::Accepted) return 0;
    dialog.UpdateData(true);
    return ApplyDisplay(dialog.Display);
}

int CBkImageLayer::ApplyDisplay(const BkImageDisplay& display) {
    // This refers to m_Display itself, so the comparison has to come before the assignment.
    const BkImageDisplay& old = m_Display;
    const bool changed = display.Black != old.Black || display.White != old.White ||
                         display.Brightness != old.Brightness || display.Contrast != old.Contrast ||
                         display.ReverseVideo != old.ReverseVideo;
    // Stored even when no compared value differs: ReversePrint is not compared, as it matters only
    // to a render for a printer, which reads it then. Changing it alone returns 0.
    m_Display = display;
    if (!changed) return 0;
    CWaitCursorScope wait;
    for (BkImageTile& tile : m_Tiles)
        if (tile.Shown && tile.Image)
            tile.Image->Remap(m_Display.Black, m_Display.White, m_Display.Brightness, m_Display.Contrast);
    return 1;
}

// ---- Images ----

bool CBkImageLayer::IsImageAvailableAt(int x, int y, const CMapProjection& projection,
                                       const BkImageSources& sources) const {
    switch (sources.DataSource) {
        case 0: {
            if (!m_Extract) return false;
            if (sources.RealSkyVolume == 2) return true;
            // Volumes 0 and 1 each cover part of the sky, so the point is taken back to a
            // declination: volume 0 reaches down to -15 degrees, volume 1 up to +3. Volume 2 has
            // no limit and was answered above.
            double px = 0, py = 0, ra = 0, dec = 0;
            projection.ScreenToPlane(x, y, px, py);
            projection.PlaneToSky(px, py, ra, dec);
            if (sources.RealSkyVolume == 0) return dec >= -15 * kDegToRad;
            if (sources.RealSkyVolume == 1) return dec <= 3 * kDegToRad;
            return false;
        }
        case 1:
            return m_Extract != nullptr;
        case 2:
            return true;
        default:
            return false;
    }
}

int CBkImageLayer::SurveyPart(const BkImageSources& sources, double dec) {
    if (sources.DataSource == 1) return 3;
    switch (sources.RealSkyVolume) {
        case 0:
            return 1;
        case 1:
            return 2;
        default:
            // The limits are those of IsImageAvailableAt. Between them both parts cover the place
            // and RealSkyOverlap decides: -5 degrees gives 2 when it is set and 1 when it is not.
            if (dec > 3 * kDegToRad) return 1;
            if (dec < -15 * kDegToRad) return 2;
            return sources.RealSkyOverlap ? 2 : 1;
    }
}

int CBkImageLayer::CompressionFactor(int subsample) {
    // The setting is an index into this table, not a factor: 4 gives 10. Values out of range take
    // the nearest end, so -1 gives 1 and 20 gives 500.
    static constexpr std::array<int, 12> kFactors = {1, 2, 4, 5, 10, 20, 25, 50, 100, 125, 250, 500};
    return kFactors[std::clamp(subsample, 0, int(kFactors.size()) - 1)];
}

bool CBkImageLayer::ChooseOutput(const BkImageSources& sources, const std::string& key, std::string& path,
                                 bool& temporary) {
    // Caching needs a key to name the file by; without one, or with caching off, the image goes to
    // a temporary file. An empty path means failure.
    if (sources.CacheImages && !key.empty()) {
        GetBGPath(key.c_str(), path);
        temporary = false;
    } else {
        path = MakeTempFile("IMG", ".fit");
        temporary = true;
    }
    return !path.empty();
}

// Repeats until the folder is there or the user cancels, asking for the path anew each round.
// Having no path at all ends it at once.
void CBkImageLayer::AskForProgramCD() {
    for (;;) {
        const char* cd = GetCDPath();
        if (!cd || FolderHas(cd, "star")) return;
        if (ShowMessage(
                StrFormat("Please make the second data folder\n\"%s\"\navailable (mount its disc or share).",
                          cd),
                MsgIcon::Warning, MsgButtons::OkCancel) == MsgAnswer::Cancel)
            return;
    }
}

bool CBkImageLayer::ExtractImage(const BkImageSources& sources, const std::string& key, std::string& path,
                                 bool& temporary) {
    if (!m_Extract) {
        ShowMessage(
            "Background images cannot be cut from plate files:\nthe image extraction plugin is not "
            "installed.",
            MsgIcon::Warning);
        return false;
    }
    std::string plates;
    if (sources.ShareCD) {
        if (const char* cd = GetCDPath()) {
            plates = cd;
        } else {
            plates = GetProfileString("Preferences", "CDPath");
            // An empty setting becomes a lone backslash here and is caught by the check below.
            if (plates.empty() || (plates.back() != '\\' && plates.back() != '/')) plates += '\\';
        }
    } else {
        plates = sources.RealSkyCD;
    }
    // An empty folder setting is kept as a lone backslash, which would send the plugin through
    // the whole file system.
    if (plates.find_first_not_of("\\") == std::string::npos) {
        ShowMessage(
            "No plate folder is set. Choose the folder of the plate files\nunder File > Preferences > "
            "Background Images.",
            MsgIcon::Warning);
        return false;
    }
    if (!ChooseOutput(sources, key, path, temporary)) return false;
    std::string userFolder;
    GetDataFileName("RealSky", userFolder);
    userFolder += '/';
    ImageExtractParams params{};
    // The parameters only borrow these strings, so userFolder, plates and path must stay alive and
    // unchanged until the plugin returns.
    params.UserFolder = userFolder.c_str();
    params.PlateFolder = plates.c_str();
    params.OutputPath = path.c_str();
    params.SurveyPart = SurveyPart(sources, m_CentreDec);
    params.Reserved = 1;
    params.Compression = CompressionFactor(sources.Subsample);
    params.RA = m_CentreRA;
    params.Dec = m_CentreDec;
    params.WidthArcmin = sources.ImageWidth;
    params.HeightArcmin = sources.ImageHeight;
    params.MainWindow = sources.MainWindow;
    const int result = m_Extract(&params);
    if (result != IMAGE_EXTRACT_DONE) ReportExtractFailure(result, ToNativePath(plates), ToNativePath(path));
    // Runs whether or not the cut succeeded: with ShareCD the plates can come from the program's
    // own data path, where its star folder has to be found again afterwards.
    if (sources.ShareCD) AskForProgramCD();
    return result == IMAGE_EXTRACT_DONE;
}

void CBkImageLayer::ReportExtractFailure(int result, const std::string& plates, const std::string& output) {
    switch (result) {
        case IMAGE_EXTRACT_NO_PLATE:
            ShowMessage(
                StrFormat("No plate in the plate folder\n\"%s\"\ncovers this object.", plates.c_str()),
                MsgIcon::Information);
            break;
        case IMAGE_EXTRACT_READ_FAILED:
            ShowMessage(
                StrFormat("A plate file in the plate folder\n\"%s\"\ncould not be read.", plates.c_str()),
                MsgIcon::Warning);
            break;
        case IMAGE_EXTRACT_NO_FOLDER:
            ShowMessage(
                StrFormat("The plate folder\n\"%s\"\ndoes not exist or cannot be read.", plates.c_str()),
                MsgIcon::Warning);
            break;
        case IMAGE_EXTRACT_WRITE_FAILED:
            ShowMessage(StrFormat("The background image could not be written to\n\"%s\"", output.c_str()),
                        MsgIcon::Error);
            break;
        default:
            ShowMessage(
                StrFormat("The image extraction plugin could not cut the background image (error %d).",
                          result),
                MsgIcon::Warning);
            break;
    }
}

bool CBkImageLayer::DownloadImage(const BkImageSources& sources, const std::string& name,
                                  const std::string& key, std::string& path, bool& temporary) {
    // The downloader is tested first, so no temporary file is made when nothing could fill it.
    if (!sources.Download || !ChooseOutput(sources, key, path, temporary)) return false;
    return sources.Download(name, m_CentreRA, m_CentreDec, path);
}

bool CBkImageLayer::FetchImage(const BkImageSources& sources, const std::string& name, const std::string& key,
                               std::string& path, bool& temporary) {
    // Reset first, so that a fetch failing before an output is chosen leaves temporary false and
    // the clean-up below deletes nothing.
    path.clear();
    temporary = false;
    bool ok = false;
    if (sources.DataSource == 0 || sources.DataSource == 1)
        ok = ExtractImage(sources, key, path, temporary);
    else if (sources.DataSource == 2)
        ok = DownloadImage(sources, name, key, path, temporary);
    // A failed fetch keeps no file of its own.
    if (!ok && temporary) RemoveFile(path);
    return ok;
}

// On failure the file stays and the caller has to remove it, as ShowImageFor does. On success the
// tile owns the image, and its Temporary flag leaves deleting the file to RemoveAll.
bool CBkImageLayer::AddImage(const std::string& path, bool temporary) {
    auto image = std::make_unique<CFitsImage>();
    if (!image->Open(path)) return false;
    const bool ok = image->ReadHeader() && image->MapPixels(m_Display.Black, m_Display.White,
                                                            m_Display.Brightness, m_Display.Contrast);
    image->Close();
    if (!ok) return false;
    BkImageTile tile;
    tile.Image = std::move(image);
    tile.Temporary = temporary;
    tile.Shown = true;
    m_Tiles.push_back(std::move(tile));
    return true;
}

bool CBkImageLayer::ShowImageFor(const BkImageSources& sources, const std::string& name, double ra,
                                 double dec, const std::string& key) {
    // Set before the fetch, because ExtractImage and DownloadImage read the centre from these
    // members. Both are in radians.
    m_CentreRA = ra;
    m_CentreDec = dec;
    std::string path;
    bool temporary = false;
    if (!FetchImage(sources, name, key, path, temporary)) return false;
    // When opening, reading the header or mapping the pixels fails, the file is deleted even if it
    // is a cached one.
    if (AddImage(path, temporary)) return true;
    // What was fetched cannot be shown (the reader has said why): it is not kept.
    RemoveFile(path);
    return false;
}

// ---- The chart's passes ----

int CBkImageLayer::Compute(const ChartComputeContext& cx) {
    RenderTiles(cx.Device, cx.Observer, cx.SolarSystem, cx.Projection);
    return 1;
}

// The same full render as Compute: each tile's rectangle and bitmap depend on the projection, so
// neither can be kept.
void CBkImageLayer::Reproject(const ChartComputeContext& cx) {
    RenderTiles(cx.Device, cx.Observer, cx.SolarSystem, cx.Projection);
}

// Copies the bitmaps of the last render and projects nothing, so Compute or Reproject must have
// run for this device first.
void CBkImageLayer::Draw(const ChartPaintContext& pc) const {
    Draw(pc.Painter);
}
