#include "GscCatalog.h"

#include "BinaryReader.h"
#include "StarFileAccess.h"

using namespace starfiles;

namespace {

constexpr int32_t kGscFullCircle = 36000000;  // 360 degrees in 1e-5 degree

struct GscState {
    std::vector<uint32_t> starts;  // 9538 offsets when loaded
    CCatalogFile data;
    bool mapped = false;
};

GscState& State() {
    static GscState state;
    return state;
}

bool IsOpen() {
    const GscState& s = State();
    return s.mapped && !s.starts.empty() && GscRegionTable().size() == kStarRegionCount;
}

int32_t SignExtend(uint32_t value, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    value &= (1u << bits) - 1;
    return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
}

// The decoder of region index k (0-based); the catalogue must be open.
CGscRegionDecoder RegionDecoder(int k) {
    const GscState& s = State();
    int32_t centreRA = 0;
    int32_t centreDec = 0;
    GscRegionCentre(GscRegionTable()[static_cast<size_t>(k)], centreRA, centreDec);
    const uint32_t start = s.starts[static_cast<size_t>(k)];
    const uint32_t end = s.starts[static_cast<size_t>(k) + 1];
    return CGscRegionDecoder(std::span<const uint8_t>(s.data.Data() + start, end - start), centreRA,
                             centreDec);
}

}  // namespace

void GscRegionCentre(const RegionBoundary& b, int32_t& centreRA, int32_t& centreDec) {
    const double units = kRegionUnitsPerDegree;
    centreRA = static_cast<int32_t>(((b.RAMin / units + b.RAMax / units) / 2) * 100000 + 0.5);
    centreDec = static_cast<int32_t>(((b.DecMin / units + b.DecMax / units) / 2) * 100000 + 0.5);
}

bool CGscRegionDecoder::Next(GscDecodedRecord& record) {
    if (AtEnd()) return false;
    CBinaryReader in(m_data);
    try {
        in.Seek(m_pos);
        uint16_t head = in.ReadU16();
        int kind = head & 3;
        int counter = m_counter;
        const bool gap = kind == 3;
        if (gap) {
            counter += head >> 2;
            head = in.ReadU16();
            kind = head & 3;
        }
        if (kind >= 2) throw CFileFormatError("a GSC record of an unknown kind");
        // A gap in the star numbers comes before a new star's full record; a further record
        // after one would belong to no star (its differences are taken from another star's).
        if (gap && kind != 0) throw CFileFormatError("a GSC number gap before a further record");
        record = GscDecodedRecord();
        record.PlateCode = head >> 2;
        if (kind == 0) {
            const uint32_t w0 = in.ReadU32();
            const uint32_t w1 = in.ReadU32();
            const uint8_t v = in.ReadU8();
            int positionError = (w0 >> 22) & 15;
            int magnitudeError = (w0 >> 26) & 63;
            int band = (w1 >> 30) & 3;
            if (positionError == 15) positionError = in.ReadU16();
            if (magnitudeError == 63) magnitudeError = in.ReadU8();
            if (band == 3) band = in.ReadU8();
            ++counter;
            m_refRA = m_centreRA + SignExtend(w0, 22);
            m_refDec = m_centreDec + SignExtend(w1, 19);
            m_refMagnitude = static_cast<int>((w1 >> 19) & 0x7FF) - 200;
            m_haveReference = true;
            record.Full = true;
            record.RA = m_refRA;
            record.Dec = m_refDec;
            record.Magnitude = m_refMagnitude;
            record.PositionError = positionError;
            record.MagnitudeError = magnitudeError;
            record.Band = band;
            record.Multiple = (v & 1) != 0;
            record.Class = v >> 1;
        } else {
            if (!m_haveReference) throw CFileFormatError("a further GSC record without its star");
            const uint32_t w = in.ReadU32();
            const uint16_t s = in.ReadU16();
            int32_t dRA = SignExtend(w, 9);
            int32_t dDec = SignExtend(w >> 9, 9);
            int positionError = (w >> 18) & 15;
            int dMagnitude = SignExtend(w >> 22, 10);
            if (positionError == 15) positionError = in.ReadU16();
            if (dMagnitude == 511) dMagnitude = in.ReadI16();
            if (dRA == 254)
                dRA = in.ReadI16();
            else if (dRA == 255)
                dRA = in.ReadI32();
            if (dDec == 255) dDec = in.ReadI16();
            // Plates of one star differ by arcseconds; a difference of a full circle or more is
            // damaged data (and could carry the sum out of an int32).
            if (dRA <= -kGscFullCircle || dRA >= kGscFullCircle)
                throw CFileFormatError("a GSC right ascension difference beyond a full circle");
            int band = (s >> 4) & 3;
            if (band == 3) band = in.ReadU8();
            record.Full = false;
            record.RA = m_refRA + dRA;
            record.Dec = m_refDec + dDec;
            record.Magnitude = m_refMagnitude + dMagnitude;
            record.PositionError = positionError;
            record.MagnitudeError = (s >> 6) & 0x3FF;
            record.Band = band;
            record.Multiple = (s & 1) != 0;
            record.Class = (s >> 1) & 7;
        }
        m_counter = counter;
        record.Number = counter;
        m_pos = in.Tell();
        return true;
    } catch (const CFileFormatError&) {
        m_corrupt = true;
        return false;
    }
}

