#include "Profile.h"

#include "AtomicSave.h"
#include "LockFile.h"
#include "ProfileFileText.h"
#include "SaveReports.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string S(const QString& s) {
    return s.toStdString();
}

QString KeyPath(const std::string& section, const std::string& key) {
    return Q(section) + '/' + Q(key);
}

// The key itself and every key below it, as the settings object names them.
QStringList KeysUnder(QSettings& settings, const QString& key) {
    QStringList keys;
    if (settings.contains(key)) keys << key;
    settings.beginGroup(key);
    for (const QString& below : settings.allKeys())
        keys << key + '/' + below;
    settings.endGroup();
    return keys;
}

// The same keys with the same values.
bool SameSettings(const QSettings& a, const QSettings& b, QStringList* differing = nullptr) {
    QStringList keys = a.allKeys();
    for (const QString& key : b.allKeys())
        if (!a.contains(key)) keys << key;
    bool same = true;
    for (const QString& key : keys)
        if (a.value(key) != b.value(key)) {
            same = false;
            if (differing) *differing << key;
        }
    return same;
}

// The values of a under keys, and no other key, in b.
bool SameValues(const QSettings& a, const QStringList& keys, const QSettings& b) {
    const QSet<QString> given(keys.begin(), keys.end());
    for (const QString& key : b.allKeys())
        if (!given.contains(key)) return false;
    for (const QString& key : keys)
        if (a.value(key) != b.value(key)) return false;
    return true;
}

// Whether the text the settings class wrote of the keys given to a working copy, read back as
// `read`, came out whole. A write cut short by a full disk can leave no mark on the settings
// object: the text then stops inside a line (the settings class ends every line it writes), or
// lacks keys it was given.
bool WrittenWhole(const std::string& text, const QStringList& given, QSettings& read) {
    if (!text.empty() && text.back() != '\n') return false;
    const QStringList readKeys = read.allKeys();
    const QSet<QString> found(readKeys.begin(), readKeys.end());
    for (const QString& key : given)
        if (!found.contains(key)) return false;
    return true;
}

// The same for every key of the settings given.
bool WrittenWhole(const std::string& text, QSettings& given, QSettings& read) {
    QStringList keys;
    for (const QString& key : given.allKeys())
        // A key that cannot be asked for by its name (read from "=1") is not written as it was read.
        if (given.contains(key)) keys << key;
    return WrittenWhole(text, keys, read);
}

}  // namespace

// The settings of one file, shared by the profile objects of that file in this process.
//
// The settings live in a settings object over a private file of its own, which nothing else reads
// or writes; the settings file itself is only ever read whole into private copies and written
// whole (SaveFileAtomically), under the lock file the settings tools take.
class CProfileFile : public QObject {
public:
    CProfileFile(std::string path, ProfileAccess access);
    ~CProfileFile() override;

    // The settings object would write its private file by itself, now and then, as soon as the
    // event loop runs after a change: of no use, so it is stopped. In its place every change asks
    // for a Sync once the event loop runs.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) return true;
        return QObject::eventFilter(watched, event);
    }

    QSettings& Settings() { return *m_settings; }
    void Change(const QString& key, const QVariant& value);
    void Remove(const QString& key);
    bool RemoveFile();
    bool Sync();
    // Reads what another program wrote to the file since this profile last read or wrote it, with
    // this run's changes over it.
    void Refresh();
    bool CanWriteFile() const;
    void DropChanges();
    void StopWriting();

    const std::string path;
    // Only read: the file, and the folder it is in, are never written.
    const bool readOnly;
    std::string syncError;
    // Of the last Sync that the system refused: the file that refused, or whose folder did (the
    // file a link names, for a link), and the refusal; no error number after any other Sync.
    std::string syncFailedFile;
    FileSaveError syncFailure;
    // The failure the user was told of (FailureSaid), until a Sync saves.
    std::string toldFailure;
    // What tells one failure from another, so that the same one is told once.
    std::string FailureSaid() const {
        return syncError + '\n' + syncFailedFile + '\n' + std::to_string(static_cast<int>(syncFailure.step)) +
               ' ' + std::to_string(syncFailure.code) + '\n' + syncFailure.folder;
    }
    bool damaged = false;
    std::string damagedCopy;
    std::string damagedCopyError;
    bool DamagedNotCopied() const { return damaged && damagedCopy.empty(); }
    bool WritesWithheld() const { return readOnly || DamagedNotCopied() || !unreadWhenOpened.empty(); }
    // Why the file could not be read when it was last looked at (errno); 0 when it was read or
    // there was none.
    int readError = 0;
    // Why the settings of the file, which was read, could not be taken from it; empty when they were.
    std::string unreadReason;
    // Why the settings of the file that was there could not be taken from it when it was opened
    // (it could not be read, or taken into a working copy); empty when they were.
    std::string unreadWhenOpened;

