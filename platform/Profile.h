// The application profile: per-user settings in sections and keys.
//
// Stored as an INI file through QSettings under $XDG_CONFIG_HOME/<organisation>/<application>.ini.
// The semantics follow the profile functions the program was written against:
//  - GetInt reads an integer written as text: leading blanks, an optional sign and decimal digits;
//    anything after the digits is ignored; a missing key or text without digits gives the default.
//  - GetString returns the default when the key is missing.
//  - Write* return false when the profile cannot be written at all; Sync says whether the
//    values reached the file.
//  - A file that does not read cleanly (stray bytes, a broken line) is copied byte for byte
//    beside itself ("<file>.damaged", or the first free ".damaged.N") when the profile is opened,
//    before anything can write it; the settings that could be read are used, and the file is
//    written anew at the next Sync. When no copy can be made the profile works on a private copy
//    for the rest of its life and leaves the file as it was (Sync then says false).
// Strings are UTF-8 (they are mostly paths and user texts); callers holding Windows-1252 file text
// convert with Codec.h first.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CProfileSyncFilter;
class QSettings;
class QTemporaryDir;

inline constexpr const char* kProfileOrganisation = "Corvex Software";
inline constexpr const char* kProfileApplication = "Corvex Pro v10";

class CProfile {
public:
    explicit CProfile(const std::string& application = kProfileApplication,
                      const std::string& organisation = kProfileOrganisation);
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
    // it was, and the values are written at the next Sync). The settings class's own writes, as the
    // event loop runs after a change, come here as well.
    bool Sync();

    // The file did not read cleanly when this profile opened it.
    bool WasDamaged() const { return m_damaged; }
    // Where the damaged file was copied as it was; empty when it could not be (DamagedCopyError
    // then says why, in the system's words, and the file is left as it was).
    const std::string& DamagedCopy() const { return m_damagedCopy; }
    const std::string& DamagedCopyError() const { return m_damagedCopyError; }

private:
    friend class CProfileSyncFilter;
    std::unique_ptr<QSettings> OpenFile() const;
    void KeepDamagedFile();

    std::string m_application;
    std::string m_organisation;
    std::string m_filePath;
    // Where a damaged file that could not be copied is read and written instead (it outlives the
    // settings object that writes there).
    std::unique_ptr<QTemporaryDir> m_private;
    // Declared before the settings object it watches, so that it outlives it.
    std::unique_ptr<CProfileSyncFilter> m_SyncFilter;
    std::unique_ptr<QSettings> m_settings;
    // The last save did not reach the file whole.
    bool m_FileBehind = false;
    bool m_damaged = false;
    std::string m_damagedCopy;
    std::string m_damagedCopyError;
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
