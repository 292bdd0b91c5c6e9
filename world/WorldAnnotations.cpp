/*
 * Keeps the user's texts and lines as records in one list and, index for index beside it, their
 * plane places and visibility. The two Add methods push to both lists at once, so a new record has
 * a usable place from the caller's figures before Compute next runs. Compute then derives the
 * places from a projection and keeps the result until m_Computed is cleared, as reading a map file
 * does. The file holds the records alone.
 */
#include "WorldAnnotations.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "WorldProjection.h"

namespace {
// The block's record layout is the one map settings files hold from version 6 on.
constexpr int kRecordVersion = 11;
// Lowest cosine of the angular distance from the map's centre that still passes as the near side:
// acos(-0.09) is about 95.2 degrees, so a place up to some 5 degrees past the hemisphere's edge is
// accepted.
constexpr double kFarSide = -0.09;
}  // namespace

void CWorldAnnotations::AddText(double x, double y, double longitude, double latitude,
                                const std::string& text, const LogFont& font, int anchor, int fontHeight,
                                int boxWidth, int boxHeight, bool onWindow, bool transparent, int border,
                                int32_t screenColour, int32_t printerColour, int32_t screenBack,
                                int32_t printerBack) {
    MapAnnotation a;
    a.Kind = kWorldText;
    WorldAnnotationPlace place;
    // For a pinned text x and y are offsets and go into the record, while the place keeps its
    // zeros; otherwise they are the plane position and go into the place, which is not stored.
    if (onWindow) {
        a.Sizes[kWorldOffsetX] = x;
        a.Sizes[kWorldOffsetY] = y;
        place.visible = true;
    } else {
        place.x = x;
        place.y = y;
        place.visible = true;
        a.RA = longitude;
        a.Dec = latitude;
    }
    a.Styles[kWorldAnchor] = anchor;
    a.Styles[kWorldFontHeight] = fontHeight;
    a.Styles[kWorldBoxWidth] = boxWidth;
    a.Styles[kWorldBoxHeight] = boxHeight;
    a.Styles[kWorldBorder] = border;
    a.Flags[kWorldOnWindow] = onWindow ? 1 : 0;
    a.Flags[kWorldTransparent] = transparent ? 1 : 0;
    a.Colours[kWorldScreenColour] = screenColour;
    a.Colours[kWorldPrinterColour] = printerColour;
    a.Colours[kWorldScreenBack] = screenBack;
    a.Colours[kWorldPrinterBack] = printerBack;
    a.Font = font;
    a.Text = text;
    m_List.Annotations.push_back(std::move(a));
    m_Places.push_back(place);
}

void CWorldAnnotations::AddLine(double x, double y, double longitude, double latitude, double endX,
                                double endY, double endLongitude, double endLatitude, int thickness,
                                int arrows, int32_t screenColour, int32_t printerColour) {
    MapAnnotation a;
    a.Kind = kWorldLine;
    a.RA = longitude;
    a.Dec = latitude;
    a.Sizes[kWorldOffsetX] = endX;
    a.Sizes[kWorldOffsetY] = endY;
    a.Sizes[kWorldEndLongitude] = endLongitude;
    a.Sizes[kWorldEndLatitude] = endLatitude;
    a.Styles[kWorldAnchor] = thickness;
    a.Styles[kWorldFontHeight] = arrows;
    a.Colours[kWorldScreenColour] = screenColour;
    a.Colours[kWorldPrinterColour] = printerColour;
    m_List.Annotations.push_back(std::move(a));
    // Visible without a test; the next Compute that runs decides it from the two ends.
    m_Places.push_back({x, y, true});
}

void CWorldAnnotations::Compute(const CWorldProjection& projection) {
    if (m_Computed) return;
    const WorldGeoWindow window = projection.GeoWindow();
    const WorldPlaneContext context = projection.PlaneContext();
    // The projection runs before the tests, so a place that fails them still gets its x and y, and
    // a line with one end out of view can be drawn towards it.
    auto place = [&](double lon, double lat, double& x, double& y) {
        const double cosc = context.Project(lon, lat, x, y);
        return window.Contains(lon, lat) && context.Inside(x, y) && cosc >= kFarSide;
    };
    m_Places.resize(m_List.Annotations.size());
    for (size_t i = 0; i < m_List.Annotations.size(); ++i) {
        MapAnnotation& a = m_List.Annotations[i];
        WorldAnnotationPlace& p = m_Places[i];
        // Sizes holds this text's offsets from the window, which no projection changes.
        if (a.Kind == kWorldText && a.Flags[kWorldOnWindow]) {
            p.visible = true;
            continue;
        }
        p.visible = place(a.RA, a.Dec, p.x, p.y);
        if (a.Kind == kWorldLine) {
            // Both ends are projected before the results are joined. Written inside the || below,
            // the call would be skipped whenever the start shows, and Sizes would keep the end's
            // position from an earlier view.
            const bool end = place(a.Sizes[kWorldEndLongitude], a.Sizes[kWorldEndLatitude],
                                   a.Sizes[kWorldOffsetX], a.Sizes[kWorldOffsetY]);
            p.visible = p.visible || end;
        }
    }
    m_Computed = true;
}

void CWorldAnnotations::RemoveAll() {
    m_List.Annotations.clear();
    m_Places.clear();
}

void CWorldAnnotations::WriteMapFile(CBinaryWriter& file) const {
    m_List.WriteMapFile(file);
}

void CWorldAnnotations::ReadMapFile(CBinaryReader& file) {
    // If this throws, the places have not been touched and still match the records. After a good
    // reading each record has a blank, hidden place until Compute runs.
    m_List.ReadMapFile(file, kRecordVersion);
    m_Places.assign(m_List.Annotations.size(), WorldAnnotationPlace{});
    m_Computed = false;
}
