#include "Profile.h"

#include "ProfileFileText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>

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

// Whether the file at path holds every value `settings` holds, as the settings class reads it:
// read from a copy of its bytes, which no settings object of this process has cached.
enum class FileCheck { Whole, CutShort, Unknown };

FileCheck CheckFileHoldsEveryValue(const QSettings& settings, const std::string& path) {
    std::string bytes;
    if (!ReadSettingsFile(path, bytes)) return FileCheck::Unknown;
    QTemporaryDir folder;
    if (!folder.isValid()) return FileCheck::Unknown;
    const QString copyPath = folder.filePath(QStringLiteral("check.ini"));
    QFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly) ||
        copy.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !copy.flush())
        return FileCheck::Unknown;
    copy.close();
    const QSettings check(copyPath, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        if (check.value(key) != settings.value(key)) return FileCheck::CutShort;
    return FileCheck::Whole;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// The settings class writes its file by itself now and then, as soon as the event loop runs after
// a change. Every such write goes through CProfile::Sync instead, a moment later, so that none
// can leave a file cut short in the whole one's place.
class CProfileSyncFilter : public QObject {
public:
    explicit CProfileSyncFilter(CProfile& profile) : m_Profile(profile) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest) return QObject::eventFilter(watched, event);
        // After a save that failed the file waits for the next save the program asks for: a
        // retry on every change would write a full disk again and again.
        if (!m_Profile.m_FileBehind && !m_Queued) {
            m_Queued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_Queued = false;
                    m_Profile.Sync();
                },
                Qt::QueuedConnection);
        }
        return true;
    }

private:
    CProfile& m_Profile;
    bool m_Queued = false;
};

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
    : m_application(application),
      m_organisation(organisation),
      m_SyncFilter(std::make_unique<CProfileSyncFilter>(*this)),
      m_settings(OpenFile()) {
    m_filePath = S(m_settings->fileName());
    // A section is read when it is first used: every one is read now, so that damage anywhere in
    // the file shows before anything can write it.
    m_settings->allKeys();
    if (m_settings->status() == QSettings::FormatError) KeepDamagedFile();
}

std::unique_ptr<QSettings> CProfile::OpenFile() const {
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, Q(m_organisation),
                                                Q(m_application));
    settings->installEventFilter(m_SyncFilter.get());
    return settings;
}

void CProfile::KeepDamagedFile() {
    m_damaged = true;
    m_damagedCopy = KeepSettingsCopy(m_filePath, ".damaged", &m_damagedCopyError);
    if (!m_damagedCopy.empty()) return;
    // Without a copy the file is never written: the settings are read from and written to a
    // private copy of it instead, which goes when the profile does.
    std::string bytes;
    ReadSettingsFile(m_filePath, bytes);
    m_private = std::make_unique<QTemporaryDir>();
    const QString file = m_private->filePath(QStringLiteral("settings.ini"));
    QFile copy(file);
    if (copy.open(QIODevice::WriteOnly)) copy.write(bytes.data(), static_cast<qint64>(bytes.size()));
    copy.close();
    m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    m_settings->allKeys();
}

CProfile::~CProfile() {
    // The settings class would write what is pending as it goes, without the checks of Sync.
    if (m_settings) Sync();
}

int CProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    const QVariant v = m_settings->value(KeyPath(section, key));
    if (!v.isValid()) return defaultValue;
    int value = defaultValue;
    if (!ParseProfileInt(S(v.toString()), value)) return defaultValue;
    return value;
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const QVariant v = m_settings->value(KeyPath(section, key));
    if (!v.isValid()) return defaultValue;
    return S(v.toString());
}

std::vector<unsigned char> CProfile::GetBinary(const std::string& section, const std::string& key) const {
    const QVariant v = m_settings->value(KeyPath(section, key));
    if (!v.isValid()) return {};
    const QByteArray bytes = QByteArray::fromHex(v.toString().toLatin1());
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool CProfile::WriteInt(const std::string& section, const std::string& key, int value) {
    m_settings->setValue(KeyPath(section, key), QString::number(value));
    return m_settings->isWritable();
}

bool CProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    m_settings->setValue(KeyPath(section, key), Q(value));
    return m_settings->isWritable();
}

