/*
 * Keeps a horizon of 360 whole-degree altitudes: loads and saves it as raw bytes or as a document
 * block, edits stretches of it, and turns it into a clipped line on the chart's plane. Both file
 * readers end in one shared step that replaces the caller's altitudes only after a successful
 * read. Compute does its work once and then returns at once until Invalidate is called. Neither
 * setting new altitudes nor reading a document block marks the line stale, so the caller has to
 * call Invalidate afterwards.
 */
#include "HorizonProfile.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CoordGrid.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SkyPlane.h"
#include "SphericalMath.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace sphere;

namespace {

// The altitudes of a horizon file's bytes, when they were read.
FileLoad TakeHorizon(const FileLoad& load, const std::vector<uint8_t>& bytes, HorizonAltitudes& altitudes) {
    if (!load.Read()) return load;
    // Filled with zeros before the copy, so a file of 100 bytes sets azimuths 0 to 99 and clears
    // 100 to 359 instead of leaving old values there. The bytes are copied unchanged: 0xFF becomes
    // an altitude of -1.
    HorizonAltitudes read{};
    std::memcpy(read.data(), bytes.data(), std::min(bytes.size(), read.size()));
    altitudes = read;
    return load;
}

}  // namespace

FileLoad ReadHorizonFile(const std::string& path, HorizonAltitudes& altitudes) {
    std::vector<uint8_t> bytes;
    const FileLoad load = ReadUserFile(path, bytes);
    return TakeHorizon(load, bytes, altitudes);
}

FileLoad ReadHorizonFileOfRun(const std::string& path, HorizonAltitudes& altitudes) {
    std::vector<uint8_t> bytes;
    const FileLoad load = ReadUserList(path, bytes);
    return TakeHorizon(load, bytes, altitudes);
}

bool WriteHorizonFile(const std::string& path, const HorizonAltitudes& altitudes, FileSaveError* error) {
    // Stands in when the caller passes no error, so the save is given a real object to fill in
    // either case.
    FileSaveError none;
    return SaveFileAtomically(path, altitudes.data(), altitudes.size(), error ? error : &none);
}

CHorizonProfile::CHorizonProfile() {
    m_FileName = GetProfileString("Horizon", "Filename", "");
    // Without a name nothing is read, and m_FileRead keeps its default state with an empty path.
    if (m_FileName.empty()) return;
    m_FileRead = ReadHorizonFileOfRun(m_FileName, m_Altitudes);
    m_Loaded = m_FileRead.Read();
    ReportFileNotReadOnce(
        "horizon file", m_FileRead,
        "The horizon line is not drawn because of that. The file is left as it is and will not "
        "be overwritten.");
}

void CHorizonProfile::Compute(CObserverDoc& observer, const CMapProjection& projection) {
    if (!m_Loaded || m_PolygonValid) return;
    // Swapping with an empty vector gives the old storage back, which clear() would not do. The
    // 400 reserved leave room for the 361 profile points and some more from clipping.
    std::vector<GridPlanePoint>().swap(m_Polygon);
    m_Polygon.reserve(400);
    const CSkyPlane plane(projection);
    // Sidereal time is in hours, so 6 h becomes pi/2.
    const double theta = observer.LAST() * kPi / 12.0, phi = observer.LatitudeRad();
    const HorizontalFrame frame{std::sin(theta), std::cos(theta), std::sin(phi), std::cos(phi)};
    CClippedPolyline line = CClippedPolyline::ForGridLine(plane.Window(), plane.Window());
    auto append = [this](double x, double y, int pen) { m_Polygon.push_back({pen, x, y}); };
    // Azimuth 360 repeats azimuth 0, closing the line.
    for (int i = 0; i <= 360; ++i) {
        const double h = m_Altitudes[static_cast<size_t>(i % 360)] * kDegToRad;
        // Every altitude of the profile is apparent, below the horizon too.
        const double t = h - observer.InverseRefraction(h);
        double v[3];
        frame.Vector(SinDeg(i), CosDeg(i), std::sin(t), std::cos(t), v);
        // Turns the vector from the axes of date to J2000, the axes the chart's plane is projected
        // from; it has to come before ProjectVector.
        observer.PrecessXYZ(v, 1);
        const SkyPlanePoint p = plane.ProjectVector(v);
        if (i == 0)
            line.StartLine(p.X, p.Y, p.InFront(), append);
        else
            line.LineTo(p.X, p.Y, p.InFront(), append);
    }
    // Set last, so that an exception on the way leaves the line marked stale and the next call
    // builds it afresh.
    m_PolygonValid = true;
}