private:
    void Changed();
    // The settings of text in a settings object over a new private file; null when the private
    // folder cannot take it.
    std::unique_ptr<QSettings> OpenPrivate(const std::string& text, const char* purpose);
    // Whether every value read into settings from text can be asked for by its name and comes
    // back as it is once the settings class has written it and read it again.
    bool ReadsBack(QSettings& settings, std::string_view text);
    // Makes the settings those of the file's bytes now, with this run's changes over them. False
    // when the bytes do not read cleanly and `keep` is false, or no copy of them could be kept.
    // `unclean` (if given) says whether the bytes did not read cleanly.
    bool TakeFile(const std::optional<std::string>& now, bool keep, std::string& why,
                  bool* unclean = nullptr);
    void UseSettings(std::unique_ptr<QSettings> settings);
    // Writes the file; false with why, and, when the system refused, the file and the refusal
    // (syncFailedFile, syncFailure).
    bool WriteFile(std::string& why);
    // The system refused the save of file: why in its words, and the refusal as a save's is told.
    void Refused(const std::string& file, const FileSaveError& failure, std::string& why);
    void Saved();
    bool Serialize(std::string& bytes, std::string& why);

    // Where this profile keeps its own files: the settings as it works on them, and the copies it
    // reads and writes on the way to the settings file.
    QTemporaryDir m_private;
    int m_privateFiles = 0;
    // Why the last working copy could not be made.
    std::string m_privateError;
    std::unique_ptr<QSettings> m_settings;
    // What this run changed and has not written yet, key by key: the value, or none for a key
    // removed. A save puts these over the file as it is then.
    std::map<std::string, std::optional<std::string>> m_changes;
    // The file's bytes as this profile last read or wrote them (none: there was no file); unknown
    // when they could not be read. Another program changed the file when it holds others.
    std::optional<std::string> m_seen;
    bool m_seenKnown = false;
    // The clean text the settings were made from, or that was written last: the sections keep
    // their places in it when the file is written.
    std::string m_base;
    // The file read as damaged and was kept: the next Sync writes it clean even without changes.
    bool m_rewrite = false;
    // The last save did not reach the file.
    bool m_fileBehind = false;
    // Nothing more is written (StopWriting), until the settings start afresh.
    bool m_writingStopped = false;
    bool m_queued = false;
};

namespace {

// The shared settings of every file some profile object has open.
std::shared_ptr<CProfileFile> OpenProfileFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<CProfileFile>> open;
    const std::lock_guard<std::mutex> lock(mutex);
    for (auto it = open.begin(); it != open.end();)
        it = it->second.expired() ? open.erase(it) : std::next(it);
    if (std::shared_ptr<CProfileFile> file = open[path].lock()) {
        // A new profile object reads the file as it is now, as a new settings object does.
        file->Refresh();
        return file;
    }
    auto file = std::make_shared<CProfileFile>(path, ProfileAccess::ReadWrite);
    open[path] = file;
    return file;
}

// The settings file as it is now: its bytes, or none when it is missing (also where a file stands
// in the place of one of its folders). False, with the system's error, when it is there but cannot
// be read.
bool ReadFileNow(const std::string& path, std::optional<std::string>& now, int& error) {
    std::string bytes;
    error = 0;
    now.reset();
    if (ReadSettingsFile(path, bytes, &error)) {
        now = std::move(bytes);
        return true;
    }
    if (error != ENOENT && error != ENOTDIR) return false;
    error = 0;
    return true;
}

}  // namespace

