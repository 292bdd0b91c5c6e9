/*
 * Holds the chart's marks and moves them between the user's edits, the projected field and the map
 * settings file. New marks go through one append step that counts an edit; they arrive already
 * projected by the caller and marked visible. Compute places the whole list on the plane and
 * decides what shows, then does nothing more until the list is invalidated or read again. Reading
 * a file replaces the list without counting an edit and clears the computed state, because plane
 * positions and visibility are not stored.
 */
#include "MapAnnotation.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Geometry.h"
#include "MapProjection.h"
#include "SkyPlane.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The position test of a mark: inside the right ascension and declination window of the field,
// in front of the observer and inside the window on the plane.
struct FieldTest {
    double raLow = 0, raHigh = 0, decLow = 0, decHigh = 0;
    int wrap = 0;
    // Borrowed, not owned; it must be set before Passes is called.
    const CSkyPlane* plane = nullptr;

    bool InWindow(double ra, double dec) const {
        // Written as a negated range so that a declination that is not a number fails too.
        if (!(dec >= decLow && dec <= decHigh)) return false;
        // fmod keeps the sign of its argument, so -0.1 stays -0.1 and the next line lifts it to
        // about 6.18.
        double a = std::fmod(ra, kTwoPi);
        if (a < 0) a += kTwoPi;
        // With wrap set the window spans zero right ascension and raLow is the larger limit: for
        // 6.0 to 0.3, both 6.2 and 0.1 pass while 3.0 fails.
        return wrap ? (a >= raLow || a <= raHigh) : (a >= raLow && a <= raHigh);
    }
    bool Passes(double ra, double dec, const SkyPlanePoint& p) const {
        return std::isfinite(p.X) && std::isfinite(p.Y) && plane->InView(p) && InWindow(ra, dec);
    }
};

}  // namespace

// ---- Sizes ----

int SaturatedInt(double value) {
    // clamp would let NaN through, and converting NaN to int is undefined.
    if (std::isnan(value)) return 0;
    const double limit = kMaxShapeCoordinate;
    return static_cast<int>(std::clamp(std::trunc(value), -limit, limit));
}

int AnnotationHalfSize(double referencePixels, double angleDeg, double fieldDeg) {
    if (!(fieldDeg > 0)) return 0;
    // 830 pixels, 1 degree and a field of 10 degrees give 20.75, so 20. The full size is truncated
    // on its own (41.5 gives 41), so it can be one more than twice the half size.
    return SaturatedInt(referencePixels * angleDeg / fieldDeg / 4.0);
}

int AnnotationFullSize(double referencePixels, double angleDeg, double fieldDeg) {
    if (!(fieldDeg > 0)) return 0;
    return SaturatedInt(referencePixels * angleDeg / fieldDeg / 2.0);
}

// ---- The list ----

void CAnnotationList::Compute(const CMapProjection& projection) {
    // The projection is not compared with the earlier one: after a change of field, Invalidate
    // must come first or the old positions stay.
    if (m_Computed) return;
    const CSkyPlane plane(projection);
    FieldTest test;
    test.plane = &plane;
    projection.GetFieldRADecWindow(test.raLow, test.raHigh, test.wrap, test.decLow, test.decHigh);
    for (MapAnnotation& a : Annotations) {
        if (a.Kind == kAnnotText && a.Flags[0]) {
            // A text fixed on the device is always shown.
            a.Visible = 1;
            continue;
        }
        const SkyPlanePoint p = plane.ProjectRADec(a.RA, a.Dec);
        a.PlaneX = p.X;
        a.PlaneY = p.Y;
        bool visible = test.Passes(a.RA, a.Dec, p);
        if (a.Kind == kAnnotLine) {
            // The end's RA and Dec are the lasting values; its plane point in Sizes[0] and
            // Sizes[1] is overwritten from them for this field.
            const SkyPlanePoint e = plane.ProjectRADec(a.Sizes[2], a.Sizes[3]);
            a.Sizes[0] = e.X;
            a.Sizes[1] = e.Y;
            if (!visible) visible = test.Passes(a.Sizes[2], a.Sizes[3], e);
            // A line whose two ends lie outside the field but in front of the observer is shown
            // where it crosses the field.
            if (!visible && p.InFront() && e.InFront()) {
                // Clipping works on copies, so the mark keeps its unclipped ends.
                double x1 = p.X, y1 = p.Y, x2 = e.X, y2 = e.Y;
                visible = ClipLine(x1, y1, x2, y2, plane.Window()) != 0;
            }
        }
        a.Visible = visible ? 1 : 0;
    }
    // Marks added after this keep the caller's plane point and visible flag until the next
    // Invalidate and Compute.
    m_Computed = true;
}

void CAnnotationList::AddEyepiece(double x, double y, double ra, double dec, double fieldDeg, int thickness,
                                  int32_t screen, int32_t printer) {
    MapAnnotation a;
    a.RA = ra;
    a.Dec = dec;
    a.PlaneX = x;
    a.PlaneY = y;
    a.Kind = kAnnotEyepiece;
    a.Visible = 1;
    a.Sizes[0] = fieldDeg;
    a.Styles[0] = thickness;
    a.Colours[0] = screen;
    a.Colours[1] = printer;
    Append(std::move(a));
}

// Three diameters are copied whatever the count, so the array must hold three. The count takes
// Styles[0] and moves the thickness to Styles[1], unlike the eyepiece mark.
void CAnnotationList::AddFinder(double x, double y, double ra, double dec, int count,
                                const int diametersArcmin[3], int thickness, int32_t screen,
                                int32_t printer) {
    MapAnnotation a;
    a.RA = ra;
    a.Dec = dec;
    a.PlaneX = x;
    a.PlaneY = y;
    a.Kind = kAnnotFinder;
    a.Visible = 1;
    for (int i = 0; i < 3; ++i)
        a.Sizes[static_cast<size_t>(i)] = diametersArcmin[i];
    a.Styles[0] = count;
    a.Styles[1] = thickness;
    a.Colours[0] = screen;
    a.Colours[1] = printer;
    Append(std::move(a));
}

