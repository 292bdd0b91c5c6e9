#include "ObjectNotes.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"
#include "Profile.h"
#include "Utility.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

namespace {

constexpr const char* kSection = "ObsLog";
constexpr size_t kNameLimit = 31;

std::string_view KeyOf(const NoteEntry& entry) {
    return std::string_view(entry.key, strnlen(entry.key, sizeof entry.key));
}

// Plain byte order, as strcmp.
int CompareKeys(std::string_view a, std::string_view b) {
    return a.compare(b);
}

// The entries are searched by binary search, so their keys must ascend without repeats; each
// note's text must be in the pool, and belong to that note alone (removing one note's text must
// not take another's).
bool EntriesAreSound(const std::vector<NoteEntry>& entries, const CStringPool& pool) {
    std::set<int32_t> texts;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && CompareKeys(KeyOf(entries[i - 1]), KeyOf(entries[i])) >= 0) return false;
        const int32_t text = entries[i].text;
        if (text == -1) continue;
        if (!pool.GetText(text) || !texts.insert(text).second) return false;
    }
    return true;
}

}  // namespace

std::string CObjectNotes::DefaultPath() {
    std::string path;
    GetDataFileName("Database\\Notes.cdb", path);
    return path;
}

std::string CObjectNotes::MakeKey(const std::string& name, int type) {
    return StrFormat("%s_%1d", name.c_str(), type);
}

std::string CObjectNotes::CutName(const std::string& name) {
    return name.substr(0, std::min(name.size(), kNameLimit));
}

void CObjectNotes::LoadSettings() {
    m_Path = GetProfileString(kSection, "dbNotes", "");
    const std::string defaultPath = DefaultPath();
    if (m_Path.empty()) m_Path = defaultPath;
    // The per-user database starts out empty, as installed, so that notes can be kept from the
    // first start; one deleted since, or lost with a disk, is made again empty. A file the user
    // chose elsewhere is never made here: its drive may only be unmounted.
    m_bDefaultPlace = NamesSameFile(m_Path, defaultPath);
    m_MakeError = 0;
    if (m_bDefaultPlace)
        CreateDatabaseFileIfAbsent(
            m_Path, [] { return CObjectNotes().SaveToBytes(); }, &m_MakeError);
}

void CObjectNotes::SaveSettings() const {
    WriteProfileString(kSection, "dbNotes", m_Path);
}

bool CObjectNotes::ParseFile(const std::vector<uint8_t>& bytes, std::vector<NoteEntry>& entries,
                             CStringPool& pool) {
    try {
        CBinaryReader file(bytes);
        const size_t magicSize = sizeof kNotesMagic - 1;
        if (file.Remaining() < magicSize || file.ReadRawString(magicSize) != kNotesMagic) return false;
        file.ReadI32();  // the version is not checked
        const int32_t count = file.ReadI32();
        if (count < 0) throw CFileFormatError("negative note count");
        file.CheckCount(static_cast<uint64_t>(count), kNoteEntrySize);
        entries.resize(static_cast<size_t>(count));
        for (NoteEntry& entry : entries) {
            // The key field is terminated on read even when the file filled it.
            const std::string key = file.ReadFixedString(sizeof entry.key);
            std::memcpy(entry.key, key.data(), std::min(key.size(), sizeof entry.key - 1));
            entry.text = file.ReadI32();
        }
        return pool.Read(file) && EntriesAreSound(entries, pool);
    } catch (const CFileFormatError&) {
        return false;
    }
}

bool CObjectNotes::Load() {
    std::vector<uint8_t> bytes;
    std::vector<NoteEntry> entries;
    CStringPool pool;
    int error = 0;
    // Set before the read: a file deleted and made again just after it is not taken for a later
    // state of this one.
    CFileRemovalWatch watch;
    watch.Start(m_Path);
    if (!ReadDatabaseFile(m_Path, bytes, &error) || !ParseFile(bytes, entries, pool)) {
        m_Guard.LoadFailed(m_Path, error);
        return false;
    }
    m_Entries = std::move(entries);
    static_cast<CStringPool&>(*this) = std::move(pool);
    m_Base.Set(m_Path, std::move(bytes), std::move(watch));
    m_bLoaded = true;
    m_bModified = false;
    m_Guard.LoadSucceeded();
    return true;
}

