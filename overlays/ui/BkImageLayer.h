// The chart's background sky images: photographic plate extracts (FITS, CFitsImage) laid behind
// the chart so that their stars lie under the chart's stars. Each image is a tile: its grey image
// is warped onto the chart through the plate solution's corners (BkImageRender.h) into an 8-bit
// bitmap of 128 greys, re-rendered after every compute and reprojection so that it follows zoom,
// scroll, rotation and time; Draw copies the bitmaps. The layer is drawn right after the ground.
//
// Images come from a stored copy (the background-image folder, by the object's file key), from
// the extraction plugin get_dss (ImageExtract.h; opened by its absolute path in the program's
// plugin folder when the layer is made, closed when it goes), or from a sky-survey server through
// the program's download. When the plugin is missing, no plate folder is set, or the plugin cuts
// no image, a message says why (from the plugin's result). Where a fetched image is kept: with
// CacheImages and a key, in the background-image folder under the key (kept for the next time);
// otherwise in a new temporary "IMG" file, deleted with its tile.
//
// Display settings, profile section "BkImage": ReverseVideo (0), ReversePrint (1), Black (10,
// percent of the darkest pixels shown black, 0..90), White (0, percent of the brightest shown
// white, 0..30), Brightness (0, -20..20), Contrast (0, -20..20).
#pragma once

#include "DeviceMetrics.h"
#include "FitsImage.h"
#include "ImageExtract.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;

struct BkImageTile {
    std::unique_ptr<CFitsImage> Image;
    DeviceRect Rect;         // the chart pixels the bitmap covers
    QImage Bitmap;           // 8-bit, 128 greys; null when the tile shows nothing
    bool Temporary = false;  // the FITS file is deleted with the tile
    bool Shown = false;
};

// Where images come from: the application's background-image settings (section "BkImage") and
// its download of a background image.
struct BkImageSources {
    int DataSource = 2;  // 0 the northern/southern survey CDs, 1 the DSS CDs, 2 download
    bool CacheImages = true;
    bool ShareCD = true;                    // the plates are on the program's own CD
    std::string RealSkyCD = "d:\\";         // the plates' drive or folder otherwise
    int RealSkyVolume = 0;                  // 0 northern part, 1 southern, 2 both
    int RealSkyOverlap = 0;                 // in the overlap zone: 0 northern, 1 southern
    int ImageWidth = 20, ImageHeight = 20;  // arcminutes
    int Subsample = 0;                      // index of the compression factor
    QWidget* MainWindow = nullptr;
    // Downloads a background image of the named object for (ra, dec), J2000 radians, into path.
    std::function<bool(const std::string& name, double ra, double dec, const std::string& path)> Download;
};

// The display settings of the layer.
struct BkImageDisplay {
    int ReverseVideo = 0, ReversePrint = 1;
    int Black = 10, White = 0, Brightness = 0, Contrast = 0;
};

class CBkImageLayer {
public:
    CBkImageLayer();
    ~CBkImageLayer();
    CBkImageLayer(const CBkImageLayer&) = delete;
    CBkImageLayer& operator=(const CBkImageLayer&) = delete;

    // The folder the plugin is opened from: the program's folder unless set (tests).
    static void SetPluginFolder(const std::string& folder);
    static std::string PluginFolder();
    // Replaces the plugin's entry (null: extraction off).
    void SetExtractor(ImageExtractFunction extract) { m_Extract = extract; }
    bool HasExtractor() const { return m_Extract != nullptr; }

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // Compute and Reproject both render the shown tiles for the chart (RenderTiles); 1.
    int Compute(const ChartComputeContext& cx);
    void Reproject(const ChartComputeContext& cx);
    void Draw(const ChartPaintContext& pc) const;

    // ---- The chart's sequences ----
    // Renders every shown tile for the projection on a device (the printer's reverse setting when
    // it is one).
    void RenderTiles(const DeviceMetrics& dc, CObserverDoc& observer, CSolarSystem* solarSystem,
                     const CMapProjection& projection);
    void Draw(QPainter& dc) const;
    void SaveSettings() const;
    // Deletes every tile, and the file of every temporary one.
    void RemoveAll();

    // ---- Display ----
    // The display dialog; nonzero when the tiles were mapped again and the chart must be rendered
    // and redrawn (black, white, brightness, contrast or reverse video changed).
    int ConfigureDisplay(QWidget* parent = nullptr);
    // Takes new display settings; nonzero, after mapping every shown tile again, when the mapping
    // or reverse video changed.
    int ApplyDisplay(const BkImageDisplay& display);
    BkImageDisplay Display() const { return m_Display; }

    // ---- Images ----
    // Whether the object menu may offer a background image at a chart pixel.
    bool IsImageAvailableAt(int x, int y, const CMapProjection& projection,
                            const BkImageSources& sources) const;
    // Stores the centre (J2000, radians), fetches an image and adds it; true when a tile was added.
    bool ShowImageFor(const BkImageSources& sources, const std::string& name, double ra, double dec,
                      const std::string& key);
    // By the data source: extracted from plates or downloaded. The path and whether it is temporary.
    bool FetchImage(const BkImageSources& sources, const std::string& name, const std::string& key,
                    std::string& path, bool& temporary);
    // Reads a FITS image and adds it as a shown tile without bitmap; false (the reader has said
    // why) when it cannot be read.
    bool AddImage(const std::string& path, bool temporary);

    const std::vector<BkImageTile>& Tiles() const { return m_Tiles; }
    double CentreRA() const { return m_CentreRA; }
    double CentreDec() const { return m_CentreDec; }

    // The survey part the plugin is asked for at a declination (radians), and the compression
    // factor of a Subsample index.
    static int SurveyPart(const BkImageSources& sources, double dec);
    static int CompressionFactor(int subsample);

private:
    bool ExtractImage(const BkImageSources& sources, const std::string& key, std::string& path,
                      bool& temporary);
    bool DownloadImage(const BkImageSources& sources, const std::string& name, const std::string& key,
                       std::string& path, bool& temporary);
    static bool ChooseOutput(const BkImageSources& sources, const std::string& key, std::string& path,
                             bool& temporary);
    static void AskForProgramCD();
    // Tells the user why the plugin cut no image (its result), in words of the plate folder and
    // the file it was to write.
    static void ReportExtractFailure(int result, const std::string& plates, const std::string& output);

    std::vector<BkImageTile> m_Tiles;
    double m_CentreRA = 0, m_CentreDec = 0;
    BkImageDisplay m_Display;
    void* m_Library = nullptr;
    ImageExtractFunction m_Extract = nullptr;
};
