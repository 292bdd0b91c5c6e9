/*
 * Decides which deep-sky database records a chart shows, projects them and their outlines onto the
 * chart plane, and keeps the settings behind that choice in the profile, a prefix list and a
 * map-file block. SetLevel turns the view level into the switches that IsVisible reads for each
 * record. CollectObjects must run before CollectOutlines, because it gathers the record numbers
 * whose shapes the second step draws. The collected objects stay until Invalidate is called, so a
 * changed field, level or setting needs Invalidate and then Collect. WriteMapFile and ReadMapFile
 * must keep the same field order.
 */
#include "DeepSkyCatalog.h"

#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "DeepSkyFieldIo.h"
#include "DeepSkyReader.h"
#include "Format.h"
#include "Geometry.h"
#include "ListMerge.h"
#include "MapProjection.h"
#include "Profile.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Objects further than this from the chart centre (cos c below it, about 95 degrees) are never
// put on the plane: the stereographic scale grows without bound toward the antipode.
constexpr double kMinCosDistance = -0.09;
// Below this covering radius (5 degrees) positions are reduced to the apparent place.
constexpr double kNarrowFieldRadius = 0.0872664626;

// Default levels from which a type is shown at every magnitude, types 1..12.
constexpr std::array<int16_t, kDeepSkyTypeCount + 1> kDefaultVisLevel = {0, 7,  6, 4, 5, 5, 4,
                                                                         4, -1, 6, 7, 7, 6};

// True when text begins with prefix. Only A to Z are folded, byte by byte and without the locale,
// so accented Windows-1252 letters must match exactly. An empty prefix matches every text, which
// matters to GetDesignation.
bool EqualsNoCaseN(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        const auto lowerA = (a >= 'A' && a <= 'Z') ? a + 32 : a;
        const auto lowerB = (b >= 'A' && b <= 'Z') ? b + 32 : b;
        if (lowerA != lowerB) return false;
    }
    return true;
}

// Cuts by bytes, which are characters for the Windows-1252 texts held here.
std::string CutTo(std::string text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

// CatExt.dat as the user knows it.
constexpr const char* kPrefixListName = "catalog prefix list";

// The map block's skips: int16 values of older formats that are read and dropped.
void SkipInt16(CBinaryReader& file, int count) {
    file.Skip(2 * static_cast<size_t>(count));
}

// Bit 0 stands for all types and wins over the other bits. A mask of 10 (bits 1 and 3) lets
// through types 1 and 3 only. The range check comes before the shift, as shifting by a negative
// count or by 32 and more is undefined.
bool TypeInMask(uint32_t mask, int type) {
    if (mask & 1u) return true;
    return type >= 0 && type < 32 && (mask & (1u << type)) != 0;
}

}  // namespace

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give a negative limit.
int16_t SaturateInt16(long long value) {
    return static_cast<int16_t>(std::clamp<long long>(value, std::numeric_limits<int16_t>::min(),
                                                      std::numeric_limits<int16_t>::max()));
}

// ---- Settings ----

CDeepSkyCatalog::CDeepSkyCatalog() {
    // m_Active and m_AlwaysVisible are not in the profile and start at 0, so nothing is visible
    // until SetLevel or ReadMapFile has set them.
    m_ObjectTypes = static_cast<uint32_t>(GetProfileInt(kDeepSkySection, "ObjectTypes", 1));
    m_DSMagnitude = SaturateInt16(GetProfileInt(kDeepSkySection, "DSMagnitude", 0));
    m_MagLimit = SaturateInt16(GetProfileInt(kDeepSkySection, "MagLimit", 1200));
    m_DSSize = SaturateInt16(GetProfileInt(kDeepSkySection, "DSSize", 0));
    m_DSSizeLimit = SaturateInt16(GetProfileInt(kDeepSkySection, "DSSizeLimit", 600));
    m_LevelLowDeepSky = GetProfileInt(kDeepSkySection, "LevelLowDeepSky", 2);
    m_LevelHighDeepSky = GetProfileInt(kDeepSkySection, "LevelHighDeepSky", 9);
    // The profile holds UTF-8, while the filter is compared byte by byte with the database names,
    // so it is converted once here and back in SaveSettings.
    m_NameFilter = Utf8ToCp1252(GetProfileString(kDeepSkySection, "NameFilter", ""));
    // Adjustments include type 0, but levels start at type 1. SaveSettings uses the same key names
    // and the same two ranges, and the loops must stay in step.
    for (int type = 0; type <= kDeepSkyTypeCount; ++type)
        m_MagAdjust[type] = SaturateInt16(GetProfileInt(kDeepSkySection, StrFormat("MagAdjust%1d", type), 0));
    for (int type = 1; type <= kDeepSkyTypeCount; ++type)
        m_VisLevel[type] = SaturateInt16(
            GetProfileInt(kDeepSkySection, StrFormat("VisLevel%1d", type), kDefaultVisLevel[type]));
    // A negative level means "never shown at every magnitude"; SetLevel tests for it.
    m_VisLevel[0] = -1;
    LoadPrefixes();
}

