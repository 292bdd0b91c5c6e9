#include "ImportSteps.h"

#include "AtomicSave.h"
#include "Codec.h"
#include "Format.h"
#include "MessageBox.h"
#include "SaveReports.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// How much of a text the question shows: this many characters, from a little before the first
// one that is lost.
constexpr size_t kExcerptCharacters = 40;
constexpr size_t kExcerptLead = 8;
constexpr size_t kExamplesPerTable = 2;

// The text's characters, each as its UTF-8 bytes (a byte that starts no character stands alone).
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// One character as the new database stores it, shown in UTF-8.
std::string AsStored(std::string_view character) {
    return Cp1252ToUtf8(Utf8ToCp1252(character));
}

// A character for a one-line message: line breaks and tabs as blanks.
std::string_view OnOneLine(std::string_view character) {
    return character == "\r" || character == "\n" || character == "\t" ? std::string_view(" ") : character;
}

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string WhyTargetCannotBeWritten(const std::string& newPath) {
    // The file the save replaces (the one a link names), as the save finds it. A look that fails
    // is left to the load, which says why the file cannot be read; so is a file that is not there
    // (the tools never make one) and a folder in its place.
    int lookError = 0;
    const std::string target = FileReplacedBySave(newPath, lookError);
    struct stat info {};
    if (target.empty() || ::stat(target.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return std::string();
    // A file made read-only is not written over, by the save nor by anyone.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return StrFormat("Unable to write the file\n\"%s\"\n%s", newPath.c_str(), std::strerror(errno));
    // The save puts a new file beside it in its place: a folder that takes no new file (read-only,
    // or on a disk mounted read-only) keeps the file as it is.
    const std::string folder = FolderOfFile(target);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        FileSaveError error;
        error.step = FileSaveError::Step::Create;
        error.code = errno;
        error.folder = folder;
        return SaveFailureText(std::string(), newPath, error);
    }
    return std::string();
}

std::string CStoredTexts::Store(const std::string& table, std::string_view text) {
    std::string stored = Utf8ToCp1252(text);
    if (Cp1252ToUtf8(stored) == text) return stored;  // every character kept
    const std::vector<std::string_view> characters = Characters(text);
    const auto lost = std::find_if(characters.begin(), characters.end(),
                                   [](std::string_view c) { return AsStored(c) != c; });
    if (lost == characters.end()) return stored;

    auto at = std::find_if(m_Tables.begin(), m_Tables.end(),
                           [&table](const TableTexts& t) { return t.table == table; });
    if (at == m_Tables.end()) at = m_Tables.insert(m_Tables.end(), TableTexts{table, 0, {}});
    ++at->lost;
    if (at->examples.size() < kExamplesPerTable) {
        // An excerpt around the first lost character, "..." where the text goes on.
        const size_t first = static_cast<size_t>(lost - characters.begin());
        const size_t begin = first > kExcerptLead ? first - kExcerptLead : 0;
        const size_t end = std::min(characters.size(), begin + kExcerptCharacters);
        std::string written = begin > 0 ? "..." : "", asStored = written;
        for (size_t k = begin; k < end; ++k) {
            written += OnOneLine(characters[k]);
            asStored += AsStored(OnOneLine(characters[k]));
        }
        if (end < characters.size()) {
            written += "...";
            asStored += "...";
        }
        at->examples.emplace_back(std::move(written), std::move(asStored));
    }
    return stored;
}

int CStoredTexts::LostCount() const {
    int count = 0;
    for (const TableTexts& t : m_Tables)
        count += t.lost;
    return count;
}

std::string CStoredTexts::TableLines() const {
    std::string lines;
    for (const TableTexts& t : m_Tables) {
        lines += t.table + ": " + Plural(t.lost, "text", "texts") + "\n";
        for (const auto& [written, stored] : t.examples)
            lines += "  \"" + written + "\" as \"" + stored + "\"\n";
        // The count and the list agree: the texts not shown are counted under the ones shown.
        if (const int more = t.lost - static_cast<int>(t.examples.size()); more > 0)
            lines += "  and " + std::to_string(more) + " more\n";
    }
    return lines;
}

bool ConfirmStoredTexts(const CStoredTexts& texts, const char* database) {
    const int lost = texts.LostCount();
    if (lost == 0) return true;
    const std::string question = Plural(lost, "text", "texts") + " in the old database " +
                                 (lost == 1 ? "holds" : "hold") + " characters that " + database +
                                 " cannot store.\nEach such character will be stored as \"?\":\n" +
                                 texts.TableLines() + "Proceed with import?";
    return ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

std::string StoredTextsSummary(const CStoredTexts& texts, const char* database) {
    const int lost = texts.LostCount();
    if (lost == 0) return std::string();
    std::string lines = texts.TableLines();
    lines.pop_back();  // the summary's last line ends the message
    return "\n\n" + Plural(lost, "text", "texts") + " held characters that " + database +
           " cannot store.\nEach such character was stored as \"?\":\n" + lines;
}

bool ConfirmImport(const std::string& oldPath, const std::string& newPath) {
    if (oldPath.empty()) {
        ShowMessage("Please enter the name of the database file from which information is to be read.",
                    MsgIcon::Error);
        return false;
    }
    if (newPath.empty()) {
        ShowMessage("Please enter the name of the database file into which information is to be written.",
                    MsgIcon::Error);
        return false;
    }
    if (const std::string why = WhyTargetCannotBeWritten(newPath); !why.empty()) {
        ShowMessage(why, MsgIcon::Error);
        return false;
    }
    const std::string warning = StrFormat(
        "WARNING: This operation will destroy any data currently\nin the database \"%s\".\nProceed with "
        "import?",
        newPath.c_str());
    return ShowMessage(warning, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

std::unique_ptr<COldDatabase> OpenOldDatabase(const OldDatabaseOpener& open, const std::string& oldPath) {
    std::string reason;
    std::unique_ptr<COldDatabase> database = open(oldPath, reason);
    if (!database) {
        std::string text = StrFormat("Unable to open database\n\"%s\".", oldPath.c_str());
        if (!reason.empty()) text += "\n" + reason;
        ShowMessage(text, MsgIcon::Error);
    }
    return database;
}

void ReportUnreadableTable(const std::string& table, const std::string& oldPath, const std::string& reason) {
    std::string text = StrFormat("Unable to read the table \"%s\"\nfrom the database\n\"%s\".", table.c_str(),
                                 oldPath.c_str());
    if (!reason.empty()) text += "\n" + reason;
    ShowMessage(text, MsgIcon::Error);
}

bool OpenOldTable(COldDatabase& database, const std::string& oldPath, const std::string& table,
                  const std::vector<OldColumnNeed>& needs, OpenedOldTable& opened) {
    std::string reason;
    std::shared_ptr<const OldTable> data = database.ReadTable(table, reason);
    if (!data) {
        ReportUnreadableTable(table, oldPath, reason);
        return false;
    }
    opened.cursor = std::make_unique<COldCursor>(data);
    opened.columns.clear();
    for (const OldColumnNeed& need : needs) {
        const int column = data->FindColumn(need.name);
        if (column < 0 || !OldColumnServes(data->columns[static_cast<size_t>(column)].kind, need.use)) {
            ReportUnreadableTable(table, oldPath);
            return false;
        }
        opened.columns.push_back(column);
    }
    return true;
}