CProfileFile::CProfileFile(std::string filePath, ProfileAccess access)
    : path(std::move(filePath)), readOnly(access == ProfileAccess::ReadOnly) {
    int error = 0;
    m_seenKnown = ReadFileNow(path, m_seen, error);
    readError = m_seenKnown ? 0 : error;
    const std::string bytes = m_seen.value_or(std::string());
    std::string why;
    bool unclean = false;
    if (TakeFile(m_seen, false, why, &unclean)) {
        // Read, or there is none.
    } else if (!unclean) {
        // No working copy could be made.
        unreadReason = why;
        UseSettings(nullptr);
        m_seenKnown = false;
    } else {
        // Damage anywhere in the file shows before anything can write it: the file is kept as it
        // was before its clean lines are written in its place.
        damaged = true;
        // Another program's file (an older version's, which a settings tool reads) is left as it
        // is, and nothing is put beside it.
        if (!readOnly) damagedCopy = KeepSettingsBytesCopy(path, bytes, ".damaged", &damagedCopyError);
        m_rewrite = !damagedCopy.empty();
        bool dropped = false;
        const std::string clean = SettingsLinesThatRead(bytes, &dropped);
        std::unique_ptr<QSettings> settings = OpenPrivate(clean, "settings");
        if (!settings) unreadReason = m_privateError;
        UseSettings(std::move(settings));
        m_base = clean;
    }
    // The settings of a file that is there but could not be read, or taken into a working copy
    // (a full temporary folder), read as their defaults. The program writes back what it read, so
    // a save once the file reads again would put those defaults over the user's own settings: the
    // file is left as it is for the run.
    if (readError != 0)
        unreadWhenOpened = SettingsErrorReason(readError);
    else if (m_seen && !unreadReason.empty())
        unreadWhenOpened = unreadReason;
}

CProfileFile::~CProfileFile() {
    // The settings class would write what is pending as it goes.
    if (!m_changes.empty()) Sync();
}

std::unique_ptr<QSettings> CProfileFile::OpenPrivate(const std::string& text, const char* purpose) {
    if (!m_private.isValid()) {
        m_privateError = "no working folder could be made in the temporary folder";
        return nullptr;
    }
    // A new name every time: the settings class keeps what it read of a file by the file's name.
    const QString file = m_private.filePath(QStringLiteral("%1-%2.ini").arg(purpose).arg(++m_privateFiles));
    const std::string name = S(file);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    for (size_t done = 0; error == 0 && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        // The system's reason: the temporary folder on a full disk says "no space left on device".
        m_privateError =
            "no working copy could be made in the temporary folder: " + SettingsErrorReason(error);
        if (fd >= 0) ::unlink(name.c_str());
        return nullptr;
    }
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // A section is read when it is first used: every one is read now.
    settings->allKeys();
    return settings;
}

bool CProfileFile::ReadsBack(QSettings& settings, std::string_view text) {
    if (settings.status() != QSettings::NoError) return false;
    // A key of an empty name ("=1"), or in a section whose name starts or ends with a slash, is
    // read under a name that nothing can ask for.
    for (const QString& key : settings.allKeys())
        if (!settings.contains(key)) return false;
    // The settings class reads escapes it would never write: half of a UTF-16 pair ("\xd800")
    // does not come back once written. What it reads of the lines that may not come back goes
    // through a working copy written and read again (which the system syncs to the disk, at every
    // start and every save after another program's change); the other lines come back as they are.
    const std::string lines = SettingsLinesThatMayNotReadBack(text);
    if (lines.empty()) return true;
    // Without a working copy nothing can be checked, and nothing is called damaged.
    std::unique_ptr<QSettings> those = OpenPrivate(lines, "check");
    if (!those) return true;
    QStringList keys;
    for (const QString& key : those->allKeys())
        if (settings.contains(key)) keys << key;
    const QString thoseFile = those->fileName();
    those.reset();
    QFile::remove(thoseFile);
    if (keys.isEmpty()) return true;
    std::unique_ptr<QSettings> out = OpenPrivate(std::string(), "check");
    if (!out) return true;
    for (const QString& key : keys)
        out->setValue(key, settings.value(key));
    out->sync();
    const QString file = out->fileName();
    const bool written = out->status() == QSettings::NoError;
    out.reset();
    std::string back;
    const bool read = written && ReadSettingsFile(S(file), back);
    QFile::remove(file);
    if (!read) return true;
    std::unique_ptr<QSettings> again = OpenPrivate(back, "check");
    if (!again) return true;
    const bool same = again->status() == QSettings::NoError &&
                      (!WrittenWhole(back, keys, *again) || SameValues(settings, keys, *again));
    const QString againFile = again->fileName();
    again.reset();
    QFile::remove(againFile);
    return same;
}

