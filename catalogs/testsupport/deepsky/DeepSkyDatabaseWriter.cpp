/*
 * Builds a linked set of deep-sky files from a list of objects: records, zone starts, names,
 * popular names and outlines. Add and AddPopularNameLine only collect. Write orders the objects by
 * zone, fills the buffers in one pass over that order and saves them at the end. The record number
 * an object gets in that pass ties the files together, because the name, popular-name and shape
 * indexes store it. RecordNumber therefore has answers only once Write has run, and objects added
 * later need another Write.
 */
#include "DeepSkyDatabaseWriter.h"

#include "DeepSkyWriters.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Rounds to the nearest unit with halves away from zero, so negative declinations are treated like
// positive ones. 1.5 degrees gives 540000.
int32_t ToDeepSkyUnits(double degrees) {
    return static_cast<int32_t>(std::llround(degrees * kDeepSkyUnitsPerDegree));
}

DeepSkyObjectSource MakeDeepSkyObject(double raDegrees, double decDegrees, std::vector<std::string> names,
                                      int16_t type, int16_t magnitude) {
    DeepSkyObjectSource object;
    object.RA = ToDeepSkyUnits(raDegrees);
    object.Dec = ToDeepSkyUnits(decDegrees);
    object.Names = std::move(names);
    object.Type = type;
    object.Magnitude = magnitude;
    return object;
}

// The trigonometry is done in double and narrowed to float only when stored.
ShapePoint MakeShapePoint(int32_t code, double raDegrees, double decDegrees) {
    const double ra = raDegrees * (3.14159265358979323846 / 180.0);
    const double dec = decDegrees * (3.14159265358979323846 / 180.0);
    ShapePoint point;
    point.Code = code;
    point.SinRA = static_cast<float>(std::sin(ra));
    point.CosRA = static_cast<float>(std::cos(ra));
    point.SinDec = static_cast<float>(std::sin(dec));
    point.CosDec = static_cast<float>(std::cos(dec));
    return point;
}

// The index stays valid for RecordNumber, because Write sorts a separate list of indexes and
// leaves m_Objects in place.
int CDeepSkyDatabaseWriter::Add(const DeepSkyObjectSource& object) {
    m_Objects.push_back(object);
    return static_cast<int>(m_Objects.size()) - 1;
}

void CDeepSkyDatabaseWriter::AddPopularNameLine(const std::string& line) {
    m_ExtraPopularLines.push_back(line);
}

namespace {

// The symbol of a type, as the chart draws it (the object-type symbol table).
uint8_t SymbolOfType(int type) {
    return static_cast<uint8_t>(TargetSymbolIndex(type));
}

}  // namespace