// The results are joined with &= and not &&, so one failed write does not keep the later ones, or
// the prefix list, from being tried.
bool CDeepSkyCatalog::SaveSettings() {
    bool ok = WriteProfileInt(kDeepSkySection, "ObjectTypes", static_cast<int>(m_ObjectTypes));
    ok &= WriteProfileInt(kDeepSkySection, "DSMagnitude", m_DSMagnitude);
    ok &= WriteProfileInt(kDeepSkySection, "MagLimit", m_MagLimit);
    ok &= WriteProfileInt(kDeepSkySection, "DSSize", m_DSSize);
    ok &= WriteProfileInt(kDeepSkySection, "DSSizeLimit", m_DSSizeLimit);
    ok &= WriteProfileInt(kDeepSkySection, "LevelLowDeepSky", m_LevelLowDeepSky);
    ok &= WriteProfileInt(kDeepSkySection, "LevelHighDeepSky", m_LevelHighDeepSky);
    ok &= WriteProfileString(kDeepSkySection, "NameFilter", Cp1252ToUtf8(m_NameFilter));
    for (int type = 0; type <= kDeepSkyTypeCount; ++type)
        ok &= WriteProfileInt(kDeepSkySection, StrFormat("MagAdjust%1d", type), m_MagAdjust[type]);
    for (int type = 1; type <= kDeepSkyTypeCount; ++type)
        ok &= WriteProfileInt(kDeepSkySection, StrFormat("VisLevel%1d", type), m_VisLevel[type]);
    ok &= SavePrefixes();
    return ok;
}

