// The application profile: per-user settings in sections and keys.
//
// Stored as an INI file under $XDG_CONFIG_HOME/<organisation>/<application>.ini, in the settings
// class's (QSettings) format. The semantics follow the profile functions the program was written
// against:
//  - GetInt reads an integer written as text: leading blanks, an optional sign and decimal digits;
//    anything after the digits is ignored; a missing key or text without digits gives the default.
//  - GetString returns the default when the key is missing.
//  - Write* return false when the file cannot be written at all; Sync says whether the values
//    reached the file, and SyncError why not.
//  - Profile objects of one file in one process share one set of settings, as the settings class's
//    objects of one file do: what one writes the others read.
//  - A save is whole or nothing: the file's new bytes go to a file beside it that is synced and
//    renamed over it, then the folder is synced (AtomicSave.h); a symbolic link keeps pointing at
//    its file. While it saves, the profile holds the lock file that the settings tools hold as they
//    change the file ("<file>.lock"), reads the file as it is on disk, and puts this profile's own
//    changes over what another program wrote meanwhile.
//  - A file that does not read cleanly is copied byte for byte beside itself ("<file>.damaged",
//    or the first free ".damaged.N") when the profile is opened, before anything can write it;
//    the lines that read cleanly are used, and the next Sync writes a clean file of them with the
//    run's changes. When no copy can be made the file is never written (WritesWithheld; every
//    Sync says false) and the settings live for the profile's life. A file reads cleanly when the
//    settings class reads back what it would write of it: every line reads as it stands
//    (SettingsLinesThatRead: UTF-8, any character in it, quotes closed, no line carried on to the
//    next), and every value it reads comes back the same once written and read again. A UTF-8
//    byte-order mark before the first line is read past.
//  - A file that is there but whose settings could not be read when the profile was opened (a
//    file that may not be read, a full temporary folder) is never written for the profile's life:
//    its settings read as their defaults, and written back they would go over the user's own.
// Strings are UTF-8 (they are mostly paths and user texts); callers holding Windows-1252 file text
// convert with Codec.h first.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CProfileFile;
struct FileSaveError;

inline constexpr const char* kProfileOrganisation = "Corvex Software";
inline constexpr const char* kProfileApplication = "Corvex Pro v10";

enum class ProfileAccess {
    ReadWrite,
    // The file is read as it is and never written, nor anything put beside it (not even the copy
    // of a damaged file: its lines that read are used, the others left out); Sync says false.
    // For a program that reads the settings of another version.
    ReadOnly
};

class CProfile {
public:
    explicit CProfile(const std::string& application = kProfileApplication,
                      const std::string& organisation = kProfileOrganisation);
    // A profile of its own, not shared with the other profile objects of the file (ReadOnly).
    CProfile(const std::string& application, const std::string& organisation, ProfileAccess access);
    ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue = std::string()) const;
    std::vector<unsigned char> GetBinary(const std::string& section, const std::string& key) const;
    bool WriteInt(const std::string& section, const std::string& key, int value);
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteBinary(const std::string& section, const std::string& key,
                     const std::vector<unsigned char>& value);

    bool HasKey(const std::string& section, const std::string& key) const;
    bool DeleteKey(const std::string& section, const std::string& key);
    bool DeleteSection(const std::string& section);
    // Removes every section and the file itself.
    bool DeleteAll();
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(const std::string& section) const;
    // The file behind the profile, and whether it exists yet.
    std::string FilePath() const;
    bool Exists() const;
    // Writes pending changes; false when the file could not be written whole (it is then left as
    // it was, SyncError says why, and the values are written at the next Sync). Changes are also
    // written by themselves once the event loop runs after them. With nothing to write, the
    // settings are read again when another program has changed the file.
    bool Sync();
    // Why the last Sync did not write the file, in the system's words in lower case ("no space
    // left on device"); empty after one that did.
    const std::string& SyncError() const;
    // When the system refused the last Sync (SyncFailure().code, an errno; 0 after any other Sync):
    // what refused, for the user to be told as any save's failure is (SaveFailureText,
    // SaveReports.h). SyncFailedFile is the file that could not be read, made or replaced (the
    // file a link names, for a link); SyncFailure().folder, when not empty, is the folder of that
    // file which took no new file beside it (the lock file or the file that was to replace it).
    const std::string& SyncFailedFile() const;
    const FileSaveError& SyncFailure() const;
    // Whether the user has been told of the failure of the last Sync (SetSyncFailureTold): told
    // once, it is not news when a later Sync fails the same way, with no Sync that saved between.
    // False after a Sync that saved.
    bool SyncFailureTold() const;
    void SetSyncFailureTold();
    // Forgets this run's changes that have not reached the file: none of them is written, and the
    // settings read as the file holds them. For a settings tool that has said its save failed.
    void DropChanges();
    // Leaves the file as it is for the rest of the profile's life: neither this run's changes nor
    // any made after this are written (every Sync says false, and Write* false), and the settings
    // read as they are here. For a program that has said, as it ends, that the settings of its
    // session were not saved: a save a moment later, once another program had let the file go,
    // would make that untrue. DropChanges and DeleteAll, which start the settings afresh, write
    // again.
    void StopWriting();

    // The file did not read cleanly when this profile opened it.
    bool WasDamaged() const;
    // Where the damaged file was copied as it was; empty when it could not be (DamagedCopyError
    // then says why, in the system's words, and the file is left as it was).
    const std::string& DamagedCopy() const;
    const std::string& DamagedCopyError() const;
    // The file did not read cleanly and could not be copied, its settings could not be taken from
    // it when the profile opened it (UnreadWhenOpened), or it is only read (ReadOnly): it is left as
    // it is, and the settings live only as long as the profile does (Sync says false, and
    // SyncError why).
    bool WritesWithheld() const;
    // Why the file could not be read when this profile last looked at it (errno: a folder or a file
    // that may not be read, a failing disk); 0 when it was read or there is none. The settings read
    // as empty then, and the file is never written over unread.
    int ReadError() const;
    // Why the settings of a file that was read could not be taken from it: no working copy of them
    // could be made in the temporary folder (a full disk). Empty when they were. They read as empty
    // then.
    const std::string& UnreadReason() const;
    // Why the settings of the file could not be taken from it when this profile opened it, though
    // the file was there: it could not be read (ReadError, in the system's words), or taken into a
    // working copy (UnreadReason). Empty when they were, or there was no file. They read as their
    // defaults then, which the program would write back over the user's own settings once the
    // file reads again: the file is left as it is for the profile's life (WritesWithheld).
    const std::string& UnreadWhenOpened() const;

private:
    std::shared_ptr<CProfileFile> m_file;
};

// The program's own profile ("Corvex Pro v10").
CProfile& AppProfile();

// The file of a profile, as CProfile::FilePath names it, without reading it.
std::string ProfileFilePath(const std::string& application,
                            const std::string& organisation = kProfileOrganisation);

int GetProfileInt(const std::string& section, const std::string& key, int defaultValue);
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue = std::string());
bool WriteProfileInt(const std::string& section, const std::string& key, int value);
bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value);

// Integer parsing with the profile's rules (leading blanks, sign, digits); false without digits.
bool ParseProfileInt(const std::string& text, int& value);