std::vector<uint8_t> CObjectNotes::SaveToBytes() const {
    CBinaryWriter file;
    file.WriteRawString(std::string_view(kNotesMagic, sizeof kNotesMagic - 1));
    file.WriteI32(kNotesFormatVersion);
    file.WriteI32(static_cast<int32_t>(m_Entries.size()));
    for (const NoteEntry& entry : m_Entries) {
        file.WriteFixedString(KeyOf(entry), sizeof entry.key);
        file.WriteI32(entry.text);
    }
    CStringPool::Write(file);
    return std::move(file.Bytes());
}

bool CObjectNotes::Save() {
    const bool saved = m_Guard.SaveShared(
        m_Path, m_Base,
        [this](const std::vector<uint8_t>& onDisk, const std::vector<uint8_t>& base, FileSince since,
               SharedFileMergeWords& words) {
            std::vector<NoteEntry> entries;
            CStringPool pool;
            if (!ParseFile(onDisk, entries, pool)) return false;
            MergeInto(entries, pool, base, since != FileSince::Stayed, words);
            return true;
        },
        [this] { return SaveToBytes(); });
    if (!saved) return false;
    m_bSavedChanges = m_bSavedChanges || m_bModified;
    m_bModified = false;
    return true;
}

void CObjectNotes::MergeInto(std::vector<NoteEntry>& entries, CStringPool& pool,
                             const std::vector<uint8_t>& base, bool mayBeMadeAgain,
                             SharedFileMergeWords& words) {
    // The notes of the file as this copy last saw it; none when there was no file.
    std::vector<NoteEntry> baseEntries;
    CStringPool basePool;
    if (!base.empty() && !ParseFile(base, baseEntries, basePool)) baseEntries.clear();

    // Each key's note: absent, or present with a text (empty for an entry without text) and the
    // text's id in its pool.
    struct Note {
        std::string text;
        int32_t id = -1;
    };
    using Notes = std::map<std::string, Note, std::less<>>;
    const auto collect = [](const std::vector<NoteEntry>& list, const CStringPool& texts) {
        Notes notes;
        for (const NoteEntry& entry : list) {
            const char* text = texts.GetText(entry.text);
            notes.emplace(std::string(KeyOf(entry)), Note{text ? text : "", entry.text});
        }
        return notes;
    };
    Notes before = collect(baseEntries, basePool);
    const Notes now = collect(m_Entries, *this);
    const auto nameOf = [](const std::string& key) { return key.substr(0, key.rfind('_')); };

    // A file that may have been made again (deleted and written anew from another copy's notes, or
    // nobody could watch it) never saw what it lacks: a note it lacks is this copy's to keep, not
    // one the other copy deleted. A note it holds under the same key is the same note, as ever,
    // only when the two pools show it (texts are never given an id again): its text unchanged, or
    // this copy's text from the past both pools share and the file's written after it, an edit of
    // it. Otherwise it is another copy's note on the same object, written afresh, and both texts
    // stay.
    std::set<std::string, std::less<>> afresh;
    if (mayBeMadeAgain) {
        words.madeAgain = !base.empty() && !pool.MayBeLaterStateOf(basePool);
        const int32_t shared = pool.CommonPast(basePool);
        const Notes theirs = collect(entries, pool);
        for (auto note = before.begin(); note != before.end();) {
            const auto there = theirs.find(note->first);
            if (there == theirs.end()) {
                const auto here = now.find(note->first);
                if (here != now.end() && here->second.text == note->second.text)
                    words.keptAbsent.push_back("the note on " + nameOf(note->first));
                note = before.erase(note);
                continue;
            }
            const bool sameNote = there->second.text == note->second.text ||
                                  (note->second.id < shared && there->second.id >= shared);
            if (!sameNote) {
                afresh.insert(note->first);
                note = before.erase(note);
                continue;
            }
            ++note;
        }
    }
    std::set<std::string, std::less<>> keys;
    for (const auto& [key, note] : before)
        keys.insert(key);
    for (const auto& [key, note] : now)
        keys.insert(key);

    for (const std::string& key : keys) {
        const auto was = before.find(key);
        const auto is = now.find(key);
        const bool changed = (was == before.end()) != (is == now.end()) ||
                             (is != now.end() && was->second.text != is->second.text);
        // A note read here that the file holds as another copy wrote it afresh: this copy's text
        // stays beside it, changed here or not.
        if (!changed && !afresh.count(key)) continue;
        auto position = std::lower_bound(entries.begin(), entries.end(), key,
                                         [](const NoteEntry& e, std::string_view k) { return KeyOf(e) < k; });
        const bool there = position != entries.end() && KeyOf(*position) == key;
        const char* theirText = there ? pool.GetText(position->text) : nullptr;
        const std::string other = theirText ? theirText : "";
        if (is == now.end()) {
            // Deleted here: gone from the file too, unless the other copy edited the note since
            // this copy read it (its edit shows the note is wanted).
            if (there && was != before.end() && other == was->second.text) {
                pool.Remove(position->text);
                entries.erase(position);
            }
            continue;
        }
        if (there) {
            // The other copy wrote the note as this copy read it, or as this copy writes it now:
            // this copy's text. Both wrote it otherwise: neither text is lost.
            const bool otherChanged = was == before.end() || other != was->second.text;
            std::string text = is->second.text;
            if (otherChanged && other != text && !other.empty()) {
                words.bothChanged.push_back(
                    "the note on " + nameOf(key) +
                    (text.empty() ? ": the other copy's text is kept in it" : ": both texts are kept in it"));
                text = text.empty() ? other : BothTexts(text, other);
            }
            pool.Remove(position->text);
            position->text = pool.Add(text);
            continue;
        }
        // Added or edited here, and not in the file: this copy's text.
        NoteEntry entry;
        std::memcpy(entry.key, key.data(), std::min(key.size(), sizeof entry.key - 1));
        entry.text = pool.Add(is->second.text);
        entries.insert(position, entry);
    }
    m_Entries = std::move(entries);
    static_cast<CStringPool&>(*this) = std::move(pool);
}

