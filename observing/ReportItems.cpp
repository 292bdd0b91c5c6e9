/*
 * Keeps the column choices of tabular reports as lists of item numbers, and finds, lists, reads
 * and writes the files that store them. A set name is checked, turned into a path in the user's
 * folder, and for observation reports looked up in the shipped folder when the user has no such
 * file. The bytes found are then decoded into item numbers, which index the name tables here. Set
 * names are held in code page 1252 while paths are UTF-8, so each crossing between the two
 * converts.
 */
#include "ReportItems.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "KeptWork.h"
#include "NameCompare.h"
#include "Utility.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The position in this table is the item number stored in .rep files: 7 is "Observation time".
// Inserting or reordering entries would change the columns of sets already saved, so a new item
// belongs at the end, with the count raised.
const ReportItemName kObsReportItems[kObsReportItemCount] = {
    {"Object name", "Object"},
    {"Object type", "Type"},
    {"Object magnitude", "Mag"},
    {"Object RA", "RA"},
    {"Object Dec", "Dec"},
    {"Object altitude", "Alt."},
    {"Object azimuth", "Az."},
    {"Observation time", "Time"},
    {"Observation duration", "Dur."},
    {"Site name", "Site"},
    {"Site latitude", "Site Lat."},
    {"Site longitude", "Site Long."},
    {"Site height", "Site Height"},
    {"Seeing conditions", "Seeing"},
    {"Instrument name", "Instrument"},
    {"Instrument aperture", "Aperture"},
    {"Instrument focal ratio", "Focal Ratio"},
    {"Eyepiece name", "Eyepiece"},
    {"Eyepiece focal length", "Eyepiece FL"},
    {"Eyepiece apparent field", "AFOV"},
    {"Barlow name", "Barlow"},
    {"Barlow power", "Barlow Power"},
    {"Magnification", "Magnification"},
    {"Field of view", "FOV"},
    {"Observing aids", "Aids"},
    {"Weather", "Weather"},
    {"Image present", "Image"},
    {"Image file name", "Image File"},
    {"Observer name", "Observer Name"},
    {"Observation notes", "Notes"},
    {"Site comments", "Site Comments"},
    {"Instrument comments", "Instrument Comments"},
    {"Eyepiece comments", "Eyepiece Comments"},
    {"Barlow comments", "Barlow Comments"},
};

// Numbered separately from the observation items: 2 is "Observation date" here but "Object
// magnitude" there, so a stored number means nothing without its report kind.
const ReportItemName kTargetReportItems[kTargetReportItemCount] = {
    {"Object name", "Object"},
    {"Object type", "Type"},
    {"Observation date", "Observed"},
    {"Apparent RA", "RA"},
    {"Apparent Dec", "Dec"},
    {"Magnitude", "Mag"},
    {"Size", "Size"},
    {"Surface brightness", "Surf Br"},
    {"Rise time", "Rise"},
    {"Transit time", "Transit"},
    {"Set time", "Set"},
    {"Constellation", "Constellation"},
};

namespace {

// This array and the next are indexed by KindIndex, observations first and targets second.
constexpr const char* kUserFolder[] = {"Database/", "Target/"};
constexpr const char* kShippedDefault[] = {"Database/default.rep", "Data/Target/default.rep"};

int KindIndex(ReportKind kind) {
    return kind == ReportKind::Observations ? 0 : 1;
}

// The length must exceed 4, so a file called just ".rep", which would give an empty set name, is
// passed over. "A.REP" counts as a set.
bool HasRepExtension(const std::string& file) {
    return file.size() > 4 && NamesEqualNoCase(std::string_view(file).substr(file.size() - 4), ".rep");
}

// Appends to the names already collected and skips those present in any letter case, so the folder
// added first decides the spelling shown. A missing folder adds nothing.
void AddSets(const std::string& folder, std::vector<std::string>& names) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    // The error-code forms keep a directory that fails midway from throwing; the loop ends and the
    // names found so far stay.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::error_code typeError;
        if (!HasRepExtension(file) || !it->is_regular_file(typeError)) continue;
        // The new file another copy reserved for a set, while its question is open, is no set yet.
        if (IsUnwrittenReservation(it->path().string())) continue;
        const std::string name = Utf8ToCp1252(file.substr(0, file.size() - 4));
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return NamesEqualNoCase(n, name); }))
            names.push_back(name);
    }
}

// Empty when there is no data root or no such folder in it; both callers allow for that.
std::string ShippedSetFolder() {
    std::string folder;
    if (const char* root = GetDataPath(); root && *root && ResolvePathNoCase(root, "Database", folder))
        return folder + "/";
    return std::string();
}

}  // namespace

