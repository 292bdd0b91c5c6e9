// Writing the deep-sky database's files: every record through the same field list the readers
// use (DeepSkyFiles.h, DeepSkyDetails.h), and whole files saved under the data folder by the
// program's relative names. Used by the tests for their fixtures and by the data-folder build.
#pragma once

#include "BinaryWriter.h"
#include "DeepSkyDetails.h"
#include "DeepSkyFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stores the fields of a record little-endian into a CBinaryWriter.
class CFieldWriterIo {
public:
    explicit CFieldWriterIo(CBinaryWriter& writer) : m_writer(writer) {}

    void I8(int8_t& v) { m_writer.WriteI8(v); }
    void U8(uint8_t& v) { m_writer.WriteU8(v); }
    void I16(int16_t& v) { m_writer.WriteI16(v); }
    void U16(uint16_t& v) { m_writer.WriteU16(v); }
    void I32(int32_t& v) { m_writer.WriteI32(v); }
    void U32(uint32_t& v) { m_writer.WriteU32(v); }
    void F32(float& v) { m_writer.WriteF32(v); }
    void Char(char& v) { m_writer.WriteU8(static_cast<uint8_t>(v)); }
    // Cut to n - 1 bytes so the field stays terminated, padded with zeros.
    void Text(std::string& s, size_t n) { m_writer.WriteFixedString(s, n); }
    // Cut to n bytes, padded with blanks.
    void Fixed(std::string& s, size_t n);
    void Skip(size_t n) { m_writer.WriteZeros(n); }

private:
    CBinaryWriter& m_writer;
};

// One record's bytes by its field list.
template <class Record, class Fields>
std::vector<uint8_t> EncodeRecord(Record record, Fields fields) {
    CBinaryWriter writer;
    CFieldWriterIo io(writer);
    fields(io, record);
    return writer.Bytes();
}

std::vector<uint8_t> EncodeDeepSkyRecord(const DeepSkyRecord& record);
std::vector<uint8_t> EncodeNgcIcRecord(const NgcIcRecord& record);
std::vector<uint8_t> EncodeSacRecord(const SacRecord& record);
std::vector<uint8_t> EncodeLedaRecord(const LedaRecord& record);
std::vector<uint8_t> EncodeHarrisRecord(const HarrisRecord& record);
std::vector<uint8_t> EncodePnRecord(const PnRecord& record);

// Saves bytes as the data file of that relative name ("DeepSky\\Name.idx") under dataRoot:
// backslashes become '/', folders are created, the file is written atomically.
bool WriteDeepSkyDataFile(const std::string& dataRoot, const std::string& relativePath,
                          const std::vector<uint8_t>& bytes, std::string* error = nullptr);
bool WriteDeepSkyDataFile(const std::string& dataRoot, const std::string& relativePath, std::string_view text,
                          std::string* error = nullptr);

// ---- Detail catalogues ----
// Each writes the catalogue's index (sorted by database record number) and its record file (in
// the order given). Entries must not repeat a database record number.
bool WriteNgcIcCatalog(const std::string& dataRoot,
                       const std::vector<std::pair<int32_t, NgcIcRecord>>& entries,
                       std::string* error = nullptr);
bool WriteSacCatalog(const std::string& dataRoot, const std::vector<std::pair<int32_t, SacRecord>>& entries,
                     std::string* error = nullptr);
bool WriteHarrisCatalog(const std::string& dataRoot,
                        const std::vector<std::pair<int32_t, HarrisRecord>>& entries,
                        std::string* error = nullptr);
bool WritePnCatalog(const std::string& dataRoot, const std::vector<std::pair<int32_t, PnRecord>>& entries,
                    std::string* error = nullptr);

// A galaxy of the PGC catalogue with its names; the writer sets NameCount and FirstName.
struct LedaCatalogEntry {
    int32_t Record = -1;
    LedaRecord Data;
    std::vector<std::string> Names;  // at most 19 characters each
};
// Writes leda.idx, leda.dat and ledaname.dat.
bool WriteLedaCatalog(const std::string& dataRoot, const std::vector<LedaCatalogEntry>& entries,
                      std::string* error = nullptr);
