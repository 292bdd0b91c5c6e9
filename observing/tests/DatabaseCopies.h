// Copies of the program over a shared log, notes or target list file, for the tests of two copies
// that change one file: each copy is its own database object over the file, read at its start,
// its records of objects added, edited and deleted as the program does, then saved.
#pragma once

#include "Format.h"
#include "LeBytes.h"
#include "LogFixture.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "TargetList.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::string> ObservationNames(const CObservingLog& log) {
    std::vector<std::string> names;
    for (const ObservationRecord& record : log.GetObservations().records)
        names.emplace_back(record.name);
    return names;
}

// The first observation of this name, or null.
inline const ObservationRecord* FindObservation(const CObservingLog& log, const std::string& name) {
    const auto& records = log.GetObservations().records;
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&name](const ObservationRecord& r) { return name == r.name; });
    return found == records.end() ? nullptr : &*found;
}

// A new notes file at path that holds these notes (object, text), each on an object of the given
// type, as a first copy made and saved it.
inline void WriteNotesFile(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& notes, int type) {
    CObjectNotes first;
    first.SetPath(path);
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(first.Load());
    for (const auto& [object, text] : notes)
        ASSERT_TRUE(first.AddNote(object, type, text));
    ASSERT_TRUE(first.Save());
}

// What the shared file holds when the copies read it: a record of each object, every one of this
// type (the copies' own records are of it too); in the log, observations made at its one site,
// when a site is named (at no site otherwise).
struct DatabaseStart {
    std::vector<std::string> objects;
    int type = 1;
    const char* site = nullptr;
};

// What an edit writes: an observation's notes, an object's note; a target is marked observed.
inline const std::string kEditedText = "Seen again, steady air";

// One copy of the program over the shared file.
class DatabaseCopy {
public:
    virtual ~DatabaseCopy() = default;
    virtual void Add(const std::string& object) = 0;
    virtual void Edit(const std::string& object) = 0;
    virtual void Delete(const std::string& object) = 0;
    virtual void Save() = 0;
    // The object's record as this copy holds it: "absent", or what an edit changes in it.
    virtual std::string Record(const std::string& object) const = 0;
    // Whether the object's record is as an edit leaves it (its text the edit's, or observed).
    virtual bool Edited(const std::string& object) const = 0;
    // The objects of every record this copy holds, in name order, an object twice when it has two.
    virtual std::vector<std::string> Objects() const = 0;
};

// A kind of shared database file: made in a scratch folder to hold what a start lists, and read
// by a copy whose records are of the start's type.
struct SharedDatabase {
    const char* name;
    std::string (*create)(const std::string& folder, const DatabaseStart& start);
    std::unique_ptr<DatabaseCopy> (*open)(const std::string& path, const DatabaseStart& start);
    // The file made again at path, after it was deleted, by a copy that started on a new one: it
    // holds a record of each object of start, which that copy added (in the log, at a site of its
    // own, at times of its own), and nothing of the file that was deleted.
    void (*makeAgain)(const std::string& path, const DatabaseStart& start);
};

inline void PrintTo(const SharedDatabase* database, std::ostream* out) {
    *out << database->name;
}

// The log; an edit writes the observation's notes.
class LogCopy : public DatabaseCopy {
public:
    static std::string Create(const std::string& folder, const DatabaseStart& start) {
        LogFixture fixture;
        if (start.site) fixture.sites = {{start.site, 51.5, 0.1, 20}};
        for (const std::string& object : start.objects)
            fixture.observations.push_back({object, start.type, NextObservationTime(), start.site ? 0 : -1});
        const std::string path = MakeScratchFolder(folder) + "/Log.cdb";
        WriteFileBytes(path, fixture.Bytes());
        return path;
    }
    static std::unique_ptr<DatabaseCopy> Open(const std::string& path, const DatabaseStart& start) {
        return std::make_unique<LogCopy>(path, start);
    }
    static void MakeAgain(const std::string& path, const DatabaseStart& start) {
        CObservingLog log;
        log.SetPath(path);
        int32_t site = -1;
        if (start.site) {
            site = log.GetSites().nextId;
            ASSERT_TRUE(log.AddSite(start.site, 51.5, 0.1, 20, ""));
        }
        for (const std::string& object : start.objects) {
            ObservationRecord record;
            record.SetName(object);
            record.type = static_cast<int16_t>(start.type);
            record.site = site;
            record.julianDate = NextObservationTime();
            ASSERT_GE(log.AddObservation(record), 0);
        }
        ASSERT_TRUE(log.Save());
    }