void CProfileFile::UseSettings(std::unique_ptr<QSettings> settings) {
    // Without a private folder the settings live in a settings object whose file is never made.
    if (!settings)
        settings = std::make_unique<QSettings>(m_private.filePath("unwritten.ini"), QSettings::IniFormat);
    settings->installEventFilter(this);
    const QString old = m_settings ? m_settings->fileName() : QString();
    m_settings = std::move(settings);
    if (!old.isEmpty()) QFile::remove(old);
}

bool CProfileFile::TakeFile(const std::optional<std::string>& now, bool keep, std::string& why,
                            bool* unclean) {
    const std::string bytes = now.value_or(std::string());
    const std::string text(SettingsTextPastByteOrderMark(bytes));
    bool dropped = false;
    const std::string clean = SettingsLinesThatRead(text, &dropped);
    std::unique_ptr<QSettings> taken;
    if (!dropped) {
        taken = OpenPrivate(text, "settings");
        dropped = taken && !ReadsBack(*taken, text);
    }
    if (unclean) *unclean = dropped;
    if (dropped) {
        // Not used, on any way out: a file damaged on disk is read again at every look at it.
        if (taken) {
            const QString name = taken->fileName();
            taken.reset();
            QFile::remove(name);
        }
        if (!keep || readOnly) return false;
        // Damaged on disk since it was read: kept as it is before its clean lines are used.
        std::string copyWhy;
        if (KeepSettingsBytesCopy(path, bytes, ".damaged", &copyWhy).empty()) {
            why = "part of the file does not read, and no copy of it could be made: " + copyWhy;
            return false;
        }
        taken = OpenPrivate(clean, "settings");
    }
    if (!taken) {
        why = m_privateError;
        return false;
    }
    // This run's changes go over what another program wrote (as the settings class merges them).
    for (const auto& [key, value] : m_changes) {
        if (value)
            taken->setValue(Q(key), Q(*value));
        else
            taken->remove(Q(key));
    }
    UseSettings(std::move(taken));
    unreadReason.clear();
    m_base = dropped ? clean : text;
    m_seen = now;
    m_seenKnown = true;
    return true;
}

void CProfileFile::Changed() {
    // After a save that failed the file waits for the next save the program asks for: a retry on
    // every change would write a full disk again and again.
    if (m_fileBehind || m_queued || !QCoreApplication::instance()) return;
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            Sync();
        },
        Qt::QueuedConnection);
}

void CProfileFile::Change(const QString& key, const QVariant& value) {
    m_settings->setValue(key, value);
    m_changes[S(key)] = S(value.toString());
    Changed();
}

void CProfileFile::Remove(const QString& key) {
    const QStringList removed = KeysUnder(*m_settings, key);
    if (removed.isEmpty()) return;
    m_settings->remove(key);
    for (const QString& gone : removed)
        m_changes[S(gone)] = std::nullopt;
    Changed();
}

