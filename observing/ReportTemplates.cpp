/*
 * Finds the HTML report templates and loads their text as UTF-8. Templates come from the same
 * subfolder of the data root and of the user's data folder, merged by name so that the user's file
 * replaces a shipped one. Reading limits the size, then decides between UTF-8 and code page 1252
 * by checking whether the bytes are well-formed UTF-8.
 */
#include "ReportTemplates.h"

#include "BinaryReader.h"
#include "Codec.h"
#include "NameCompare.h"
#include "Utility.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplateFolder = "Database/ReportDet";

// Compares the last four characters, so "x.html" does not match: its ending is "html".
bool HasHtmExtension(const std::string& file) {
    return file.size() > 4 && NamesEqualNoCase(std::string_view(file).substr(file.size() - 4), ".htm");
}

// An entry of equal name, in any letter case, is replaced whole, name and path together, so the
// order in which folders are added matters.
void AddFolder(const std::string& folder, std::vector<ReportTemplate>& templates) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::error_code typeError;
        if (!HasHtmExtension(file) || !it->is_regular_file(typeError)) continue;
        ReportTemplate entry{file.substr(0, file.size() - 4), it->path().string()};
        const auto same = std::find_if(templates.begin(), templates.end(), [&entry](const ReportTemplate& t) {
            return NamesEqualNoCase(t.name, entry.name);
        });
        if (same != templates.end())
            *same = entry;  // the user's folder comes second and wins
        else
            templates.push_back(entry);
    }
}

}  // namespace

std::string UserReportTemplateFolder() {
    // Joined without a separator, so the user data folder must end with '/'.
    return GetUserDataFolder() + kTemplateFolder;
}

std::vector<ReportTemplate> ListReportTemplates() {
    std::vector<ReportTemplate> templates;
    std::string shipped;
    if (const char* root = GetDataPath(); root && *root && ResolvePathNoCase(root, kTemplateFolder, shipped))
        AddFolder(shipped, templates);
    AddFolder(UserReportTemplateFolder(), templates);
    std::stable_sort(templates.begin(), templates.end(),
                     [](const ReportTemplate& a, const ReportTemplate& b) {
                         return CompareNamesNoCase(a.name, b.name) < 0;
                     });
    return templates;
}

// Steps through one sequence at a time: the lead byte gives the length and first bits, and each
// continuation byte adds six more. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9. Empty input is valid.
bool IsValidUtf8(const std::string& bytes) {
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned long code = 0;
        // The smallest code that needs this length. It exposes overlong forms: C0 AF decodes to
        // 0x2F, below 0x80, and is refused.
        unsigned long lowest = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
            lowest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
            lowest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
            lowest = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, cannot start a sequence.
            return false;
        }
        // Checked before the loop so that a sequence cut off by the end of the text is not read
        // past it.
        if (n - i < static_cast<size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Surrogates are refused too, as in ED A0 80, which decodes to 0xD800.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

std::string DecodeReportTemplate(const std::string& bytes) {
    // Text in code page 1252 with accented letters rarely passes as UTF-8: E9 announces three
    // bytes, and a plain letter after it fails the check. Pure ASCII passes and needs no
    // conversion.
    if (!IsValidUtf8(bytes)) return Cp1252ToUtf8(bytes);
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    return bytes;
}

bool ReadReportTemplate(const std::string& path, std::string& text) {
    text.clear();
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return false;
    // The size is checked before loading to avoid reading a huge file into memory, and again on
    // the bytes read, since the file may grow in between.
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxReportTemplateBytes) return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() > kMaxReportTemplateBytes) return false;
    text = DecodeReportTemplate(std::string(bytes.begin(), bytes.end()));
    return true;
}