void CHorizonProfile::WriteMapFile(CBinaryWriter& file) const {
    file.WriteBytes(reinterpret_cast<const uint8_t*>(m_Altitudes.data()), m_Altitudes.size());
    // Cut to 259 characters, so that with its NUL the stored length is at most 260 and ReadMapFile
    // does not skip the name.
    std::string name = m_FileName.substr(0, kMaxNameLength - 1);
    file.WriteI16(static_cast<int16_t>(name.size() + 1));
    file.WriteRawString(name);
    file.WriteU8(0);
}

void CHorizonProfile::ReadMapFile(CBinaryReader& file, int version) {
    // Documents before version 7 have no such block; nothing is consumed and the current profile
    // stays.
    if (version < 7) return;
    // Read into a local first: if the block is cut short or the length is refused, the profile in
    // use is unchanged.
    HorizonAltitudes altitudes{};
    file.ReadBytes(reinterpret_cast<uint8_t*>(altitudes.data()), altitudes.size());
    const int16_t length = file.ReadI16();
    if (length < 0 || static_cast<size_t>(length) > file.Remaining())
        throw CFileFormatError("horizon name length");
    // Taken before the name is looked at, so an overlong name still brings in the new altitudes.
    // The loaded flag is left to the caller.
    m_Altitudes = altitudes;
    if (length > kMaxNameLength) {
        // Longer than any path the program writes: passed over, the current name kept.
        file.Skip(static_cast<size_t>(length));
        return;
    }
    const std::string stored = file.ReadRawString(static_cast<size_t>(length));
    // Without a NUL, find gives npos and the whole text is the name; a length of 0 gives an empty
    // name.
    m_FileName = stored.substr(0, stored.find('\0'));
}

// ---- Editing ----

namespace {
size_t Azimuth(int degrees) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes
    // 359, and 725 becomes 5.
    return static_cast<size_t>(((degrees % 360) + 360) % 360);
}
}  // namespace

int JoinHorizon(HorizonAltitudes& altitudes, int a, int b) {
    // The way up from a to b, across north if need be: from 350 to 10 it is 20, so azimuths 351 to
    // 9 are set, 19 of them.
    const int n = static_cast<int>(Azimuth(b - a));
    if (n == 0) return 0;
    const double from = altitudes[Azimuth(a)], to = altitudes[Azimuth(b)];
    // The end altitudes are doubles, so the division keeps its fraction until the rounding. From
    // 10 to 20 over 5 degrees the four between become 12, 14, 16 and 18.
    for (int k = 1; k < n; ++k)
        altitudes[Azimuth(a + k)] = static_cast<int8_t>(NearestInt(from + k * (to - from) / n));
    return n - 1;
}

int RaiseHorizon(HorizonAltitudes& altitudes, int a, int b, int delta) {
    if (Azimuth(a) == Azimuth(b) || delta == 0) return 0;
    const int n = static_cast<int>(Azimuth(b - a));
    int changed = 0;
    for (int k = 0; k <= n; ++k) {
        int8_t& value = altitudes[Azimuth(a + k)];
        // Only the sign of delta counts. A value of -3 can be raised to -2, but lowering leaves it
        // at -3.
        if (delta > 0 && value < 90) {
            ++value;
            ++changed;
        } else if (delta < 0 && value > 0) {
            --value;
            ++changed;
        }
    }
    return changed;
}