bool CProfileFile::CanWriteFile() const {
    if (WritesWithheld() || m_writingStopped) return false;
    namespace fs = std::filesystem;
    if (access(path.c_str(), F_OK) == 0) return access(path.c_str(), W_OK) == 0;
    // A file yet to be made: the nearest folder that exists must take it (or the folders to make).
    fs::path folder = fs::path(path).parent_path();
    while (!folder.empty() && access(folder.c_str(), F_OK) != 0 && folder != folder.parent_path())
        folder = folder.parent_path();
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

bool CProfileFile::RemoveFile() {
    if (WritesWithheld()) return false;
    // Every setting goes, the run's with them: the settings start afresh.
    m_writingStopped = false;
    syncFailure = FileSaveError();
    syncFailedFile.clear();
    if (access(std::filesystem::path(path).parent_path().c_str(), F_OK) == 0) {
        const std::unique_ptr<CLockFile> lock = LockSettingsFile(path, &syncError);
        if (!lock) return false;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            syncError = SettingsErrorReason(errno);
            return false;
        }
    }
    m_settings->clear();
    m_changes.clear();
    m_rewrite = false;
    m_base.clear();
    m_seen.reset();
    m_seenKnown = true;
    Saved();
    return true;
}

bool CProfileFile::Sync() {
    syncFailure = FileSaveError();
    syncFailedFile.clear();
    if (WritesWithheld()) {
        // Left alone on purpose: the file as it was is the only copy of the settings it held, its
        // settings were never read, or the file is only read here.
        syncError = readOnly             ? std::string("the settings are only read here")
                    : DamagedNotCopied() ? damagedCopyError
                                         : unreadWhenOpened;
        m_fileBehind = true;
        return false;
    }
    if (m_writingStopped) {
        syncError = "the settings of this session are no longer saved";
        m_fileBehind = true;
        return false;
    }
    if (m_changes.empty() && !m_rewrite) {
        Refresh();
        Saved();
        return true;
    }
    std::string why;
    if (!WriteFile(why)) {
        syncError = why.empty() ? std::string("the file could not be written") : why;
        m_fileBehind = true;
        return false;
    }
    Saved();
    return true;
}

void CProfileFile::Saved() {
    syncError.clear();
    syncFailure = FileSaveError();
    syncFailedFile.clear();
    toldFailure.clear();
    m_fileBehind = false;
}

void CProfileFile::Refused(const std::string& file, const FileSaveError& failure, std::string& why) {
    syncFailedFile = file;
    syncFailure = failure;
    why = SettingsErrorReason(failure.code);
}

void CProfileFile::Refresh() {
    std::optional<std::string> now;
    int error = 0;
    readError = 0;
    if (!ReadFileNow(path, now, error)) {
        readError = error;
        return;
    }
    // A file that no longer reads cleanly waits for the next save, which keeps it.
    std::string why;
    if (!m_seenKnown || now != m_seen) TakeFile(now, false, why);
}

void CProfileFile::DropChanges() {
    m_changes.clear();
    m_rewrite = false;
    m_fileBehind = false;
    m_writingStopped = false;
    std::optional<std::string> now;
    int error = 0;
    std::string why;
    m_seenKnown = false;
    if (ReadFileNow(path, now, error) && TakeFile(now, false, why)) return;
    // The settings as they were last read or written.
    UseSettings(OpenPrivate(m_base, "settings"));
}

void CProfileFile::StopWriting() {
    m_writingStopped = true;
    // No save is asked for by a change from now on (Changed).
    m_fileBehind = true;
}

bool CProfileFile::WriteFile(std::string& why) {
    // A failure of the system names what refused: the file, or the folder that took no new file
    // beside it, of the file a link names.
    const auto refused = [&](const std::string& file, int code, const std::string& folder = std::string()) {
        FileSaveError failure;
        failure.step = FileSaveError::Step::Create;
        failure.code = code;
        failure.folder = folder;
        Refused(file, failure, why);
        return false;
    };
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    if (made) return refused(path, made.value());
    // Made before the lock, so that it ends after it: what the system could not confirm of the
    // file, or of a copy of it kept on the way, is said with the lock let go, since the message
    // waits for the user and the other writers need not.
    CDeferredSaveReports reports;
    // The settings tools, and other copies of the program, write the file under the same lock. The
    // file is named once, as the lock names it (the file a link names, for a link): the look at
    // what another program wrote, the write and the look at what was written are all of that one
    // file, even when a link is pointed elsewhere meanwhile.
    std::string file;
    FileSaveError lockFailure;
    const std::unique_ptr<CLockFile> lock = LockSettingsFile(path, &why, &file, &lockFailure);
    if (!lock) {
        // A look that failed names no file but the one asked for.
        if (lockFailure.code != 0) Refused(file.empty() ? path : file, lockFailure, why);
        return false;
    }
    std::optional<std::string> now;
    int error = 0;
    if (!ReadFileNow(file, now, error)) return refused(file, error);
    if ((!m_seenKnown || now != m_seen) && !TakeFile(now, true, why)) return false;
    std::string text;
    if (!Serialize(text, why)) return false;
    FileSaveError failure;
    if (!SaveFileAtomically(file, text, &failure)) {
        Refused(file, failure, why);
        return false;
    }
    // What is in the file now is what was meant to be written, byte for byte.
    std::string back;
    if (!ReadSettingsFile(file, back, &error)) return refused(file, error);
    if (back != text) {
        why = "the file read back differs from what was written";
        return false;
    }
    m_seen = text;
    m_seenKnown = true;
    m_base = text;
    m_changes.clear();
    m_rewrite = false;
    // Not said by a write at the very end, once the program has gone (nothing could show it).
    if (QCoreApplication::instance()) ReportUnconfirmedSave("settings file", path, failure);
    return true;
}

