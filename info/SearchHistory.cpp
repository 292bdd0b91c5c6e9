#include "SearchHistory.h"

#include "AtomicSave.h"
#include "ListMerge.h"
#include "LockFile.h"
#include "Utility.h"

namespace {

// The lower-case partner of a Windows-1252 upper-case letter, or the byte itself.
unsigned char FoldByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // Latin-1 capitals (not the multiplication sign).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 0x8A:  // S caron
            return 0x9A;
        case 0x8C:  // OE
            return 0x9C;
        case 0x8E:  // Z caron
            return 0x9E;
        case 0x9F:  // Y diaeresis
            return 0xFF;
        default:
            return c;
    }
}

}  // namespace

std::string CSearchHistory::FoldCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    return text;
}

int CSearchHistory::Find(const std::string& text) const {
    const std::string wanted = FoldCase(text);
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].size() == text.size() && FoldCase(m_Entries[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

void CSearchHistory::Add(const std::string& typed) {
    if (typed.empty()) return;
    // An entry is one line of the file: a line end pasted into the box becomes a blank.
    std::string text = typed;
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    const int existing = Find(text);
    if (existing >= 0) m_Entries.erase(m_Entries.begin() + existing);
    m_Entries.insert(m_Entries.begin(), std::move(text));
    while (m_Entries.size() > kMaxEntries)
        m_Entries.pop_back();
}

std::vector<std::string> CSearchHistory::Parse(std::string_view bytes) {
    CSearchHistory history;
    size_t start = 0;
    while (start < bytes.size() && history.m_Entries.size() < kMaxEntries) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        if (end > start && bytes[end - 1] == '\r') --end;
        std::string line(bytes.substr(start, end - start));
        // A stray carriage return inside a line is a blank, as the box makes of one pasted in.
        for (char& c : line)
            if (c == '\r') c = ' ';
        // A repeated entry keeps its first place, the newer one.
        if (!line.empty() && history.Find(line) < 0) history.m_Entries.push_back(line);
        start = next;
    }
    return std::move(history.m_Entries);
}

std::string CSearchHistory::Serialise() const {
    std::string text;
    for (const std::string& entry : m_Entries) {
        text += entry;
        text += '\n';
    }
    return text;
}

bool CSearchHistory::Load(const std::string& path) {
    m_Entries.clear();
    std::vector<uint8_t> bytes;
    m_Load = ReadUserFile(path, bytes);
    if (!m_Load.Read()) return false;
    m_Entries = Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

void CSearchHistory::ReportNotRead() const {
    ReportFileNotRead("search history", m_Load,
                      "The history is shown empty because of that, not because the file is. The file is left "
                      "as it is: the names searched for now are not added to it.");
}

bool CSearchHistory::Save(const std::string& path) {
    // The box was shown empty because of a read that failed: the file keeps what it holds.
    if (!m_Load.MayBeWrittenOver() && m_Load.path == path) return false;
    // Saved as every list of the user's is (SaveUserList): under the file's lock, with what another
    // copy of the program saved there since this history was read taken in, so that two copies that
    // each search and exit keep the names both searched for. Unlike a list the user edits, a
    // history that cannot be saved goes without a word: another copy holding the file past the
    // wait, a file that cannot be looked at (never written over unseen), or one that refuses the
    // write.
    CDatabaseFileLock lock(path);
    if (!lock.Locked() && (lock.Held() || lock.LookFailed())) return false;
    std::vector<uint8_t> now;
    int error = 0;
    const FileSinceRead since = LookSinceRead(m_Load, path, now, error);
    if (since == FileSinceRead::LookFailed) return false;
    if (since == FileSinceRead::Changed) {
        // Any bytes are a history. This copy's searches on top: a name searched for in both
        // copies, in two spellings, keeps this copy's; the oldest fall off beyond 100.
        const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<std::string>& entries) {
            entries = Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            return true;
        };
        const auto entry = [](const std::string& text) { return text; };
        ListMergeOf(m_Entries, parse, entry, {.clashOf = FoldCase})(now, m_Load.Bytes());
        m_Entries = Parse(Serialise());
    }
    if (!SaveFileAtomically(path, std::string_view(Serialise()))) return false;
    // The file as this save left it, looked at under the lock: what the next save compares with.
    std::vector<uint8_t> written;
    m_Load = ReadUserFile(path, written);
    return true;
}

std::string CSearchHistory::FilePath(const char* name) {
    std::string path;
    GetDataFileName(name, path);
    return path;
}