bool CDeepSkyDatabaseWriter::Write(const std::string& dataRoot, std::string* error) {
    // Records zone by zone; objects of one zone keep the order they were added in.
    std::vector<size_t> order(m_Objects.size());
    std::iota(order.begin(), order.end(), 0);
    // order[n] is the index of the object that becomes record n, and m_RecordNumbers is the
    // inverse. Objects 0, 1, 2 in zones 5, 1, 2 give the order 1, 2, 0 and the record numbers 2,
    // 0, 1.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return DeepSkyZoneOf(m_Objects[a].RA, m_Objects[a].Dec) <
               DeepSkyZoneOf(m_Objects[b].RA, m_Objects[b].Dec);
    });

    m_RecordNumbers.assign(m_Objects.size(), -1);
    std::vector<int32_t> zoneCount(kDeepSkyZoneCount, 0);
    CBinaryWriter records, names, shapes;
    std::vector<NameIndexEntry> nameIndex;
    std::vector<PopularNameEntry> popular;
    std::vector<ShapeIndexEntry> shapeIndex;
    std::string popularText;
    for (const std::string& line : m_ExtraPopularLines)
        popularText += line + "\n";

    // Counts name slots across all objects. If the first record has three names and the second
    // two, their FirstName values are 0 and 3; an object without names gets the next free slot and
    // a count of 0.
    int32_t slot = 0;
    for (size_t n = 0; n < order.size(); ++n) {
        const DeepSkyObjectSource& object = m_Objects[order[n]];
        const auto number = static_cast<int32_t>(n);
        m_RecordNumbers[order[n]] = number;
        ++zoneCount[static_cast<size_t>(DeepSkyZoneOf(object.RA, object.Dec))];

        DeepSkyRecord record;
        record.RA = object.RA;
        record.Dec = object.Dec;
        record.MajorSize = object.MajorSize;
        record.MinorSize = object.MinorSize;
        // Computed from the stored integer position, not from the original degrees, so the sines
        // and cosines agree with RA and Dec in the same record.
        const double ra = object.RA * kDeepSkyUnitToRad;
        const double dec = object.Dec * kDeepSkyUnitToRad;
        record.SinRA = static_cast<float>(std::sin(ra));
        record.CosRA = static_cast<float>(std::cos(ra));
        record.SinDec = static_cast<float>(std::sin(dec));
        record.CosDec = static_cast<float>(std::cos(dec));
        record.Magnitude = object.Magnitude;
        record.PositionAngle = object.PositionAngle;
        record.SurfaceBrightness = object.SurfaceBrightness;
        record.Type = object.Type;
        // Any negative Symbol selects the symbol of the type, not just -1.
        record.Symbol = object.Symbol >= 0 ? static_cast<uint8_t>(object.Symbol) : SymbolOfType(object.Type);
        record.NameCount = static_cast<int16_t>(object.Names.size());
        record.FirstName = slot;
        record.Sources = object.Sources;
        record.Flags = 0;
        for (const std::string& name : object.Names) {
            names.WriteFixedString(name, kNameSlotSize);
            // The key is made from a copy, since MakeSearchKey changes its argument and the name
            // slot keeps the original spelling.
            std::string key = name;
            MakeSearchKey(key);
            nameIndex.push_back(NameIndexEntry{key.substr(0, kNameKeySize - 1), number});
            ++slot;
        }
        if (!object.PopularName.empty()) {
            record.Flags |= kDeepSkyHasPopularName;
            popular.push_back(PopularNameEntry{number, object.PopularName});
            // The text line pairs the popular name with the primary designation; an object without
            // names still gets its flag and index entry, but no line.
            if (!object.Names.empty()) popularText += object.PopularName + "|" + object.Names.front() + "\n";
        }
        if (!object.Outline.empty()) {
            record.Flags |= kDeepSkyHasOutline;
            // The size of the shape buffer is read before the outline is added, so it marks where
            // the first point goes.
            shapeIndex.push_back(ShapeIndexEntry{number, static_cast<int32_t>(shapes.Size())});
            CFieldWriterIo io(shapes);
            for (ShapePoint point : object.Outline)
                ShapePointFields(io, point);
            // The index entry is given a start but no point count, so this closing point is what
            // marks the end of the outline.
            ShapePoint end;
            end.Code = kShapeEnd;
            ShapePointFields(io, end);
        }
        // Encoded only now, because the popular name and the outline above set bits in
        // record.Flags.
        const std::vector<uint8_t> bytes = EncodeDeepSkyRecord(record);
        records.WriteBytes(bytes.data(), bytes.size());
    }
    // Entry z is the first record of zone z, entry 432 the record count.
    std::vector<int32_t> zoneStart(kDeepSkyZoneCount + 1, 0);
    // A running sum: zone counts 2, 0, 3 give the starts 0, 2, 2, 5, so an empty zone has the same
    // start as the next one.
    for (size_t z = 0; z < static_cast<size_t>(kDeepSkyZoneCount); ++z)
        zoneStart[z + 1] = zoneStart[z] + zoneCount[z];

    // Entries were added in record order and the sort is stable, so names that share a key, also
    // through being cut, stay in that order.
    std::stable_sort(nameIndex.begin(), nameIndex.end(),
                     [](const NameIndexEntry& a, const NameIndexEntry& b) { return a.Key < b.Key; });

    CBinaryWriter zoneBytes, nameIndexBytes, popularBytes, shapeIndexBytes;
    for (const int32_t start : zoneStart)
        zoneBytes.WriteI32(start);
    CFieldWriterIo nameIo(nameIndexBytes);
    for (NameIndexEntry& entry : nameIndex)
        NameIndexEntryFields(nameIo, entry);
    CFieldWriterIo popularIo(popularBytes);
    for (PopularNameEntry& entry : popular)  // already in record order
        PopularNameEntryFields(popularIo, entry);
    CFieldWriterIo shapeIo(shapeIndexBytes);
    for (ShapeIndexEntry& entry : shapeIndex)  // already in record order
        ShapeIndexEntryFields(shapeIo, entry);

    // Stops at the first failure, leaving the files already saved. The record numbers are set by
    // then, whatever the result.
    return WriteDeepSkyDataFile(dataRoot, kDeepSkyRecordFile, records.Bytes(), error) &&
           WriteDeepSkyDataFile(dataRoot, kDeepSkyZoneFile, zoneBytes.Bytes(), error) &&
           WriteDeepSkyDataFile(dataRoot, kDeepSkyNameFile, names.Bytes(), error) &&
           WriteDeepSkyDataFile(dataRoot, kDeepSkyNameIndexFile, nameIndexBytes.Bytes(), error) &&
           WriteDeepSkyDataFile(dataRoot, kDeepSkyPopularIndexFile, popularBytes.Bytes(), error) &&
           WriteDeepSkyDataFile(dataRoot, kDeepSkyPopularNameFile, std::string_view(popularText), error) &&
           WriteDeepSkyDataFile(dataRoot, kDeepSkyShapeIndexFile, shapeIndexBytes.Bytes(), error) &&
           WriteDeepSkyDataFile(dataRoot, kDeepSkyShapeFile, shapes.Bytes(), error);
}
