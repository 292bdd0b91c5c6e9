// The user's texts and lines on the world map (view part): the defaults of new annotations, the
// placing of a new one (its dialog, then a tracker the user moves and sizes, then the record),
// the annotations in pixels for a device, and their drawing.
//
// Sizes are physical: a text's font height, box and offsets are kept in 1/720 inch and its
// border in points, and are turned into pixels of the device it is drawn on (the screen, a
// picture or a printer), so that a map reopened at another resolution or printed keeps them.
//
// Profile section "WorldAnnotation": "TextDevPos", "TextAnchor", "TextBorder",
// "TextTransparent", "TextScreen", "TextPrinter", "TextBkScreen", "TextBkPrinter", "TextFont"
// (the thirteen numbers of the font record), "TextFace", "LineArrow", "LineThickness",
// "LineScreen", "LinePrinter".
#pragma once

#include "AnnotationTrackers.h"
#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontTables.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class CWorldAnnotations;
class CWorldProjection;
class QPainter;
class QWidget;

// One annotation in pixels of a device.
struct AnnotationScreenItem {
    int kind = 0;
    QRect box;          // a text's box
    QPoint start, end;  // a line's ends
    QString text;
    QFont font;      // pixel size for the device
    int border = 0;  // pixels
    bool transparent = true;
    ColourRef colour = 0, back = 0;  // for the device (screen or printer pair)
    int thickness = 0, arrows = 0;   // quarter points; 0, 1, 2
};

class CWorldAnnotationsView {
public:
    // The defaults of new annotations from the profile; box sizes from the screen's resolution.
    explicit CWorldAnnotationsView(const DeviceMetrics& screen);

    // The text dialog with the defaults, shown over the map's background; on OK its values become
    // the defaults and, for a text that is not empty, a tracker of textBoxWidth x textBoxHeight is
    // made in the middle of the window. Null when cancelled or empty.
    std::unique_ptr<CTextTracker> InsertText(QWidget* window, ColourRef background,
                                             const DeviceMetrics& screen);
    // The line dialog; on OK a line tracker of lineBoxWidth x lineBoxHeight around the window's
    // centre. Null when cancelled.
    std::unique_ptr<CLineTracker> InsertLine(QWidget* window, ColourRef background);
    // The tracker's box becomes the record (and an item on the screen at once).
    void CommitText(CWorldAnnotations& annotations, const CWorldProjection& projection,
                    const CTextTracker& tracker, const DeviceMetrics& screen);
    void CommitLine(CWorldAnnotations& annotations, const CWorldProjection& projection,
                    const CLineTracker& tracker, const DeviceMetrics& screen);

    void Reproject(const CWorldAnnotations& annotations, const DeviceMetrics& dc,
                   const CWorldProjection& projection);
    void Draw(QPainter& painter, const DeviceMetrics& dc, int colourMode) const;
    void SaveSettings() const;
    void RemoveAll() { items.clear(); }

    // ---- Defaults of new annotations ----
    int textBoxWidth = 0, textBoxHeight = 0;  // pixels
    ColourRef TextScreen = 0, TextPrinter = 0, TextBkScreen = 0x00FFFF, TextBkPrinter = 0xFFFFFF;
    LogFont TextFont;  // height in screen pixels
    int TextAnchor = 0, TextBorder = 6;
    bool TextDevPos = false, TextTransparent = true;
    int lineBoxWidth = 0, lineBoxHeight = 0;
    int LineThickness = 0, LineArrow = 0;
    ColourRef LineScreen = 0, LinePrinter = 0;

    std::vector<AnnotationScreenItem> items;
};