    LogCopy(const std::string& path, const DatabaseStart& start)
        : m_Type(start.type), m_Site(start.site ? 0 : -1) {
        m_Log.SetPath(path);
        EXPECT_TRUE(m_Log.Load());
    }
    void Add(const std::string& object) override {
        ObservationRecord record;
        record.SetName(object);
        record.type = static_cast<int16_t>(m_Type);
        record.site = m_Site;
        record.julianDate = NextObservationTime();
        ASSERT_GE(m_Log.AddObservation(record), 0);
    }
    void Edit(const std::string& object) override {
        const int index = m_Log.FindObservationByName(object);
        ObservationRecord record;
        ASSERT_TRUE(m_Log.GetObservationAt(index, record));
        m_Log.GetStringPool().Remove(record.notes);
        record.notes = m_Log.GetStringPool().Add(kEditedText);
        ASSERT_GE(m_Log.ReplaceObservation(index, record), 0);
    }
    void Delete(const std::string& object) override {
        ASSERT_TRUE(m_Log.DeleteObservation(m_Log.FindObservationByName(object)));
    }
    void Save() override { ASSERT_TRUE(m_Log.SaveIfModified(false)); }
    std::string Record(const std::string& object) const override {
        const ObservationRecord* record = FindObservation(m_Log, object);
        return record ? "notes: " + m_Log.GetText(record->notes) : "absent";
    }
    bool Edited(const std::string& object) const override {
        const ObservationRecord* record = FindObservation(m_Log, object);
        return record && m_Log.GetText(record->notes) == kEditedText;
    }
    std::vector<std::string> Objects() const override { return ObservationNames(m_Log); }
    CObservingLog& Log() { return m_Log; }

private:
    int m_Type;
    int32_t m_Site;  // the log's one site, where every observation is made, or none
    CObservingLog m_Log;
};

// The notes: a first look at each object; an edit rewrites the note.
class NotesCopy : public DatabaseCopy {
public:
    static std::string Create(const std::string& folder, const DatabaseStart& start) {
        const std::string path = MakeScratchFolder(folder) + "/Notes.cdb";
        CObjectNotes notes;
        notes.SetPath(path);
        EXPECT_TRUE(notes.Save());
        EXPECT_TRUE(notes.Load());
        for (const std::string& object : start.objects)
            EXPECT_TRUE(notes.AddNote(object, start.type, "First look"));
        EXPECT_TRUE(notes.Save());
        return path;
    }
    static std::unique_ptr<DatabaseCopy> Open(const std::string& path, const DatabaseStart& start) {
        return std::make_unique<NotesCopy>(path, start);
    }
    static void MakeAgain(const std::string& path, const DatabaseStart& start) {
        CObjectNotes notes;
        notes.SetPath(path);
        ASSERT_TRUE(notes.Save());
        ASSERT_TRUE(notes.Load());
        for (const std::string& object : start.objects)
            ASSERT_TRUE(notes.AddNote(object, start.type, "Made again: " + object));
        ASSERT_TRUE(notes.Save());
    }

