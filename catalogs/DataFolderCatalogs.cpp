#include "DataFolderCatalogs.h"

#include "DeepSkyDetails.h"
#include "DeepSkyReader.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "StarCrossIndex.h"
#include "StarFileAccess.h"
#include "Tycho2Catalog.h"
#include "Utility.h"
#include "WdsCatalog.h"

#include <map>
#include <numbers>
#include <string>

namespace {

// The answers for the data folders they were found in (the data root and the data CD folder).
// Kept for the process, as the files do not change while the program runs; a test or harness
// that changes them under the same folders (in place, or by installing files in memory) says so
// through ForgetDataFolderCatalogs. No lock: the program asks on one thread.
struct PresenceAnswers {
    std::string folders;
    std::map<std::string, uint32_t> answers;
};

PresenceAnswers& Answers() {
    static PresenceAnswers answers;
    return answers;
}

// The answer under key, found by probe once per data root and data CD folder.
template <class Probe>
uint32_t Remembered(const std::string& key, Probe probe) {
    PresenceAnswers& known = Answers();
    const char* root = GetDataPath();
    const char* cd = GetCDPath();
    std::string folders = std::string(root ? root : "") + '\n' + (cd ? cd : "");
    if (folders != known.folders) {
        known.folders = std::move(folders);
        known.answers.clear();
    }
    const auto found = known.answers.find(key);
    if (found != known.answers.end()) return found->second;
    const uint32_t answer = static_cast<uint32_t>(probe());
    known.answers.emplace(key, answer);
    return answer;
}

bool FilePresent(const char* relativePath) {
    return Remembered(starfiles::MemoryDataFileKey(relativePath),
                      [relativePath] { return starfiles::DataFileExists(relativePath); }) != 0;
}

// Real Tycho-2 numbers end in TYC3 1 to 3; a data folder that keys its stars itself writes 0
// there (so that no typed number can meet a key), which the first entry of T2Id.idx shows.
bool Tycho2NumbersPresent() {
    if (!DataFilesPresent({kTycho2DataFile, kTycho2IdIndexFile})) return false;
    return Remembered("tycho-2 numbers", [] {
               std::vector<uint8_t> first;
               if (!starfiles::ReadDataFileRange(kTycho2IdIndexFile, 0, kTycho2IdEntrySize, first))
                   return false;
               return starfiles::LoadI16(first.data() + 4) != 0;
           }) != 0;
}

}  // namespace

bool DataFilesPresent(std::initializer_list<const char*> relativePaths) {
    for (const char* path : relativePaths)
        if (!FilePresent(path)) return false;
    return true;
}

void ForgetDataFolderCatalogs() {
    Answers() = PresenceAnswers{};
}

bool GscInDataFolder() {
    return DataFilesPresent({kGscRegionStartFile, kGscDataFile});
}

bool GcvsInDataFolder() {
    return DataFilesPresent({kGcvsZoneFile, kGcvsRecordFile});
}

bool WdsInDataFolder() {
    return DataFilesPresent({kWdsRecordFile});
}

uint32_t DeepSkySourcesInDataFolder() {
    struct Detail {
        uint32_t source;
        const char* index;
        const char* records;
    };
    static constexpr Detail kDetails[] = {
        {kSourceSac, kSacIndexFile, kSacRecordFile},
        {kSourceNgcIc, kNgcIcIndexFile, kNgcIcRecordFile},
        {kSourcePgc, kLedaIndexFile, kLedaRecordFile},
        {kSourceGlobularClusters, kHarrisIndexFile, kHarrisRecordFile},
        {kSourcePlanetaryNebulae, kPnIndexFile, kPnRecordFile},
    };
    uint32_t sources = 0;
    for (const Detail& d : kDetails)
        if (DataFilesPresent({d.index, d.records})) sources |= d.source;
    return sources;
}

uint32_t DeepSkySourcesInDatabase() {
    // One walk over every record, once per data folder.
    return Remembered("deep-sky database sources", [] {
        uint32_t sources = 0;
        CDeepSkyReader reader;
        if (!reader.Open()) return sources;
        reader.SelectZones(0, 2 * std::numbers::pi, -std::numbers::pi / 2, std::numbers::pi / 2);
        reader.Rewind();
        while (const DeepSkyRecord* record = reader.Next())
            sources |= record->Sources;
        return sources &
               (kSourceSac | kSourceNgcIc | kSourcePgc | kSourceGlobularClusters | kSourcePlanetaryNebulae);
    });
}

std::vector<StarDesignationKind> StarDesignationKinds() {
    // A number of another catalogue finds its star through a cross-index into Tycho2.dat.
    auto crossIndex = [](const CrossIndexFiles& index) {
        return DataFilesPresent({kTycho2DataFile, index.ToTycho2});
    };
    return {
        {"Proper name", "Vega", DataFilesPresent({kTycho2DataFile, kStarProperNameFile})},
        {"Bayer letter", "alp Lyr", DataFilesPresent({kTycho2DataFile, kStarLabelFile})},
        {"Flamsteed number", "3 Lyr", DataFilesPresent({kTycho2DataFile, kStarLabelFile})},
        {"Variable star", "RR Lyr", DataFilesPresent({kGcvsNameIndexFile, kGcvsRecordFile})},
        {"Double star", "STF 2272", DataFilesPresent({kWdsNameIndexFile, kWdsRecordFile})},
        {"HIP number", "HIP 91262", crossIndex(kHipIndexFiles)},
        {"HD number", "HD 172167", crossIndex(kHdIndexFiles)},
        {"SAO number", "SAO 67174", crossIndex(kSaoIndexFiles)},
        {"HR number", "HR 7001", crossIndex(kHrIndexFiles)},
        {"TYC number", "TYC 3105-2070-1", Tycho2NumbersPresent()},
        {"PPM number", "PPM 81558", crossIndex(kPpmIndexFiles)},
        {"BD number", "BD +38 3238", crossIndex(kBdIndexFiles)},
        {"CD number", "CD -52 914", crossIndex(kCdIndexFiles)},
        {"CPD number", "CPD -60 5483", crossIndex(kCpdIndexFiles)},
        {"GSC number", "GSC 3105-2070", GscInDataFolder()},
    };
}