void CAnnotationList::AddFrame(double x, double y, double ra, double dec, double widthDeg, double heightDeg,
                               double guideWidthDeg, double guideHeightDeg, double separationDeg,
                               int rotationHundredths, bool guideFrame, bool rotationCircles, int thickness,
                               int32_t screen, int32_t printer) {
    MapAnnotation a;
    a.RA = ra;
    a.Dec = dec;
    a.PlaneX = x;
    a.PlaneY = y;
    a.Kind = kAnnotFrame;
    a.Visible = 1;
    a.Sizes = {widthDeg, heightDeg, guideWidthDeg, guideHeightDeg};
    a.Styles[0] = rotationHundredths;
    a.Styles[1] = thickness;
    // Styles holds integers, so the separation is kept in arcseconds: 0.5 degrees becomes 1800.
    a.Styles[2] = NearestInt(separationDeg * 3600.0);
    a.Flags = {static_cast<uint8_t>(guideFrame ? 1 : 0), static_cast<uint8_t>(rotationCircles ? 1 : 0)};
    a.Colours[0] = screen;
    a.Colours[1] = printer;
    Append(std::move(a));
}

void CAnnotationList::AddLine(double x, double y, double ra, double dec, double endX, double endY,
                              double endRA, double endDec, int thickness, int arrows, int32_t screen,
                              int32_t printer) {
    MapAnnotation a;
    a.RA = ra;
    a.Dec = dec;
    a.PlaneX = x;
    a.PlaneY = y;
    a.Kind = kAnnotLine;
    a.Visible = 1;
    a.Sizes = {endX, endY, endRA, endDec};
    a.Styles[0] = thickness;
    a.Styles[1] = arrows;
    a.Colours[0] = screen;
    a.Colours[1] = printer;
    Append(std::move(a));
}

// The caller's kind and visible flag are overridden; the rest, plane point included, is copied as
// given.
void CAnnotationList::AddText(const MapAnnotation& text) {
    MapAnnotation a = text;
    a.Kind = kAnnotText;
    a.Visible = 1;
    Append(std::move(a));
}

void CAnnotationList::Append(MapAnnotation&& annotation) {
    Annotations.push_back(std::move(annotation));
    ++m_Edits;
}

// Later marks move down by one, so an index held past the removed mark no longer fits: the old 3
// becomes 2 after removing 2.
void CAnnotationList::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    Annotations.erase(Annotations.begin() + index);
    ++m_Edits;
}

void CAnnotationList::RemoveAll() {
    if (Annotations.empty()) return;
    Annotations.clear();
    // Clearing counts as one edit however many marks went.
    ++m_Edits;
}

// ---- Map settings file ----

void CAnnotationList::WriteMapFile(CBinaryWriter& file) const {
    // The count is an int16: a list longer than it holds writes its first 32767 marks, so that the
    // count and the records that follow always agree.
    const size_t count = std::min<size_t>(Annotations.size(), 32767);
    file.WriteI16(static_cast<int16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const MapAnnotation& a = Annotations[i];
        // The order and widths from here on must match the version 6 branch of ReadMapFile.
        file.WriteF64(a.RA);
        file.WriteF64(a.Dec);
        file.WriteI16(a.Kind);
        for (double v : a.Sizes)
            file.WriteF64(v);
        for (int32_t v : a.Styles)
            file.WriteI32(v);
        for (uint8_t v : a.Flags)
            file.WriteU8(v);
        for (int32_t v : a.Colours)
            file.WriteI32(v);
        WriteLogFont(file, a.Font);
        file.WriteI32(static_cast<int32_t>(a.Text.size()));
        file.WriteRawString(a.Text);
    }
}

void CAnnotationList::ReadMapFile(CBinaryReader& file, int version) {
    // An older file has no block, so nothing is consumed and the current list stays.
    if (version < 4) return;
    const int16_t count = file.ReadI16();
    if (count < 0) throw CFileFormatError("annotation count");
    // Filled apart from the live list, so an exception halfway leaves the existing marks
    // untouched.
    std::vector<MapAnnotation> read;
    for (int16_t i = 0; i < count; ++i) {
        MapAnnotation a;
        if (version < 6) {
            // The early layout puts the size before the position; fields it lacks keep their zero
            // defaults.
            a.Sizes[0] = file.ReadF64();
            a.RA = file.ReadF64();
            a.Dec = file.ReadF64();
            a.Kind = file.ReadI16();
        } else {
            a.RA = file.ReadF64();
            a.Dec = file.ReadF64();
            a.Kind = file.ReadI16();
            for (double& v : a.Sizes)
                v = file.ReadF64();
            for (int32_t& v : a.Styles)
                v = file.ReadI32();
            for (uint8_t& v : a.Flags)
                v = file.ReadU8();
            for (int32_t& v : a.Colours)
                v = file.ReadI32();
            a.Font = ReadLogFont(file);
            const int32_t length = file.ReadI32();
            // A negative length would turn into a huge size_t in the calls below.
            if (length < 0) throw CFileFormatError("annotation text length");
            file.Require(static_cast<size_t>(length));
            a.Text = file.ReadRawString(static_cast<size_t>(length));
        }
        read.push_back(std::move(a));
    }
    Annotations = std::move(read);
    // The marks just read have zero plane positions and are hidden until Compute runs.
    m_Computed = false;
}
