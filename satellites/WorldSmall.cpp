#include "WorldSmall.h"

#include "AtomicSave.h"
#include "CbdFile.h"
#include "Format.h"
#include "Utility.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

const char* const kWorldSmallRegions[5] = {"Europe", "Asia", "Africa", "NAmer", "SAmer"};

namespace {

// Squared distance (arcseconds^2) above which a point is written: 6480 arcseconds.
constexpr double kThinning = 41990400.0;

void PutI32(std::string& out, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

}  // namespace

bool ThinCoastlines(const std::string& cbdPath, std::vector<WorldSmallPoint>& points) {
    CCbdFile file;
    if (!file.Open(cbdPath)) return false;
    std::vector<CbdPoint> segment;
    const auto& entries = file.Dictionary();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].rank != 1) continue;
        file.ReadSegment(i, segment);
        if (segment.empty()) continue;
        WorldSmallPoint last{segment[0].x, segment[0].y, 0};
        points.push_back(last);
        for (size_t k = 1; k < segment.size(); ++k) {
            // In doubles, as the world map thins: a damaged file's points can lie anywhere in the
            // 32-bit range, where the squares no longer fit in 64-bit integers. Exact for any
            // coordinate a real coastline has.
            const double dx = static_cast<double>(segment[k].x) - last.longitude;
            const double dy = static_cast<double>(segment[k].y) - last.latitude;
            if (k + 1 == segment.size() || dx * dx + dy * dy > kThinning) {
                last = {segment[k].x, segment[k].y, 1};
                points.push_back(last);
            }
        }
    }
    return true;
}

bool BuildWorldSmall(const std::string& path,
                     const std::function<bool(const std::string&, std::string&)>& locate) {
    std::vector<WorldSmallPoint> points;
    bool any = false;
    for (const char* region : kWorldSmallRegions) {
        std::string cbd;
        if (!locate(StrFormat("World\\%s\\%s", region, "cil.cbd"), cbd)) continue;
        if (ThinCoastlines(cbd, points)) any = true;
    }
    if (!any) return false;
    std::string bytes;
    bytes.reserve(points.size() * kWorldSmallRecord);
    for (const WorldSmallPoint& p : points) {
        PutI32(bytes, p.longitude);
        PutI32(bytes, p.latitude);
        bytes.push_back(static_cast<char>(p.pen & 0xff));
        bytes.push_back(static_cast<char>((static_cast<uint16_t>(p.pen) >> 8) & 0xff));
    }
    // Written whole beside it and renamed: a run stopped half-way leaves no short file that a
    // later run would take for a complete one.
    return SaveFileAtomically(path, std::string_view(bytes));
}

bool ReadWorldSmall(const std::string& path, std::vector<WorldSmallPoint>& points) {
    points.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char record[kWorldSmallRecord];
    while (in.read(reinterpret_cast<char*>(record), kWorldSmallRecord)) {
        const auto i32 = [&](int at) {
            return static_cast<int32_t>(
                static_cast<uint32_t>(record[at]) | static_cast<uint32_t>(record[at + 1]) << 8 |
                static_cast<uint32_t>(record[at + 2]) << 16 | static_cast<uint32_t>(record[at + 3]) << 24);
        };
        WorldSmallPoint p;
        p.longitude = i32(0);
        p.latitude = i32(4);
        p.pen = static_cast<int16_t>(static_cast<uint16_t>(record[8] | record[9] << 8));
        points.push_back(p);
    }
    return true;
}

std::vector<WorldSmallPoint> LoadWorldSmall() {
    std::vector<WorldSmallPoint> points;
    std::string path;
    if (!LocateDataFile(kWorldSmallName, path)) {
        // The data folder is read-only: the file is built in the per-user folder.
        GetDataFileName(kWorldSmallName, path);
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            BuildWorldSmall(path, [](const std::string& relative, std::string& full) {
                return LocateDataFile(relative.c_str(), full);
            });
    }
    ReadWorldSmall(path, points);
    return points;
}