void CObjectNotes::Changed() {
    m_bModified = true;
    if (m_bSaveEachChange) SaveIfModified(false);
}

bool CObjectNotes::SaveIfModified(bool empty) {
    if (IsModified() && !Save()) return false;
    if (empty) {
        Clear();
        m_bLoaded = false;
    }
    return true;
}

bool CObjectNotes::SaveTo(const std::string& path) {
    return SaveDatabaseTo(*this, path);
}

bool CObjectNotes::SaveAtEndOfRun(const std::function<std::string()>& chooseFile) {
    return SaveDatabaseAtEndOfRun(*this, "notes", chooseFile);
}

void CObjectNotes::Clear() {
    m_Entries.clear();
    CStringPool::Clear();
}

int CObjectNotes::FindNote(const std::string& name, int type) const {
    const std::string key = MakeKey(name, type);
    int low = 0;
    int high = static_cast<int>(m_Entries.size()) - 1;
    while (high >= low) {
        const int middle = (low + high) / 2;
        const int order = CompareKeys(key, KeyOf(m_Entries[static_cast<size_t>(middle)]));
        if (order == 0) return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

const char* CObjectNotes::GetNote(const std::string& name, int type, int32_t& textId) const {
    if (!m_bLoaded) return nullptr;
    const int index = FindNote(CutName(name), type);
    if (index < 0) return nullptr;
    textId = m_Entries[static_cast<size_t>(index)].text;
    return GetText(textId);
}

bool CObjectNotes::AddNote(const std::string& name, int type, const std::string& text) {
    if (!m_bLoaded) return false;
    if (text.empty()) return true;
    const std::string cut = CutName(name);
    if (FindNote(cut, type) >= 0) return EditNote(cut, type, text);
    const std::string key = MakeKey(cut, type);
    NoteEntry entry;
    if (key.size() >= sizeof entry.key) return false;  // a type code far beyond any in use
    std::memcpy(entry.key, key.data(), key.size());
    entry.text = Add(text);
    auto position = m_Entries.begin();
    while (position != m_Entries.end() && CompareKeys(KeyOf(*position), key) <= 0)
        ++position;
    m_Entries.insert(position, entry);
    Changed();
    return true;
}

bool CObjectNotes::EditNote(const std::string& name, int type, const std::string& text) {
    if (!m_bLoaded) return false;
    const int index = FindNote(CutName(name), type);
    if (index < 0) return false;
    NoteEntry& entry = m_Entries[static_cast<size_t>(index)];
    if (entry.text != -1) Remove(entry.text);
    entry.text = Add(text);
    Changed();
    return true;
}

bool CObjectNotes::DeleteNote(const std::string& name, int type) {
    if (!m_bLoaded) return false;
    const int index = FindNote(CutName(name), type);
    if (index >= 0) {
        Remove(m_Entries[static_cast<size_t>(index)].text);
        m_Entries.erase(m_Entries.begin() + index);
        Changed();
    }
    return true;
}
