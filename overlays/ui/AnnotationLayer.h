// The chart view's annotation layer: the user's settings for new marks (profile section
// "Annotation"), the screen shapes of the document's visible marks and their drawing, and the
// making and placing of the outline trackers that new marks are placed with.
//
// Profile "Annotation" (defaults in brackets): TextDevPos [0], TextAnchor [0], TextBorder [6,
// points], TextTransparent [1], TextScreen [0xFFFFFF], TextPrinter [0], TextBkScreen [0xFF0000],
// TextBkPrinter [0xFFFFFF], TextFont [empty: 13 integers of the font record, its height in device
// units] with TextFace, LineArrow [0], LineThickness [0], LineScreen [0xFFFFFF], LinePrinter [0],
// EyepieceThickness [0], EyepieceScreen [0xFFFFFF], EyepiecePrinter [0], BarlowPower [1000: the
// power x 1000], FinderThickness, FrameThickness [0], FinderScreen, FrameScreen [0xFFFFFF],
// FinderPrinter, FramePrinter [0] (the last six written by the instrument list dialogs).
#pragma once

#include "AnnotationShapes.h"
#include "AnnotationTrackers.h"
#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontTables.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAnnotationList;
class CBinaryReader;
class CMapProjection;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;
struct FinderRecord;
struct FrameRecord;

class CAnnotationLayer {
public:
    // Reads the profile; the box and line sizes start from the screen's resolution.
    CAnnotationLayer();
    void SaveSettings() const;

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The list places its marks on the chart's plane, then the shapes are built.
    int Compute(const ChartComputeContext& cx, CAnnotationList& list);
    void Reproject(const ChartComputeContext& cx, CAnnotationList& list);
    void Draw(const ChartPaintContext& pc) const;

    // ---- The marks on the chart ----
    // Empties the shapes and builds one for each visible mark of the list (after its Compute).
    int BuildScreenShapes(const DeviceMetrics& dc, CAnnotationList& list, const CMapProjection& projection);
    void Reproject(const DeviceMetrics& dc, CAnnotationList& list, const CMapProjection& projection) {
        BuildScreenShapes(dc, list, projection);
    }
    void ClearShapes() { m_Shapes.clear(); }
    void Draw(const CMapProjection& projection, QPainter& dc, int colourMode) const;
    const std::vector<AnnotationShape>& Shapes() const { return m_Shapes; }

    // ---- New marks ----
    // The text and line dialogs with the layer's settings (taken back on OK); a tracker centred on
    // `centre` when a mark is to be placed: a text that is not empty, any line. The dialogs show
    // the screen colour on the sky colour.
    std::unique_ptr<CAnnotationTracker> BeginText(QWidget* parent, const QPoint& centre, ColourRef skyColour,
                                                  int dpiY);
    std::unique_ptr<CAnnotationTracker> BeginLine(QWidget* parent, const QPoint& centre, ColourRef skyColour);
    // The eyepiece field, finder list and frame list dialogs with the layer's settings (taken back
    // on OK); a tracker for the chosen instrument centred on `centre`, or null after Cancel or
    // for an eyepiece field that cannot be computed. The eyepiece dialog takes the current
    // telescope and eyepiece names and gives back the ones chosen, whether OK or Cancel closed it.
    std::unique_ptr<CAnnotationTracker> BeginEyepiece(QWidget* parent, const CMapProjection& projection,
                                                      const QPoint& centre, ColourRef skyColour,
                                                      std::string& telescope, std::string& eyepiece);
    std::unique_ptr<CAnnotationTracker> BeginFinder(QWidget* parent, const CMapProjection& projection,
                                                    const QPoint& centre, ColourRef skyColour);
    std::unique_ptr<CAnnotationTracker> BeginFrame(QWidget* parent, const CMapProjection& projection,
                                                   const QPoint& centre, ColourRef skyColour);
    // Trackers for what the instrument dialogs chose: an eyepiece's true field (degrees; nothing
    // for a field of 0 or less), a finder, a camera frame (starting at lastFrameRotation).
    std::unique_ptr<CAnnotationTracker> MakeEyepieceTracker(const CMapProjection& projection,
                                                            const QPoint& centre, double trueFieldDeg) const;
    std::unique_ptr<CAnnotationTracker> MakeFinderTracker(const CMapProjection& projection,
                                                          const QPoint& centre,
                                                          const FinderRecord& finder) const;
    std::unique_ptr<CAnnotationTracker> MakeFrameTracker(const CMapProjection& projection,
                                                         const QPoint& centre,
                                                         const FrameRecord& frame) const;
    // A tracker placed where it stands: the mark of its kind is appended to the list and its shape
    // to the shapes. `client` is the chart window's client rectangle (for a text fixed on it).
    void Place(const CAnnotationTracker& tracker, CAnnotationList& list, const CMapProjection& projection,
               const DeviceMetrics& dc, const DeviceRect& client);
    void PlaceEyepiece(const CEyepieceTracker& tracker, CAnnotationList& list,
                       const CMapProjection& projection, const DeviceMetrics& dc);
    void PlaceFinder(const CFinderTracker& tracker, CAnnotationList& list, const CMapProjection& projection,
                     const DeviceMetrics& dc);
    void PlaceFrame(const CFrameTracker& tracker, CAnnotationList& list, const CMapProjection& projection,
                    const DeviceMetrics& dc);
    void PlaceText(const CTextTracker& tracker, CAnnotationList& list, const CMapProjection& projection,
                   const DeviceMetrics& dc, const DeviceRect& client);
    void PlaceLine(const CLineTracker& tracker, CAnnotationList& list, const CMapProjection& projection,
                   const DeviceMetrics& dc);
    // A pending tracker after the chart changed: circles and frames take the new field's pixel
    // sizes about the same centre; texts and lines keep their rectangle.
    static void ResizeCircleTracker(CEyepieceTracker& tracker, const CMapProjection& projection);
    static void ResizeFrameTracker(CFrameTracker& tracker, const CMapProjection& projection);
    static void ResizeTracker(CAnnotationTracker& tracker, const CMapProjection& projection);

    // Files of versions 3 and earlier end their view block with an obsolete annotation block: i16
    // count, then 26 bytes per mark (three f64 and an i16). Read past; throws CFileFormatError when
    // it is cut short.
    static void SkipLegacyAnnotationBlock(CBinaryReader& file, int version);

    // ---- Settings (names as the program uses them) ----
    double lastFrameRotation = 0;  // degrees, relative to the sky
    int32_t FrameThickness = 0, FrameScreen = 0xFFFFFF, FramePrinter = 0;
    int32_t textBoxWidth = 192, textBoxHeight = 96;  // device pixels
    int32_t TextScreen = 0xFFFFFF, TextPrinter = 0, TextBkScreen = 0xFF0000, TextBkPrinter = 0xFFFFFF;
    LogFont textFont;  // height in device units
    int32_t TextAnchor = 0, TextBorder = 6;
    uint8_t TextDevPos = 0, TextTransparent = 1;
    int32_t lineWidth = 192, lineHeight = 192;  // signed extents of the last line
    int32_t LineThickness = 0, LineArrow = 0, LineScreen = 0xFFFFFF, LinePrinter = 0;
    double BarlowPower = 1.0;
    int32_t EyepieceThickness = 0, EyepieceScreen = 0xFFFFFF, EyepiecePrinter = 0;
    int32_t FinderThickness = 0, FinderScreen = 0xFFFFFF, FinderPrinter = 0;

private:
    void AppendShape(const CAnnotationList& list, const CMapProjection& projection, const DeviceMetrics& dc);

    std::vector<AnnotationShape> m_Shapes;
};
