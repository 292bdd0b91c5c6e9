#include "HorizonProfile.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

void CHorizonProfile::WriteMapFile(CBinaryWriter& file) const {
    file.WriteBytes(m_Altitudes.data(), m_Altitudes.size());
    std::string name = m_FileName.substr(0, kMaxNameLength - 1);
    file.WriteI16(static_cast<int16_t>(name.size() + 1));
    file.WriteRawString(name);
    file.WriteU8(0);
}

void CHorizonProfile::ReadMapFile(CBinaryReader& file, int version) {
    if (version < 7) return;
    std::array<uint8_t, 360> altitudes{};
    file.ReadBytes(altitudes.data(), altitudes.size());
    const int16_t length = file.ReadI16();
    if (length < 0 || length > kMaxNameLength) throw CFileFormatError("horizon name length");
    const std::string stored = file.ReadRawString(static_cast<size_t>(length));
    m_Altitudes = altitudes;
    m_FileName = stored.substr(0, stored.find('\0'));
}