const ReportItemName* FindReportItem(ReportKind kind, int item) {
    if (item < 0 || item >= ReportItemCount(kind)) return nullptr;
    return kind == ReportKind::Observations ? &kObsReportItems[item] : &kTargetReportItems[item];
}

// Low byte first: 07 00 gives 7, and FF FF gives -1 through the cast to int16. Testing i + 1 drops
// a final odd byte, so five bytes give two items, and it also holds for empty input, where size()
// - 1 would wrap around.
std::vector<int16_t> DecodeReportItems(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> items;
    items.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        items.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return items;
}

std::vector<uint8_t> EncodeReportItems(const std::vector<int16_t>& items) {
    CBinaryWriter file;
    for (int16_t item : items)
        file.WriteI16(item);
    return file.Bytes();
}

// Folds a missing file and a failed read into one false; LoadReportItemFile keeps them apart.
bool ReadReportItemFile(const std::string& path, std::vector<int16_t>& items) {
    return LoadReportItemFile(path, items).Read();
}

FileLoad LoadReportItemFile(const std::string& path, std::vector<int16_t>& items) {
    std::vector<uint8_t> bytes;
    items.clear();
    const FileLoad load = ReadUserList(path, bytes);
    if (load.Read()) items = DecodeReportItems(bytes);
    return load;
}

bool WriteReportItemFile(const std::string& path, const std::vector<int16_t>& items, FileSaveError* error) {
    return SaveFileAtomically(path, EncodeReportItems(items), error);
}

// The ".." test also refuses harmless names such as "a..b". A NUL is refused because C calls such
// as stat would take the path as ending there.
bool IsValidReportSetName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// Even a listing or look-up creates the folder. A failure to create it is not reported here, so it
// shows only when a file in it is used.
std::string ReportSetFolder(ReportKind kind) {
    std::string folder;
    GetDataFileName(kUserFolder[KindIndex(kind)], folder);
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

std::string ReportSetPath(ReportKind kind, const std::string& name) {
    return ReportSetFolder(kind) + Cp1252ToUtf8(name) + ".rep";
}

std::vector<std::string> ListReportSets(ReportKind kind) {
    std::vector<std::string> names;
    // The user's folder goes first because AddSets keeps the first of two equal names.
    AddSets(ReportSetFolder(kind), names);
    if (kind == ReportKind::Observations) AddSets(ShippedSetFolder(), names);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareNamesNoCase(a, b) < 0; });
    return names;
}

std::string FindReportSet(ReportKind kind, const std::string& name) {
    if (!IsValidReportSetName(name)) return std::string();
    // When the set was redirected, the original path is still returned, since LoadReportItemFile
    // follows the redirection itself.
    const std::string user = ReportSetPath(kind, name);
    // The set went to a new file beside the user's earlier in the run: it is read from there.
    if (ListFileOfRun(user) != user) return user;
    // A look that fails (a disk error, no file handles left) is not "none of the user's": the
    // shipped set of the same name must not stand in for the user's, which a save would then write
    // over.
    struct stat st {};
    // errno is consulted only after stat has failed. ENOENT and ENOTDIR mean there is no such
    // file; another error, such as EACCES, returns the user's path so that the read can report it.
    if (::stat(user.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) return user;
    // Target sets have no shipped fallback here; their shipped default is reached through
    // ReadDefaultReportItems.
    if (kind == ReportKind::Observations) {
        const std::string shipped = ShippedSetFolder();
        std::string found;
        if (!shipped.empty() && ResolvePathNoCase(shipped, Cp1252ToUtf8(name) + ".rep", found)) return found;
    }
    return std::string();
}

FileLoad LoadReportSet(ReportKind kind, const std::string& name, std::vector<int16_t>& items) {
    items.clear();
    const std::string path = FindReportSet(kind, name);
    // An invalid name is reported as given, because ReportSetPath must not build a path from it.
    if (path.empty())
        return FileLoad::Absent(IsValidReportSetName(name) ? ReportSetPath(kind, name) : name, ENOENT);
    return LoadReportItemFile(path, items);
}

// Goes straight to the shipped file and so passes over a set the user saved as "default". A
// missing and an unreadable file both give an empty list.
std::vector<int16_t> ReadDefaultReportItems(ReportKind kind) {
    std::string path;
    std::vector<int16_t> items;
    if (LocateDataFile(kShippedDefault[KindIndex(kind)], path)) ReadReportItemFile(path, items);
    return items;
}