    NotesCopy(const std::string& path, const DatabaseStart& start) : m_Type(start.type) {
        m_Notes.SetPath(path);
        EXPECT_TRUE(m_Notes.Load());
    }
    void Add(const std::string& object) override {
        ASSERT_TRUE(m_Notes.AddNote(object, m_Type, "First look"));
    }
    void Edit(const std::string& object) override {
        ASSERT_TRUE(m_Notes.EditNote(object, m_Type, kEditedText));
    }
    void Delete(const std::string& object) override { ASSERT_TRUE(m_Notes.DeleteNote(object, m_Type)); }
    void Save() override { ASSERT_TRUE(m_Notes.SaveIfModified(false)); }
    std::string Record(const std::string& object) const override {
        int32_t id = -1;
        const char* text = m_Notes.GetNote(object, m_Type, id);
        return m_Notes.FindNote(object, m_Type) < 0 ? "absent" : std::string("note: ") + (text ? text : "");
    }
    bool Edited(const std::string& object) const override {
        int32_t id = -1;
        const char* text = m_Notes.GetNote(object, m_Type, id);
        return m_Notes.FindNote(object, m_Type) >= 0 && text && text == kEditedText;
    }
    std::vector<std::string> Objects() const override {
        std::vector<std::string> objects;
        for (const NoteEntry& entry : m_Notes.GetEntries()) {
            const std::string key = entry.key;
            objects.push_back(key.substr(0, key.rfind('_')));
        }
        return objects;
    }

private:
    int m_Type;
    CObjectNotes m_Notes;
};

// The target list: every object, not observed yet; an edit marks one observed.
class TargetListCopy : public DatabaseCopy {
public:
    static std::string Create(const std::string& folder, const DatabaseStart& start) {
        const std::string path = MakeScratchFolder(folder) + "/Targets.tgl";
        std::string text = "Targets\r\n";
        for (const std::string& object : start.objects)
            text += CTargetList::FormatLine({object, start.type, 0, 0, 0, false}) + "\r\n";
        WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }
    static std::unique_ptr<DatabaseCopy> Open(const std::string& path, const DatabaseStart& start) {
        return std::make_unique<TargetListCopy>(path, start);
    }
    static void MakeAgain(const std::string& path, const DatabaseStart& start) {
        std::string text = "Made again\r\n";
        for (const std::string& object : start.objects)
            text += CTargetList::FormatLine({object, start.type, 0, 0, 0, false}) + "\r\n";
        WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    }

    TargetListCopy(const std::string& path, const DatabaseStart& start) : m_Type(start.type) {
        WriteProfileString("TargetList", "Path", path);
        m_List.LoadSettings();
        AppProfile().DeleteSection("TargetList");
        EXPECT_TRUE(m_List.Load());
    }
    void Add(const std::string& object) override { ASSERT_TRUE(m_List.Add(object, m_Type, false, true)); }
    void Edit(const std::string& object) override {
        ASSERT_TRUE(m_List.MarkObserved(object, m_Type, 12, 8, 2025, true));
    }
    void Delete(const std::string& object) override { ASSERT_TRUE(m_List.Remove(object, m_Type, true)); }
    void Save() override { ASSERT_TRUE(m_List.Save(true)); }
    std::string Record(const std::string& object) const override {
        const TargetListEntry* entry = Find(object);
        if (!entry) return "absent";
        return entry->observed ? StrFormat("observed %d-%d-%d", entry->year, entry->month, entry->day)
                               : "not observed";
    }
    bool Edited(const std::string& object) const override {
        const TargetListEntry* entry = Find(object);
        return entry && entry->observed;
    }
    std::vector<std::string> Objects() const override {
        std::vector<std::string> objects;
        for (const TargetListEntry& entry : m_List.GetEntries())
            objects.push_back(entry.name);
        std::sort(objects.begin(), objects.end());
        return objects;
    }

private:
    const TargetListEntry* Find(const std::string& object) const {
        for (const TargetListEntry& entry : m_List.GetEntries())
            if (entry.name == object) return &entry;
        return nullptr;
    }

    int m_Type;
    CTargetList m_List;
};

inline const SharedDatabase kSharedLog{"Log", &LogCopy::Create, &LogCopy::Open, &LogCopy::MakeAgain};
inline const SharedDatabase kSharedNotes{"Notes", &NotesCopy::Create, &NotesCopy::Open,
                                         &NotesCopy::MakeAgain};
inline const SharedDatabase kSharedTargetList{"TargetList", &TargetListCopy::Create, &TargetListCopy::Open,
                                              &TargetListCopy::MakeAgain};
