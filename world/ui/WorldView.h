// A world map's view: the window the map of the Earth is painted in. It owns the projection and
// the view part of every layer, and runs the map's pipeline:
//   RecomputeAndRedraw  the projection set up for the window, the document's Recompute, Reproject;
//   Reproject           every layer's pixels from its plane data;
//   DrawAll             every layer in z-order: the one paint function of the map, used by the
//                       window, printing, pictures and tests alike.
// The window paints a cached picture of the map, drawn again only after something changed; the
// rubber band and an annotation's tracker are painted over it, never into it.
//
// It also moves the view (scrolling, zooming, levels, the view history, the rubber band and the
// view-map dialog), measures distances between clicks, places annotations, shows the cursor's
// place, prints, makes pictures, saves the world-map file and the map's defaults, and opens the
// eclipse's local circumstances at a clicked place.
//
// The view block of the world-map file (before the document's):
//    0  80  window title, NUL-terminated; empty keeps the window's title
//   80   2  i16 PrintMono    82 2  i16 PrintTitle
//   84   8  i16 top, bottom, left and right margins, thousandths of an inch
//   92   2  i16 n, then n bytes of the print heading (absent when n < 1)
// then the document block, the projection block (24 bytes), the geography's display block
// (i16 place names) and the grid's (i16 Visible, LevelLow, LevelHigh).
//
// Profile section "WorldView": "PrintTitle", "PrintMono", "PrintTopMargin", "PrintBottomMargin",
// "PrintLeftMargin", "PrintRightMargin", "PrintScale".
#pragma once

#include "AnnotationTrackers.h"
#include "ColourTables.h"
#include "CommandTarget.h"
#include "DeviceMetrics.h"
#include "EclipseCurvesView.h"
#include "FontTables.h"
#include "LatLongGridView.h"
#include "ViewHistory.h"
#include "WorldAnnotationsView.h"
#include "WorldGeographyView.h"
#include "WorldProjection.h"

#include <QBasicTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CProgramHost;
class CWorldDoc;
class QPrinter;

