/*
 * Encodes deep-sky records into fixed layouts and writes them as data files below a root
 * directory. CFieldWriterIo is handed to the field functions that describe each record type, so an
 * Encode function only has to pick the right one. The detail catalogues go through
 * WriteDetailCatalog, which makes a record file in the given order and an index sorted by database
 * record number; the LEDA writer first lays out a separate name file. Saving ends in the text form
 * of WriteDeepSkyDataFile, which prepares the directory and releases mapped files first.
 */
#include "DeepSkyWriters.h"

#include "StarFileAccess.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

// Cuts first and then pads with blanks, so exactly n characters are written and the fields after
// this one keep their offsets. With n = 5, "M31" gets two blanks and "NGC224" becomes "NGC22". The
// caller's string is not changed.
void CFieldWriterIo::Fixed(std::string& s, size_t n) {
    std::string field = s.substr(0, n);
    field.resize(n, ' ');
    m_writer.WriteRawString(field);
}

// The field function is a template over the io class; instantiated with CFieldWriterIo it writes
// the fields it visits. The same pattern serves the record types below.
std::vector<uint8_t> EncodeDeepSkyRecord(const DeepSkyRecord& record) {
    return EncodeRecord(record, DeepSkyRecordFields<CFieldWriterIo>);
}
std::vector<uint8_t> EncodeNgcIcRecord(const NgcIcRecord& record) {
    return EncodeRecord(record, NgcIcRecordFields<CFieldWriterIo>);
}
std::vector<uint8_t> EncodeSacRecord(const SacRecord& record) {
    return EncodeRecord(record, SacRecordFields<CFieldWriterIo>);
}
std::vector<uint8_t> EncodeLedaRecord(const LedaRecord& record) {
    return EncodeRecord(record, LedaRecordFields<CFieldWriterIo>);
}
std::vector<uint8_t> EncodeHarrisRecord(const HarrisRecord& record) {
    return EncodeRecord(record, HarrisRecordFields<CFieldWriterIo>);
}
std::vector<uint8_t> EncodePnRecord(const PnRecord& record) {
    return EncodeRecord(record, PnRecordFields<CFieldWriterIo>);
}

bool WriteDeepSkyDataFile(const std::string& dataRoot, const std::string& relativePath, std::string_view text,
                          std::string* error) {
    // Relative paths may use backslashes, which are ordinary file name characters outside Windows;
    // without the replacement no subdirectory would be recognised there.
    std::string native = relativePath;
    std::replace(native.begin(), native.end(), '\\', '/');
    const fs::path path = fs::path(dataRoot) / native;
    std::error_code ec;
    // An existing directory makes this call return false without setting ec, so the error code is
    // tested and not the result.
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The readers keep a data file mapped for the run: a file written anew is read anew.
    starfiles::ReleaseMappedDataFiles();
    // The release has to come before this step, as Windows does not let a file be replaced while
    // it is mapped.
    return SaveFileAtomically(path.string(), text, error);
}

bool WriteDeepSkyDataFile(const std::string& dataRoot, const std::string& relativePath,
                          const std::vector<uint8_t>& bytes, std::string* error) {
    // The length is passed explicitly, so zero bytes in the data do not end it early.
    return WriteDeepSkyDataFile(dataRoot, relativePath,
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                error);
}

