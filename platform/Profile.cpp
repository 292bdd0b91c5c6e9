#include "Profile.h"

#include <QFile>
#include <QSettings>
#include <QString>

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
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, Q(organisation),
                                             Q(application))) {}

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
    return S(m_settings->fileName());
}

bool CProfile::Exists() const {
    return QFile::exists(m_settings->fileName());
}

bool CProfile::Sync() {
    if (m_syncFailed) {
        // QSettings keeps its first error for the rest of its life: after a failed save a fresh
        // object over the same file takes over (the values written since live in Qt's shared
        // per-file cache, so nothing is lost), and the next save reports on its own.
        const QString organisation = m_settings->organizationName();
        const QString application = m_settings->applicationName();
        auto fresh = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation,
                                                 application);
        m_settings = std::move(fresh);
    }
    m_settings->sync();
    m_syncFailed = m_settings->status() != QSettings::NoError;
    return !m_syncFailed;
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