bool CProfile::WriteBinary(const std::string& section, const std::string& key,
                           const std::vector<unsigned char>& value) {
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
    m_settings->setValue(KeyPath(section, key), QString::fromLatin1(bytes.toHex()));
    return m_settings->isWritable();
}

bool CProfile::HasKey(const std::string& section, const std::string& key) const {
    return m_settings->contains(KeyPath(section, key));
}

bool CProfile::DeleteKey(const std::string& section, const std::string& key) {
    m_settings->remove(KeyPath(section, key));
    return m_settings->isWritable();
}

bool CProfile::DeleteSection(const std::string& section) {
    m_settings->remove(Q(section));
    return m_settings->isWritable();
}

bool CProfile::DeleteAll() {
    m_settings->clear();
    m_settings->sync();
    const QString path = m_settings->fileName();
    if (QFile::exists(path) && !QFile::remove(path)) return false;
    return true;
}

std::vector<std::string> CProfile::Sections() const {
    std::vector<std::string> out;
    for (const QString& g : m_settings->childGroups())
        out.push_back(S(g));
    // Keys outside any section are kept under "General" by the INI format.
    if (!m_settings->childKeys().isEmpty()) out.push_back("General");
    return out;
}

std::vector<std::string> CProfile::Keys(const std::string& section) const {
    std::vector<std::string> out;
    m_settings->beginGroup(Q(section));
    for (const QString& k : m_settings->childKeys())
        out.push_back(S(k));
    m_settings->endGroup();
    return out;
}

std::string CProfile::FilePath() const {
    return m_filePath;
}

bool CProfile::Exists() const {
    return QFile::exists(Q(m_filePath));
}

bool CProfile::Sync() {
    if (m_private) {
        m_settings->sync();
        return false;  // the file itself is left as it was
    }
    // The settings class keeps the first error it meets for the rest of an object's life: that a
    // file read with stray bytes, or that a save failed. A fresh object over the same file takes
    // over (the values written since live in Qt's shared per-file cache, so nothing is lost), and
    // its status tells of this save alone. A fresh object that reads stray bytes (the file was
    // damaged on disk since it was read) has written it anew: the next one says whether that
    // write reached the file.
    //
    // The settings class writes a new file and puts it in the old one's place, but a write that
    // fails for want of room can go unnoticed (what it wrote reaches the disk only as the file is
    // closed), and a file cut short takes the whole one's place. So the file in place is kept under
    // a second name (a hard link, which needs no room) until the new one has been read back whole;
    // a file cut short gives way to it again, and what it lacked is written at the next save.
    if (m_FileBehind) {
        // The last save did not reach the file: every value is written again, as it stands now.
        for (const QString& key : m_settings->allKeys())
            m_settings->setValue(key, m_settings->value(key));
    }
    const std::string kept = m_filePath + ".saving";
    std::remove(kept.c_str());
    const bool keptOld = ::link(m_filePath.c_str(), kept.c_str()) == 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_settings->status() != QSettings::NoError) m_settings = OpenFile();
        m_settings->sync();
        if (m_settings->status() != QSettings::FormatError) break;
    }
    bool saved = m_settings->status() == QSettings::NoError;
    struct stat written {};
    const bool haveWritten = ::stat(m_filePath.c_str(), &written) == 0;
    const FileCheck check = saved ? CheckFileHoldsEveryValue(*m_settings, m_filePath) : FileCheck::Unknown;
    if (check == FileCheck::CutShort) {
        saved = false;
        // The old file takes its place again, unless another copy of the program has written the
        // file since (its file holds its own save).
        struct stat now {};
        if (keptOld && haveWritten && ::stat(m_filePath.c_str(), &now) == 0 && SameFile(now, written))
            ::rename(kept.c_str(), m_filePath.c_str());
    } else if (check == FileCheck::Unknown) {
        saved = false;
    }
    if (keptOld) std::remove(kept.c_str());
    m_FileBehind = !saved;
    return saved;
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