bool CProfileFile::Serialize(std::string& bytes, std::string& why) {
    // The settings class writes the file's text: over the text the settings were made from, so
    // that the sections keep their places, with every key made as the settings are now.
    why = "the settings could not be written in a form that reads back";
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<QSettings> out = OpenPrivate(m_base, "out");
        if (out && out->status() != QSettings::NoError) out = OpenPrivate(std::string(), "out");
        if (!out) {
            why = m_privateError;
            break;
        }
        for (const QString& key : out->allKeys())
            if (!m_settings->contains(key)) out->remove(key);
        for (const QString& key : m_settings->allKeys()) {
            const QVariant value = m_settings->value(key);
            if (!out->contains(key) || out->value(key) != value) out->setValue(key, value);
        }
        out->sync();
        const QString file = out->fileName();
        const bool written = out->status() == QSettings::NoError;
        out.reset();
        std::string text;
        const bool read = written && ReadSettingsFile(S(file), text);
        QFile::remove(file);
        if (!read) {
            why = "no working copy could be written in the temporary folder";
            break;
        }
        // Checked as the next start will read it. A key that does not come back as it went (made
        // of stray bytes the settings class cannot write back as they were read) is left out.
        std::unique_ptr<QSettings> check = OpenPrivate(text, "check");
        if (!check) {
            why = m_privateError;
            break;
        }
        if (!WrittenWhole(text, *m_settings, *check)) {
            // A key missing here was not written, not one that cannot come back.
            QFile::remove(check->fileName());
            why = "no working copy could be written whole in the temporary folder";
            break;
        }
        QStringList differing;
        const bool same =
            check->status() == QSettings::NoError && SameSettings(*m_settings, *check, &differing);
        QFile::remove(check->fileName());
        if (same) {
            bytes = std::move(text);
            return true;
        }
        for (const QString& key : differing) {
            m_settings->remove(key);
            m_changes.erase(S(key));
        }
    }
    return false;
}

bool ParseProfileInt(const std::string& text, int& value) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;  // saturate
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    value = static_cast<int>(v);
    return true;
}

CProfile::CProfile(const std::string& application, const std::string& organisation)
    : m_file(OpenProfileFile(ProfileFilePath(application, organisation))) {}

CProfile::CProfile(const std::string& application, const std::string& organisation, ProfileAccess access)
    : m_file(access == ProfileAccess::ReadOnly
                 ? std::make_shared<CProfileFile>(ProfileFilePath(application, organisation), access)
                 : OpenProfileFile(ProfileFilePath(application, organisation))) {}

CProfile::~CProfile() = default;

int CProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    const QVariant v = m_file->Settings().value(KeyPath(section, key));
    if (!v.isValid()) return defaultValue;
    int value = defaultValue;
    if (!ParseProfileInt(S(v.toString()), value)) return defaultValue;
    return value;
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const QVariant v = m_file->Settings().value(KeyPath(section, key));
    if (!v.isValid()) return defaultValue;
    return S(v.toString());
}