class CWorldView : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    static constexpr int kResizeTimer = 12;
    static constexpr int kResizeDelayMs = 100;
    static constexpr size_t kTitleFieldSize = 80;
    // Zooming in stops here (degrees of half field).
    static constexpr double kMinHalfField = 0.0005;

    CWorldView(CProgramHost& program, CWorldDoc& doc, QWidget* parent = nullptr);
    ~CWorldView() override;

    // The first update: the program's open world-map file read (or, for an eclipse, Delta T, the
    // elements, the centre where the shadow's axis meets the Earth and the title), then the level
    // and the first computation. False when the file could not be read: the message has been shown
    // and the window is to be closed.
    bool OnInitialUpdate();

    // ---- The pipeline ----
    // The level (0..9); with takeField the level's field becomes the half field; the layers'
    // switches follow; everything is stale; with recompute the map is computed and repainted.
    void SetLevel(int level, bool takeField, bool recompute);
    void RecomputeAndRedraw(bool invalidate);
    void Reproject(bool invalidate);
    // Every layer in z-order: geography (lines, then place names), grid, eclipse curves,
    // annotations.
    void DrawAll(QPainter& painter, const DeviceMetrics& dc, int colourMode, const ColourTable& colours,
                 const FontTable& fonts) const;
    // The map's background in a colour mode (entry 45, white, black).
    QColor BackgroundColour(int colourMode) const;

    // ---- Moving the view ----
    void PushHistory();
    // Scrolls by a third of the half field (command 33033 left, 33034 right, 33035 up, 33036 down).
    void Scroll(int command);
    void ZoomIn();
    void ZoomOut();
    void LastView();
    void GoToLevel(int level);
    // The client point becomes the centre (with a history entry).
    void CentreOnClientPoint(const QPoint& point);
    // The view-map routine: the centre (radians, west positive) and half field (degrees), through
    // the view-map dialog first when showDialog.
    void GoToView(double lon, double lat, double halfField, bool showDialog);
    // What the left button does when released: a band of more than a twentieth of an inch zooms to
    // it, anything smaller is a click of the distance measurement.
    void OnLeftButtonReleased(const QPoint& start, const QPoint& end);
    void MeasureAt(const QPoint& point);
    void ZoomToRect(const QPoint& start, const QPoint& end);
    // The place under a client point.
    void ClientToGeo(const QPoint& point, double& lon, double& lat) const;
    // Local circumstances at a client point: the place dialog, then the eclipse seen from there.
    void LocalCircumstancesAt(const QPoint& point);
    // The commands of the context menu, in its order: centre here (10036) and local
    // circumstances here (10051), both at the point the menu was opened.
    static std::vector<int> ContextMenuCommands();

    // ---- Annotations ----
    void InsertText();
    void InsertLine();
    void CommitTracker();
    void DropTracker();
    void CleanMap();
    CAnnotationTracker* Tracker() const { return m_Tracker.get(); }

    // ---- Files ----
    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when a block is cut short or damaged.
    void ReadMapFile(CBinaryReader& file);
    // The whole file (header and blocks) to the document's path name: written beside it and renamed
    // over it; false, reported (string 1034), when that failed; the old file is then kept.
    bool SaveFile();
    // The whole file as SaveFile writes it.
    std::vector<uint8_t> MapFileBytes() const;
    void OnFileSave();
    // True when the file was written under the name chosen.
    bool OnFileSaveAs();
    // Save, or Save As for a map without a file (the question before a map with unsaved marks
    // closes): true when the file was written.
    bool SaveChanges();
    void OnSaveDefaults();
    void SaveDefaults();

    // ---- Pictures and printing ----
    // Renders the map into the image, computed for its size, in the colour mode; the window's map
    // is computed again afterwards.
    void RenderImage(QImage& image, int colourMode);
    // The map at width x height saved in the picture library's format; false, reported, when the
    // picture could not be made or written.
    bool SavePicture(int format, const std::string& path, int width, int height, int flags = 0);
    // One page: the heading (when PrintTitle and there is one), then the map computed for the page
    // and framed; the window's map afterwards.
    void PrintPage(QPainter& painter, const DeviceMetrics& printer);
    bool PrintMap(QPrinter& printer);
    // The window's client area as a picture (the copy command).
    QImage ClientPicture();

    // The metrics of the window (a screen).
    DeviceMetrics WindowMetrics() const;
    CWorldDoc& GetDocument() const { return m_Doc; }
    CProgramHost& Program() const { return m_Program; }
    int InitialViewMode() const { return m_InitialMode; }
    bool IsReady() const { return ready; }
    // Whether the window shows the map drawn for its present size.
    bool IsPictureCurrent() const {
        return ready && m_ImageValid && m_Image.size() == size() && lastClient == rect();
    }
    std::string StatusPlaceText() const;

    // ---- Members (names as the map uses them) ----
    CWorldProjection m_Projection;
    CWorldGeographyView m_GeographyView;
    CLatLongGridView m_GridView;
    CEclipseCurvesView m_CurvesView;
    CViewHistory m_History;
    CWorldAnnotationsView m_AnnotationsView;
    QRect lastClient;
    bool ready = true;
    bool menuOpen = false;
    QPoint menuPoint;
    int level = 0;
    bool measuring = false;
    double lastClickLong = 0, lastClickLat = 0;
    int distanceKm = -1;
    int16_t bearing = 0;
    int16_t PrintTopMargin = 500, PrintBottomMargin = 500, PrintLeftMargin = 500, PrintRightMargin = 500;
    int16_t PrintScale = 0;
    int PrintMono = 1, PrintTitle = 1;
    std::string printHeading;  // Windows-1252, lines separated by "\n"

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void RegisterCommands();
    void KeyText(CCmdUI& ui) const;
    void DrawPicture();
    void ReadSettings();
    void OnViewMap();
    void OnMapSettings();
    void OnGridSettings();

    CProgramHost& m_Program;
    CWorldDoc& m_Doc;
    int m_InitialMode = 0;
    std::unique_ptr<CAnnotationTracker> m_Tracker;
    QImage m_Image;
    bool m_ImageValid = false;
    QBasicTimer m_ResizeTimer;
    // The left button: the rubber band, or a drag of the tracker.
    bool m_Banding = false;
    QPoint m_BandStart, m_BandEnd;
    // The cursor over the view, for the status bar.
    bool m_CursorInside = false;
    QPoint m_Cursor;
};
