// Reading user data catalog files (.cvd) in the chart.
//
// The header is read in two depths: ReadDataCatalogHeader checks a file and gives its title and
// notes (the catalog list), CDataCatalogSet::LoadCatalogHeader fills a whole DataCatalogEntry.
// Records are never loaded as a whole: the file is sorted by right ascension and its header holds
// an index of the first record of every hour, so a reader maps the file for one operation, reads
// the records of the hours it needs (FirstRecordOffset + index x RecordSize) and lets it go.
#pragma once

#include "DataCatalogEntry.h"
#include "DataCatalogFile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "MappedFile.h"

// Checks magic and version and reads the catalogue's title (name) and notes (description). The
// failures, each with the error icon and only when reportErrors is set: the file cannot be
// opened; it is not a data catalog file (wrong magic, or it ends or counts wrongly before the
// notes are complete); its version is above 1. On failure name and description are unchanged.
bool ReadDataCatalogHeader(const std::string& path, std::string& name, std::string& description,
                           bool reportErrors);

// Copies the columns FirstColumn..LastColumn of a field out of the text part of a record (the
// whole .cvd record, whose text starts at byte 68) into text; empty when the index names no field.
// Columns past the end of the record are not copied.
void GetFieldText(const DataCatalogEntry& entry, std::span<const uint8_t> record, int32_t fieldIndex,
                  std::string& text);

// The name of a record as finds and name filters see it: the first of the catalogue's
// NameFieldCount name fields that is not blank, behind its prefix. False when the catalogue has
// no name fields or all of the record's are blank.
bool DataCatalogRecordName(const DataCatalogEntry& entry, std::span<const uint8_t> record, std::string& name);

// Record access to one loaded catalogue for the length of one operation.
class CDataCatalogReader {
public:
    // Receives a record (its whole bytes), its binary part decoded and its file offset; returns
    // false to stop.
    using Visitor =
        std::function<bool(std::span<const uint8_t> record, const DataCatalogRecord& binary, int32_t offset)>;

    // False when the entry is not loaded or its file cannot be opened.
    bool Open(const DataCatalogEntry& entry);
    void Close();
    bool IsOpen() const { return m_File.IsOpen(); }

    // Visits records first..end-1 in file order; stops early at a record the file does not hold
    // whole or when the visitor says so.
    void ReadRecords(int32_t first, int32_t end, const Visitor& visit) const;
    // The same without decoding: visit(record bytes, file offset) -> bool, for scans that look at
    // a few fields of many records.
    template <class Visit>
    void ForEachRecord(int32_t first, int32_t end, Visit&& visit) const;
    // The whole record at a file offset (as a visitor received it); false when the file does not
    // hold a whole record there.
    bool ReadRecordAt(int32_t offset, std::vector<uint8_t>& record) const;

private:
    CMappedFile m_File;
    int64_t m_FirstRecordOffset = 0;
    int64_t m_RecordSize = 0;
};

template <class Visit>
void CDataCatalogReader::ForEachRecord(int32_t first, int32_t end, Visit&& visit) const {
    if (!m_File.IsOpen()) return;
    const auto bytes = m_File.Bytes();
    for (int64_t i = first < 0 ? 0 : first; i < end; ++i) {
        const int64_t offset = m_FirstRecordOffset + i * m_RecordSize;
        // A file that became shorter than its header says ends the scan, as a short read would.
        if (offset + m_RecordSize > static_cast<int64_t>(bytes.size())) return;
        if (!visit(bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(m_RecordSize)),
                   static_cast<int32_t>(offset)))
            return;
    }
}
