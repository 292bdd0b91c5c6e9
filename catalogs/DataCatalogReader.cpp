#include "DataCatalogReader.h"

#include "Format.h"
#include "MessageBox.h"
#include "NumberText.h"

#include <algorithm>

bool ReadDataCatalogHeader(const std::string& path, std::string& name, std::string& description,
                           bool reportErrors) {
    auto fail = [&](const std::string& text) {
        if (reportErrors) ShowMessage(text, MsgIcon::Error);
        return false;
    };
    CMappedFile file;
    if (!file.Open(path)) return fail(StrFormat("Unable to open file\n\"%s\"", path.c_str()));
    int32_t version = 0;
    std::string title, notes;
    if (DecodeDataCatalogPreamble(file.Bytes(), version, title, notes) != DataCatalogReadStatus::Ok)
        return fail(StrFormat("File \"%s\"\nis not a valid Corvex data catalog file.", path.c_str()));
    if (version > kDataCatalogVersion)
        return fail(
            "Sorry - I don't know how to handle a data file\nwith this format. It was created by a later\n"
            "version of Corvex than this one!");
    name = std::move(title);
    description = std::move(notes);
    return true;
}

void GetFieldText(const DataCatalogEntry& entry, std::span<const uint8_t> record, int32_t fieldIndex,
                  std::string& text) {
    text.clear();
    if (fieldIndex < 0 || fieldIndex >= entry.FieldCount ||
        static_cast<size_t>(fieldIndex) >= entry.Fields.size())
        return;
    const DataCatalogField& f = entry.Fields[static_cast<size_t>(fieldIndex)];
    // The text part is the record after its binary part, as long as the catalogue says and the
    // record holds.
    const int64_t textSize =
        std::min<int64_t>(entry.TextRecordLength, static_cast<int64_t>(record.size()) -
                                                      static_cast<int64_t>(kDataCatalogRecordHeaderSize));
    const int64_t first = std::max<int64_t>(f.FirstColumn, 0);
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(f.LastColumn) + 1, textSize);
    if (end <= first) return;
    const auto* text0 = reinterpret_cast<const char*>(record.data() + kDataCatalogRecordHeaderSize);
    text.assign(text0 + first, static_cast<size_t>(end - first));
}

bool DataCatalogRecordName(const DataCatalogEntry& entry, std::span<const uint8_t> record,
                           std::string& name) {
    const int32_t fields[3] = {entry.NameField1, entry.NameField2, entry.NameField3};
    const std::string* prefixes[3] = {&entry.NamePrefix1, &entry.NamePrefix2, &entry.NamePrefix3};
    const int count = std::clamp(entry.NameFieldCount, 0, 3);
    std::string text;
    for (int i = 0; i < count; ++i) {
        GetFieldText(entry, record, fields[i], text);
        if (!IsBlankText(text)) {
            name = *prefixes[i] + text;
            return true;
        }
    }
    return false;
}

bool CDataCatalogReader::Open(const DataCatalogEntry& entry) {
    Close();
    if (!entry.Loaded || entry.RecordSize < static_cast<int32_t>(kDataCatalogRecordHeaderSize)) return false;
    if (!m_File.Open(entry.Path)) return false;
    m_FirstRecordOffset = entry.FirstRecordOffset;
    m_RecordSize = entry.RecordSize;
    return true;
}

void CDataCatalogReader::Close() {
    m_File.Close();
}

void CDataCatalogReader::ReadRecords(int32_t first, int32_t end, const Visitor& visit) const {
    if (!m_File.IsOpen()) return;
    const auto bytes = m_File.Bytes();
    for (int64_t i = std::max(first, 0); i < end; ++i) {
        const int64_t offset = m_FirstRecordOffset + i * m_RecordSize;
        // A file that became shorter than its header says ends the scan, as a short read would.
        if (offset + m_RecordSize > static_cast<int64_t>(bytes.size())) return;
        const auto record = bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(m_RecordSize));
        if (!visit(record, DecodeDataCatalogRecord(record), static_cast<int32_t>(offset))) return;
    }
}

bool CDataCatalogReader::ReadRecordAt(int32_t offset, std::vector<uint8_t>& record) const {
    if (!m_File.IsOpen() || offset < 0) return false;
    const auto bytes = m_File.Bytes();
    if (static_cast<int64_t>(offset) + m_RecordSize > static_cast<int64_t>(bytes.size())) return false;
    const auto from = bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(m_RecordSize));
    record.assign(from.begin(), from.end());
    return true;
}