std::vector<unsigned char> CProfile::GetBinary(const std::string& section, const std::string& key) const {
    const QVariant v = m_file->Settings().value(KeyPath(section, key));
    if (!v.isValid()) return {};
    const QByteArray bytes = QByteArray::fromHex(v.toString().toLatin1());
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool CProfile::WriteInt(const std::string& section, const std::string& key, int value) {
    m_file->Change(KeyPath(section, key), QString::number(value));
    return m_file->CanWriteFile();
}

bool CProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    m_file->Change(KeyPath(section, key), Q(value));
    return m_file->CanWriteFile();
}

bool CProfile::WriteBinary(const std::string& section, const std::string& key,
                           const std::vector<unsigned char>& value) {
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
    m_file->Change(KeyPath(section, key), QString::fromLatin1(bytes.toHex()));
    return m_file->CanWriteFile();
}

bool CProfile::HasKey(const std::string& section, const std::string& key) const {
    return m_file->Settings().contains(KeyPath(section, key));
}

bool CProfile::DeleteKey(const std::string& section, const std::string& key) {
    m_file->Remove(KeyPath(section, key));
    return m_file->CanWriteFile();
}

bool CProfile::DeleteSection(const std::string& section) {
    m_file->Remove(Q(section));
    return m_file->CanWriteFile();
}

bool CProfile::DeleteAll() {
    return m_file->RemoveFile();
}

std::vector<std::string> CProfile::Sections() const {
    QSettings& settings = m_file->Settings();
    std::vector<std::string> out;
    for (const QString& g : settings.childGroups())
        out.push_back(S(g));
    // Keys outside any section are kept under "General" by the INI format.
    if (!settings.childKeys().isEmpty()) out.push_back("General");
    return out;
}

std::vector<std::string> CProfile::Keys(const std::string& section) const {
    QSettings& settings = m_file->Settings();
    std::vector<std::string> out;
    settings.beginGroup(Q(section));
    for (const QString& k : settings.childKeys())
        out.push_back(S(k));
    settings.endGroup();
    return out;
}

std::string CProfile::FilePath() const {
    return m_file->path;
}

bool CProfile::Exists() const {
    return QFile::exists(Q(m_file->path));
}

bool CProfile::Sync() {
    return m_file->Sync();
}

void CProfile::DropChanges() {
    m_file->DropChanges();
}

void CProfile::StopWriting() {
    m_file->StopWriting();
}

const std::string& CProfile::SyncError() const {
    return m_file->syncError;
}

const std::string& CProfile::SyncFailedFile() const {
    return m_file->syncFailedFile;
}

const FileSaveError& CProfile::SyncFailure() const {
    return m_file->syncFailure;
}

bool CProfile::SyncFailureTold() const {
    return !m_file->syncError.empty() && m_file->toldFailure == m_file->FailureSaid();
}

void CProfile::SetSyncFailureTold() {
    if (!m_file->syncError.empty()) m_file->toldFailure = m_file->FailureSaid();
}

bool CProfile::WasDamaged() const {
    return m_file->damaged;
}

const std::string& CProfile::DamagedCopy() const {
    return m_file->damagedCopy;
}

const std::string& CProfile::DamagedCopyError() const {
    return m_file->damagedCopyError;
}

bool CProfile::WritesWithheld() const {
    return m_file->WritesWithheld();
}

int CProfile::ReadError() const {
    return m_file->readError;
}

const std::string& CProfile::UnreadReason() const {
    return m_file->unreadReason;
}

const std::string& CProfile::UnreadWhenOpened() const {
    return m_file->unreadWhenOpened;
}

std::string ProfileFilePath(const std::string& application, const std::string& organisation) {
    return S(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + Q(organisation) +
             '/' + Q(application) + QStringLiteral(".ini"));
}

CProfile& AppProfile() {
    static CProfile profile;
    return profile;
}

int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) {
    return AppProfile().GetInt(section, key, defaultValue);
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue) {
    return AppProfile().GetString(section, key, defaultValue);
}

bool WriteProfileInt(const std::string& section, const std::string& key, int value) {
    return AppProfile().WriteInt(section, key, value);
}

bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value) {
    return AppProfile().WriteString(section, key, value);
}