namespace {

// The index and the record file of one detail catalogue.
template <class Record, class Encode>
bool WriteDetailCatalog(const std::string& dataRoot, const char* indexFile, const char* recordFile,
                        size_t recordSize, const std::vector<std::pair<int32_t, Record>>& entries,
                        Encode encode, std::string* error) {
    // entries[k] becomes record k of the record file, and the index leads from a database record
    // number to k. Entries for database records 40, 7, 19 are stored in that order, while the
    // index reads (7, 1), (19, 2), (40, 0).
    std::vector<DetailIndexEntry> index;
    CBinaryWriter records;
    std::set<int32_t> seen;
    for (size_t k = 0; k < entries.size(); ++k) {
        // A database record may have only one detail record here. This failure and the size check
        // below return before any file is saved.
        if (!seen.insert(entries[k].first).second) {
            if (error) *error = "database record listed twice in a detail catalogue";
            return false;
        }
        const std::vector<uint8_t> bytes = encode(entries[k].second);
        // Records have no separators, so record k starts at k times recordSize; a single record of
        // another length would shift all those after it.
        if (bytes.size() != recordSize) {
            if (error) *error = "detail record of the wrong size";
            return false;
        }
        records.WriteBytes(bytes.data(), bytes.size());
        index.push_back(DetailIndexEntry{entries[k].first, static_cast<int32_t>(k)});
    }
    // An unstable sort is enough, because the set above has ruled out equal keys.
    std::sort(index.begin(), index.end(),
              [](const DetailIndexEntry& a, const DetailIndexEntry& b) { return a.Record < b.Record; });
    CBinaryWriter indexBytes;
    CFieldWriterIo io(indexBytes);
    for (DetailIndexEntry& entry : index)
        DetailIndexEntryFields(io, entry);
    return WriteDeepSkyDataFile(dataRoot, indexFile, indexBytes.Bytes(), error) &&
           WriteDeepSkyDataFile(dataRoot, recordFile, records.Bytes(), error);
}

}  // namespace

// File names, record size and encoder must belong to the same record type. A wrong size constant
// shows up only at run time, as an error on the first entry.
bool WriteNgcIcCatalog(const std::string& dataRoot,
                       const std::vector<std::pair<int32_t, NgcIcRecord>>& entries, std::string* error) {
    return WriteDetailCatalog(dataRoot, kNgcIcIndexFile, kNgcIcRecordFile, kNgcIcRecordSize, entries,
                              EncodeNgcIcRecord, error);
}

bool WriteSacCatalog(const std::string& dataRoot, const std::vector<std::pair<int32_t, SacRecord>>& entries,
                     std::string* error) {
    return WriteDetailCatalog(dataRoot, kSacIndexFile, kSacRecordFile, kSacRecordSize, entries,
                              EncodeSacRecord, error);
}

bool WriteHarrisCatalog(const std::string& dataRoot,
                        const std::vector<std::pair<int32_t, HarrisRecord>>& entries, std::string* error) {
    return WriteDetailCatalog(dataRoot, kHarrisIndexFile, kHarrisRecordFile, kHarrisRecordSize, entries,
                              EncodeHarrisRecord, error);
}

bool WritePnCatalog(const std::string& dataRoot, const std::vector<std::pair<int32_t, PnRecord>>& entries,
                    std::string* error) {
    return WriteDetailCatalog(dataRoot, kPnIndexFile, kPnRecordFile, kPnRecordSize, entries, EncodePnRecord,
                              error);
}

// Names go into one file of fixed-size slots, and each galaxy's record refers to its run of slots.
// Galaxies with 2, 0 and 3 names get the FirstName values 0, 2 and 2.
bool WriteLedaCatalog(const std::string& dataRoot, const std::vector<LedaCatalogEntry>& entries,
                      std::string* error) {
    std::vector<std::pair<int32_t, LedaRecord>> records;
    CBinaryWriter names;
    int32_t slot = 0;
    for (const LedaCatalogEntry& entry : entries) {
        if (entry.Names.size() > static_cast<size_t>(kLedaNameSlots)) {
            if (error) *error = "more than 20 names for one galaxy";
            return false;
        }
        // Works on a copy: FirstName and NameCount are set here, replacing whatever the caller's
        // data held in them.
        LedaRecord data = entry.Data;
        data.FirstName = slot;
        data.NameCount = static_cast<int16_t>(entry.Names.size());
        for (const std::string& name : entry.Names) {
            names.WriteFixedString(name, kLedaNameSlotSize);
            ++slot;
        }
        records.emplace_back(entry.Record, data);
    }
    // The name file is saved last, so a duplicate or wrongly sized record leaves it untouched.
    return WriteDetailCatalog(dataRoot, kLedaIndexFile, kLedaRecordFile, kLedaRecordSize, records,
                              EncodeLedaRecord, error) &&
           WriteDeepSkyDataFile(dataRoot, kLedaNameFile, names.Bytes(), error);
}