bool LoadGscRegionStarts() {
    GscState& s = State();
    if (!s.starts.empty()) return true;
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(kGscRegionStartFile, bytes)) return false;
    if (bytes.size() != kGscRegionStartFileSize) return false;
    std::vector<uint32_t> starts(kStarRegionCount + 1);
    for (size_t k = 0; k < starts.size(); ++k) {
        starts[k] = LoadU32(bytes.data() + k * 4);
        if (k > 0 && starts[k] < starts[k - 1]) return false;
    }
    if (s.mapped && starts.back() > s.data.Size()) return false;
    s.starts = std::move(starts);
    return true;
}

bool MapGscData() {
    GscState& s = State();
    if (s.mapped) return true;
    if (!MapDataFile(kGscDataFile, s.data, true)) return false;
    if (!s.starts.empty() && s.starts.back() > s.data.Size()) {
        s.data.Close();
        return false;
    }
    s.mapped = true;
    return true;
}

bool OpenGscCatalog() {
    if (GscRegionTable().size() != kStarRegionCount) return false;
    if (!LoadGscRegionStarts()) return false;
    return MapGscData();
}

void CloseGscCatalog() {
    GscState& s = State();
    s.starts.clear();
    s.starts.shrink_to_fit();
    UnmapGscData();
}

void UnmapGscData() {
    GscState& s = State();
    s.data.Close();
    s.mapped = false;
}

std::vector<GscStarEntry> FindGscStars(int region, int number) {
    std::vector<GscStarEntry> entries;
    if (region < 1 || region > kStarRegionCount || !OpenGscCatalog()) return entries;
    CGscRegionDecoder decoder = RegionDecoder(region - 1);
    GscDecodedRecord r;
    while (decoder.Next(r) && r.Number <= number) {
        if (r.Number != number) continue;
        GscStarEntry e;
        e.RA = r.RA;
        e.Dec = r.Dec;
        e.PositionError = static_cast<int16_t>(r.PositionError);
        e.Magnitude = static_cast<int16_t>(r.Magnitude);
        e.MagnitudeError = static_cast<int16_t>(r.MagnitudeError);
        e.Band = static_cast<int16_t>(r.Band);
        e.Class = static_cast<int16_t>(r.Class);
        GetGscPlateId(r.PlateCode, e.PlateId);
        e.Multiple = r.Multiple ? 'T' : 'F';
        entries.push_back(e);
    }
    return entries;
}

bool FindGscStar(int region, int number, GscStarRef& star) {
    if (region < 1 || region > kStarRegionCount || !OpenGscCatalog()) return false;
    CGscRegionDecoder decoder = RegionDecoder(region - 1);
    GscDecodedRecord r;
    while (decoder.Next(r)) {
        if (r.Number < number) continue;
        // The first record at or past the number: the star exists only when it starts there.
        if (r.Number != number || !r.Full) return false;
        star.Region = static_cast<int16_t>(region);
        star.Number = static_cast<int16_t>(r.Number);
        star.RA = r.RA;
        star.Dec = r.Dec;
        star.Magnitude = static_cast<int16_t>(r.Magnitude);
        star.Class = static_cast<int16_t>(r.Class);
        return true;
    }
    return false;
}

bool GscRegionIterator::Next(GscStarRef& star, std::span<const int16_t> regions) {
    if (!IsOpen()) return false;
    for (;;) {
        if (!m_inRegion) {
            ++m_cursor;
            if (m_cursor >= static_cast<int>(regions.size())) {
                m_cursor = static_cast<int>(regions.size());
                return false;
            }
            const int k = regions[static_cast<size_t>(m_cursor)];
            if (k < 0 || k >= kStarRegionCount) continue;
            m_regionIndex = k;
            m_decoder = RegionDecoder(k);
            // A region without records yields nothing.
            if (m_decoder.AtEnd()) continue;
            m_inRegion = true;
        }
        GscDecodedRecord r;
        const bool decoded = m_decoder.Next(r);
        if (m_decoder.AtEnd()) m_inRegion = false;
        if (!decoded) continue;  // corrupt bytes end the region
        star.Region = static_cast<int16_t>(m_regionIndex + 1);
        star.Number = static_cast<int16_t>(r.Number);
        star.RA = r.RA;
        star.Dec = r.Dec;
        star.Magnitude = static_cast<int16_t>(r.Magnitude);
        star.Class = static_cast<int16_t>(r.Class);
        return true;
    }
}

void GetGscPlateId(int plateCode, char text[5]) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int code = plateCode & 0x3FFF;
    if (code == 0) {
        text[0] = '+';
        text[1] = '0';
        text[2] = '5';
        text[3] = '6';
    } else {
        text[0] = '0';
        text[1] = static_cast<char>('0' + code / 1296);
        text[2] = kDigits[(code % 1296) / 36];
        text[3] = kDigits[code % 36];
    }
    text[4] = '\0';
}
