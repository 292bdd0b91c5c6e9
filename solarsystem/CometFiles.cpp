// comet.cat: the comet catalogue's text file.

#include "BinaryWriter.h"
#include "ElementFiles.h"
#include "ElementText.h"
#include "Format.h"
#include "SmallBodyOrbit.h"

#include <cmath>

using namespace elementtext;

namespace {

constexpr size_t kNameWidth = 31;
constexpr size_t kFlagColumn = 45;

}  // namespace

bool ParseCometCatalogLine(std::string_view line, CometElements& r) {
    if (line.empty() || line.front() == ';' || line.size() <= kFlagColumn) return false;
    CometElements e;
    SetSmallBodyName(e.name, std::string(TrimRight(Columns(line, 0, kNameWidth))));
    CFieldScanner in(line.substr(kFlagColumn));
    if (!in.Char(e.flag) || !in.Int16(e.periYear) || !in.Int16(e.periMonth) || !in.Double(e.periDay) ||
        !in.Double(e.periDistance) || !in.Double(e.eccentricity) || !in.Double(e.argPerihelion) ||
        !in.Double(e.ascendingNode) || !in.Double(e.inclination) || !in.Double(e.absMagH) ||
        !in.Double(e.slopeK))
        return false;
    if (!ElementsGiveOrbit(e)) return false;
    e.periJD = PerihelionJD(e);
    if (!std::isfinite(e.periJD)) return false;
    r = e;
    return true;
}

std::string FormatCometCatalogLine(const CometElements& r) {
    std::string line(r.name);
    line.resize(kFlagColumn, ' ');
    return line + StrFormat("%c %1d %02d %7.4lf %.7lf %.7lf %8.4lf %8.4lf %8.4lf %4.1lf %4.1lf\n",
                            r.flag ? r.flag : ' ', r.periYear, r.periMonth, r.periDay, r.periDistance,
                            r.eccentricity, r.argPerihelion, r.ascendingNode, r.inclination, r.absMagH,
                            r.slopeK);
}

bool ReadCometCatalog(const std::string& path, const CometSelection* selection,
                      std::vector<CometElements>& records, ElementFileSummary* summary) {
    return ReadRecordLines(path, records, summary, ParseCometCatalogLine, [&](const CometElements& e) {
        bool keep = true;
        if (selection) {
            switch (selection->method) {
                case 0:
                    keep = e.flag == 'A';
                    break;
                case 1:
                    keep = std::fabs(selection->jdTT - e.periJD) <= selection->interval;
                    break;
                default:
                    keep = false;
            }
        }
        if (keep) records.push_back(e);
        return true;
    });
}

void ParseCometCatalog(const std::vector<uint8_t>& bytes, std::vector<CometElements>& records,
                       ElementFileSummary& summary) {
    records.clear();
    TakeRecordLines<CometElements>(bytes, summary, ParseCometCatalogLine, [&](const CometElements& e) {
        records.push_back(e);
        return true;
    });
}

bool WriteCometCatalog(const std::string& path, const std::vector<CometElements>& records,
                       FileSaveError* error) {
    return WriteRecordLines(path, records, 112, FormatCometCatalogLine, error);
}