namespace {

// The prefixes of CatExt.dat's text: every line, empty ones too; the last one also without its
// line end.
std::vector<std::string> PrefixLines(std::string_view text) {
    std::vector<std::string> lines;
    // "NGC\nM" gives two prefixes and "NGC\n" gives one: after the line end at 3, start becomes 4,
    // the size of the text, and the loop stops. A lone "\n" gives one empty prefix.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        std::string line(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // A file written on another system may end its lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// One prefix as the file holds it.
std::string PrefixLine(const std::string& prefix) {
    return prefix + '\n';
}

std::vector<std::string> PrefixLines(const std::vector<uint8_t>& bytes) {
    return PrefixLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

// Replaces the list in memory whatever the outcome; m_PrefixLoad keeps how the read went, and
// SavePrefixes depends on it to decide whether the file may be written over.
void CDeepSkyCatalog::LoadPrefixes() {
    std::string path;
    GetDataFileName(kCatalogPrefixFile, path);
    std::string text;
    // From the new file that took the list earlier in the run, when it went there.
    m_PrefixLoad = ReadUserListText(path, text);
    m_Prefixes = PrefixLines(text);
    ReportFileNotReadOnce(
        kPrefixListName, m_PrefixLoad,
        "Deep-sky objects are named by their first names until it can be read. The file is left "
        "as it is and will not be overwritten.");
}

bool CDeepSkyCatalog::SavePrefixes() {
    // The user was told at a load that failed, which gave no prefixes: with none added since, there
    // is nothing to keep.
    if (!m_PrefixLoad.MayBeWrittenOver() && m_Prefixes.empty()) return true;
    std::string path;
    GetDataFileName(kCatalogPrefixFile, path);
    // The text is built when the writer is called, so it holds m_Prefixes as they stand at that
    // moment, not as they stood when the save began.
    const ListWriter write = [this](const std::string& file, FileSaveError* error) {
        std::string text;
        for (const std::string& prefix : m_Prefixes)
            text += PrefixLine(prefix);
        return SaveFileAtomically(file, std::string_view(text), error);
    };
    // Another chart of this run, or another copy of the program, saved the list since this chart
    // read it: its prefixes stay (those it removed go), with this chart's changes on top.
    const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<std::string>& prefixes) {
        // Any bytes can be split into lines, so parsing has no failure to report.
        prefixes = PrefixLines(bytes);
        return true;
    };
    const ListMerge merge = ListMergeOf(m_Prefixes, parse, PrefixLine);
    // The user who chose not to have the prefixes in a new file was asked: the chart keeps them.
    return SaveUserList(kPrefixListName, m_PrefixLoad, path, write, nullptr, {}, merge) != ListSave::Failed;
}

// Limits of 0 only clear the switch; the stored limit value stays and is still saved. The caller
// has to invalidate and collect for the new level to show.
void CDeepSkyCatalog::SetLevel(int level, int dsMagLimit, int dsSizeLimit) {
    if (dsMagLimit != 0) {
        m_DSMagnitude = 1;
        m_MagLimit = SaturateInt16(dsMagLimit);
    } else {
        m_DSMagnitude = 0;
    }
    if (dsSizeLimit != 0) {
        m_DSSize = 1;
        m_DSSizeLimit = SaturateInt16(dsSizeLimit);
    } else {
        m_DSSize = 0;
    }
    // Both ends of the range count: with 2 and 9, level 2 is active and level 1 is not. When
    // either end is -1 the level has no say and m_Active keeps its value.
    if (m_LevelLowDeepSky != -1 && m_LevelHighDeepSky != -1)
        m_Active = (m_LevelLowDeepSky <= level && level <= m_LevelHighDeepSky) ? 1 : 0;
    // With a visibility level of 4 a type ignores the magnitude limit from level 4 up; 0 does so
    // at every level from 0, and -1 at none.
    for (int type = 1; type <= kDeepSkyTypeCount; ++type)
        m_AlwaysVisible[type] = (m_VisLevel[type] >= 0 && level >= m_VisLevel[type]) ? 1 : 0;
}

// Returned as int so that adding a per-type adjustment cannot overflow 16 bits. 32767 is the
// largest value a record's int16 magnitude can have.
int CDeepSkyCatalog::GetMagLimit() const {
    return m_DSMagnitude != 0 ? m_MagLimit : 32767;
}

int CDeepSkyCatalog::GetMagAdjust(int type) const {
    return (type >= 0 && type <= kDeepSkyTypeCount) ? m_MagAdjust[type] : 0;
}

int CDeepSkyCatalog::IsAlwaysVisible(int type) const {
    return (type >= 1 && type <= kDeepSkyTypeCount) ? m_AlwaysVisible[type] : 0;
}

int CDeepSkyCatalog::GetVisLevel(int type) const {
    return (type >= 1 && type <= kDeepSkyTypeCount) ? m_VisLevel[type] : -1;
}

void CDeepSkyCatalog::AddLevelListEntry(std::vector<CatalogLevelRow>& rows) const {
    CatalogLevelRow row;
    row.Name = "Combined deep sky database";
    row.LevelLow = static_cast<int16_t>(m_LevelLowDeepSky);
    row.LevelHigh = static_cast<int16_t>(m_LevelHighDeepSky);
    row.Enabled = m_Active;
    row.Kind = 0;
    rows.push_back(row);
}

// ---- Display rule ----

bool CDeepSkyCatalog::IsVisible(const CDeepSkyReader& reader, const DeepSkyRecord& record) const {
    // The tests are joined by "and". Being always visible lifts only the magnitude limit: size,
    // name filter and type can still hide the object. With a limit of 1200 and an adjustment of
    // 50, magnitude 1250 passes and 1251 does not.
    if (m_Active != 1) return false;
    // 9999 (no magnitude) and 7990 (not applicable) count as faint magnitudes.
    if (!IsAlwaysVisible(record.Type) && record.Magnitude > GetMagLimit() + GetMagAdjust(record.Type))
        return false;
    if (m_DSSize != 0 && record.MajorSize < m_DSSizeLimit) return false;
    // This reads the record's names, so it comes after the cheaper number tests.
    if (!MatchesNameFilter(reader, record)) return false;
    return TypeInMask(m_ObjectTypes, record.Type);
}

// One matching name is enough, and the filter is matched at the start of a name, not inside it.
bool CDeepSkyCatalog::MatchesNameFilter(const CDeepSkyReader& reader, const DeepSkyRecord& record) const {
    if (m_NameFilter.empty()) return true;
    for (const std::string& name : reader.GetNames(record))
        if (EqualsNoCaseN(name, m_NameFilter)) return true;
    return false;
}

void CDeepSkyCatalog::GetDesignation(const CDeepSkyReader& reader, const DeepSkyRecord& record,
                                     std::string& designation) const {
    // Prefixes form the outer loop, so their order decides and not the order of the names: with
    // prefixes "M", "NGC" and names "NGC 224", "M 31" the result is "M 31". An empty prefix
    // matches the first name, and the prefixes after it are never reached.
    const std::vector<std::string> names = reader.GetNames(record);
    for (const std::string& prefix : m_Prefixes)
        for (const std::string& name : names)
            if (EqualsNoCaseN(name, prefix)) {
                designation = CutTo(name, kDesignationLength);
                return;
            }
    designation = names.empty() ? std::string() : CutTo(names.front(), kDesignationLength);
}

// ---- Collection ----

void CDeepSkyCatalog::Invalidate() {
    // Resetting m_Collected is what makes the next CollectObjects read the database again; the
    // lists are emptied with it so that none outlives the others.
    m_Objects.clear();
    m_Outlines.clear();
    m_OutlineRecords.clear();
    m_Collected = 0;
}

bool CDeepSkyCatalog::Collect(CObserverDoc& doc, const CMapProjection& projection,
                              CSolarSystem* solarSystem) {
    // The result is not needed here: when the database cannot be opened, the outline records are
    // already cleared and CollectOutlines produces an empty list.
    CollectObjects(doc, projection, solarSystem);
    CollectOutlines(doc, projection, solarSystem);
    return true;
}

bool CDeepSkyCatalog::CollectObjects(CObserverDoc& doc, const CMapProjection& projection,
                                     CSolarSystem* solarSystem) {
    // An inactive catalogue or a list already collected is left as it is, without looking at the
    // projection passed in.
    if (m_Active == 0 || m_Collected == 1) return true;
    m_Objects.clear();
    m_OutlineRecords.clear();
    m_Collected = 0;

    CDeepSkyReader reader;
    // m_Collected is still 0 here, so the next call tries to open the database again.
    if (!reader.Open()) return false;

    const double ra0 = projection.m_RA2000;
    const double dec0 = projection.m_Dec2000;
    const double r = projection.m_CoverRadius;
    const double cosR = std::cos(r);
    const double sinRA0 = std::sin(ra0), cosRA0 = std::cos(ra0);
    const double sinDec0 = std::sin(dec0), cosDec0 = std::cos(dec0);
    // In a wide field the record's stored sines and cosines serve directly, which saves the
    // apparent-place reduction for every object.
    const bool wide = r >= kNarrowFieldRadius;

    double raMin, raMax, decMin, decMax;
    int wrap;
    projection.GetRADecWindowAt(ra0, dec0, raMin, raMax, wrap, decMin, decMax);
    reader.SelectZones(raMin, raMax, decMin, decMax);
    reader.Rewind();

    while (const DeepSkyRecord* record = reader.Next()) {
        if (!IsVisible(reader, *record)) continue;
        const double alpha = record->RA * kDeepSkyUnitToRad;
        const double delta = record->Dec * kDeepSkyUnitToRad;
        // The window is tested on the catalogue place, before the costlier reduction and
        // projection. With wrap the window runs through RA 0: for raMin 350 and raMax 10 degrees,
        // 355 is kept, while 180 lies between raMax and raMin and is skipped.
        if (delta < decMin || delta > decMax) continue;
        if (!wrap && (alpha < raMin || alpha > raMax)) continue;
        if (wrap && raMax < alpha && alpha < raMin) continue;

        double sinA, cosA, sinD, cosD;
        if (wide) {
            // The mean J2000 place straight from the record.
            sinA = record->SinRA;
            cosA = record->CosRA;
            sinD = record->SinDec;
            cosD = record->CosDec;
        } else {
            double ra = alpha, dec = delta;
            ApparentPlaceJ2000SinCos(doc, solarSystem, ra, dec, record->SinRA, record->CosRA, record->SinDec,
                                     record->CosDec, 1);
            // The reduction changed ra and dec, so the record's sines and cosines no longer belong
            // to them and are computed anew.
            sinA = std::sin(ra);
            cosA = std::cos(ra);
            sinD = std::sin(dec);
            cosD = std::cos(dec);
        }

        // Stereographic projection about the J2000 centre (the plane of CMapProjection::SkyToPlane).
        const double cosDA = cosA * cosRA0 + sinA * sinRA0;
        // cosC is the cosine of the distance from the chart centre. Comparing it with cosR drops
        // what lies in the RA/Dec window but outside the covering circle, for instance in its
        // corners, without an arc cosine.
        const double l = cosDA * cosD;
        const double cosC = l * cosDec0 + sinD * sinDec0;
        if (cosC < cosR || cosC < kMinCosDistance) continue;
        const double sinDA = sinA * cosRA0 - cosA * sinRA0;
        // The scale is 1 at the centre and about 2.2 at the kMinCosDistance limit (2 / 0.91). The
        // test above keeps the divisor well away from zero.
        const double k = 2.0 / (cosC + 1.0);

        VisibleDeepSkyObject object;
        // PlaneX grows with right ascension, and PlaneY grows toward the south: an object due
        // north of the centre gets a negative PlaneY.
        object.PlaneX = k * sinDA * cosD;
        object.PlaneY = (l * sinDec0 - sinD * cosDec0) * k;
        GetDesignation(reader, *record, object.Designation);
        if (record->Flags & kDeepSkyHasPopularName) {
            std::string popular;
            if (CDeepSkyReader::GetPopularName(reader.RecordNumber(), popular)) object.PopularName = popular;
        }
        if (record->Flags & kDeepSkyHasOutline) {
            object.HasOutline = 1;
            // Remembered in the order of m_Objects; CollectOutlines works from this list alone and
            // does not read the database records again.
            m_OutlineRecords.push_back(reader.RecordNumber());
        }
        // These stay the catalogue's J2000 values even when PlaneX and PlaneY come from the
        // apparent place.
        object.RA = record->RA;
        object.Dec = record->Dec;
        object.Magnitude = record->Magnitude;
        object.MajorSize = record->MajorSize;
        object.MinorSize = record->MinorSize;
        object.PositionAngle = record->PositionAngle;
        object.Symbol = record->Symbol;
        object.Type = static_cast<uint8_t>(record->Type & 0xFF);
        object.Record = reader.RecordNumber();
        object.Group = kDeepSkyGroup;
        m_Objects.push_back(std::move(object));
    }
    reader.Close();
    // Set only after the whole walk, so a list counts as collected only when it is complete.
    m_Collected = 1;
    return true;
}

// Rebuilt at every call from m_OutlineRecords, with no flag of its own like m_Collected.
bool CDeepSkyCatalog::CollectOutlines(CObserverDoc&, const CMapProjection& projection, CSolarSystem*) {
    m_Outlines.clear();
    if (m_OutlineRecords.empty()) return true;

    const double ra0 = projection.m_RA2000;
    const double dec0 = projection.m_Dec2000;
    const double sinRA0 = std::sin(ra0), cosRA0 = std::cos(ra0);
    const double sinDec0 = std::sin(dec0), cosDec0 = std::cos(dec0);
    const double r = projection.m_CoverRadius;
    // Half the side of the square on the plane that holds the covering circle.
    const double h = 2.0 * std::sin(r) / (1.0 + std::cos(r));
    // For a covering radius of 60 degrees h is 2 * 0.866 / 1.5 = 1.155, the plane distance of a
    // point on the circle, so the square touches the circle on all four sides.
    const ClipBox box{-h, -h, h, h};

    CCatalogFile shapes;
    // Without the shape file the objects are still shown, just without outlines, so this is not
    // reported as a failure.
    if (!MapDeepSkyFile(kDeepSkyShapeFile, shapes)) return true;

    auto add = [this](int code, double x, double y) {
        m_Outlines.push_back(OutlinePoint{static_cast<int16_t>(code), x, y});
    };

    // The previous point and whether it was in view carry over from one outline to the next.
    bool firstPoint = true;
    double px = 0, py = 0;
    bool pInView = false;
    for (const int32_t number : m_OutlineRecords) {
        const int32_t offset = CDeepSkyReader::GetShapeOffset(number);
        // A negative offset means there is no shape to draw for this record.
        if (offset < 0) continue;
        // Every outline ends with code 17; a run that reaches the end of the file ends there.
        for (size_t pos = static_cast<size_t>(offset); pos + kShapePointSize <= shapes.Size();
             pos += kShapePointSize) {
            ShapePoint q;
            DecodeRecord(std::span<const uint8_t>(shapes.Data() + pos, kShapePointSize), q,
                         ShapePointFields<CFieldReaderIo>);
            if (q.Code == kShapeEnd) break;

            // Always the stored J2000 place, whatever the field.
            const double cosDA = q.CosRA * cosRA0 + q.SinRA * sinRA0;
            const double l = cosDA * q.CosDec;
            const double cosC = l * cosDec0 + q.SinDec * sinDec0;
            const double sinDA = q.SinRA * cosRA0 - q.CosRA * sinRA0;
            const double k = 2.0 / (cosC + 1.0);
            const double qx = k * sinDA * q.CosDec;
            const double qy = (l * sinDec0 - q.SinDec * cosDec0) * k;
            // Both tests are needed: near the antipode the plane coordinates become huge or are no
            // numbers at all, and the cosine test rejects such points by distance alone.
            const bool qInView = cosC >= kMinCosDistance && std::fabs(qx) <= h && std::fabs(qy) <= h;

            if (firstPoint) {
                // The very first point is written as a move even when out of view, so the list
                // always begins with a position and never with a line.
                add(kShapeMove, qx, qy);
                firstPoint = false;
            } else if (qInView) {
                if (!pInView) {
                    // Clipping changes the end points in place, so it works on copies; px, py, qx
                    // and qy are needed again below.
                    double x1 = px, y1 = py, x2 = qx, y2 = qy;
                    // Re-entering: move to where the segment crosses the edge. A previous point
                    // that cannot be clipped (at the antipode) leaves a move to the point itself.
                    if (ClipLine(x1, y1, x2, y2, box))
                        add(kShapeMove, x1, y1);
                    else
                        add(kShapeMove, qx, qy);
                }
                // The point keeps its own code, so a solid line runs from the edge point just
                // written to here, and a move at the start of an outline simply replaces that edge
                // point.
                add(q.Code, qx, qy);
            } else if (pInView && (q.Code == kShapeSolid || q.Code == kShapeHidden)) {
                // Leaving through a line: end it on the edge.
                double x1 = px, y1 = py, x2 = qx, y2 = qy;
                // With h = 1, a line from (0.5, 0) to (1.5, 0) ends at (1, 0). The outside point
                // itself is not written.
                if (ClipLine(x1, y1, x2, y2, box)) add(q.Code, x2, y2);
            }
            // Kept for points out of view too, as the next segment may enter the square from
            // there.
            px = qx;
            py = qy;
            pInView = qInView;
        }
    }
    return true;
}

// ---- Map settings file block ----

void CDeepSkyCatalog::WriteMapFile(CBinaryWriter& file, int32_t layerVisible,
                                   int16_t layerLabelOption) const {
    // 16-bit values are written from their low 16 bits.
    file.WriteI16(m_MagLimit);
    // The fields follow in the order in which ReadMapFile takes them for version 11. They fill 98
    // bytes up to and including the prefix count; after that each prefix takes two bytes for its
    // length plus its text, so "NGC" takes 5.
    file.WriteI16(m_DSMagnitude);
    file.WriteI16(static_cast<int16_t>(layerVisible));
    file.WriteU32(m_ObjectTypes);
    file.WriteI16(m_DSSizeLimit);
    file.WriteI16(m_DSSize);
    file.WriteI16(static_cast<int16_t>(m_Active));
    file.WriteI16(static_cast<int16_t>(m_LevelLowDeepSky));
    file.WriteI16(static_cast<int16_t>(m_LevelHighDeepSky));
    file.WriteI16(layerLabelOption);
    for (int type = 0; type <= kDeepSkyTypeCount; ++type)
        file.WriteI16(m_MagAdjust[type]);
    for (int type = 1; type <= kDeepSkyTypeCount; ++type) {
        file.WriteI16(m_VisLevel[type]);
        file.WriteI16(m_AlwaysVisible[type] ? 1 : 0);
    }
    // The count and the loop below share the INT16_MAX limit; if they differed, a reader would
    // lose its place in the file.
    file.WriteI16(static_cast<int16_t>(std::min<size_t>(m_Prefixes.size(), INT16_MAX)));
    for (size_t i = 0; i < m_Prefixes.size() && i < INT16_MAX; ++i) {
        // A prefix longer than the readers accept is cut so that the file stays readable.
        const std::string prefix = CutTo(m_Prefixes[i], kMaxMapPrefixLength);
        file.WriteI16(static_cast<int16_t>(prefix.size()));
        file.WriteRawString(prefix);
    }
}

// The version tests follow the layout of each older format, so every skip matters to the position
// of all later fields. The copy carries the collected objects and m_Collected along, so the
// settings read here show only after Invalidate and a new Collect.
void CDeepSkyCatalog::ReadMapFile(CBinaryReader& file, int version, int32_t& layerVisible,
                                  int16_t& layerLabelOption) {
    const int v = version;
    // Everything is read into a copy first, so a block cut short changes nothing.
    CDeepSkyCatalog read(*this);
    // The caller's two layer values also go through locals, so they too stay unchanged when a read
    // throws.
    int32_t visible = layerVisible;
    int16_t labelOption = layerLabelOption;

    read.m_MagLimit = file.ReadI16();
    read.m_DSMagnitude = file.ReadI16();
    if (v < 5) SkipInt16(file, 1);
    visible = file.ReadI16();
    if (v < 8) SkipInt16(file, 1);
    if (v < 5) {
        // These formats have 16 values where later ones have the type mask; they are dropped and
        // all types are switched on.
        SkipInt16(file, 16);
        read.m_ObjectTypes = 1;
    } else {
        read.m_ObjectTypes = file.ReadU32();
    }
    if (v > 4) {
        read.m_DSSizeLimit = file.ReadI16();
        read.m_DSSize = file.ReadI16();
    }
    if (v > 10) {
        read.m_Active = file.ReadI16();
        read.m_LevelLowDeepSky = file.ReadI16();
        read.m_LevelHighDeepSky = file.ReadI16();
    }
    // From here to the version 7 test, version 10 skips 2 + 3 + 3 + 3 = 11 values (22 bytes),
    // version 6 skips 13 and version 5 skips 10; version 11 skips none.
    if (v > 8 && v <= 10) SkipInt16(file, 2);
    if (v > 4) {
        if (v <= 10) SkipInt16(file, 3);
        if (v < 7) SkipInt16(file, 3);
        if (v <= 10) SkipInt16(file, 3);
    }
    if (v > 5 && v <= 10) SkipInt16(file, 3);
    if (v > 4 && v < 8) SkipInt16(file, 1);
    if (v > 7) {
        labelOption = file.ReadI16();
        if (v < 11) SkipInt16(file, 3);
        for (int type = 0; type <= kDeepSkyTypeCount; ++type)
            read.m_MagAdjust[type] = file.ReadI16();
        if (v > 10)
            for (int type = 1; type <= kDeepSkyTypeCount; ++type) {
                read.m_VisLevel[type] = file.ReadI16();
                // Only 1 counts as on; any other value is read as off.
                read.m_AlwaysVisible[type] = file.ReadI16() == 1 ? 1 : 0;
            }
    }
    if (v > 9) {
        // The copy began with this chart's prefixes, so they are cleared here; formats below 10
        // carry none and keep the current ones.
        read.m_Prefixes.clear();
        const int16_t count = file.ReadI16();
        // Every prefix takes at least its two-byte length.
        if (count > 0) file.CheckCount(static_cast<uint64_t>(count), 2);
        // A count of zero or less leaves the list empty.
        for (int i = 0; i < count; ++i) {
            const int16_t length = file.ReadI16();
            if (length > kMaxMapPrefixLength)
                throw CFileFormatError(StrFormat("deep-sky prefix of %d bytes", static_cast<int>(length)));
            // A length of zero or less gives an empty prefix and reads no text, so the order of
            // the list is kept.
            read.m_Prefixes.push_back(length > 0 ? file.ReadRawString(static_cast<size_t>(length))
                                                 : std::string());
        }
    }

    *this = std::move(read);
    // Reached only after every read has succeeded, so the settings and the layer values change
    // together.
    layerVisible = visible;
    layerLabelOption = labelOption;
}
