#include "Profile.h"

#include "ProfileFileText.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cctype>
#include <climits>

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

}  // namespace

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
    : m_application(application), m_organisation(organisation), m_settings(OpenFile()) {
    m_filePath = S(m_settings->fileName());
    // A section is read when it is first used: every one is read now, so that damage anywhere in
    // the file shows before anything can write it.
    m_settings->allKeys();
    if (m_settings->status() == QSettings::FormatError) KeepDamagedFile();
}

std::unique_ptr<QSettings> CProfile::OpenFile() const {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, Q(m_organisation),
                                       Q(m_application));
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

CProfile::~CProfile() = default;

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
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_settings->status() != QSettings::NoError) m_settings = OpenFile();
        m_settings->sync();
        if (m_settings->status() != QSettings::FormatError) break;
    }
    return m_settings->status() == QSettings::NoError;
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
