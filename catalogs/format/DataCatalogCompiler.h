// The Compile command of Catforge: turns the fixed-column text catalogue named by a catalog
// definition into the records of a data catalog file, with J2000 positions, sorted by right
// ascension and indexed by hour, and has the document write them.
//
// The data file is read twice, once to count whole records and once to convert them; the whole
// catalogue is held in memory (N x (record length + 68) bytes). The records are lines of the
// record length, read as blocks of that length: a data file with a line of another length is
// refused with that line's number, since every record after it would be cut from the wrong
// bytes. A file without any line end is taken as records of the record length one after the
// other, and its shorter tail is ignored. A line with words but no digit in a field of its
// right ascension or declination (a heading) is refused with its number too: it has no position,
// and read as 0h 0 degrees its label would sit on the equinox.
// The member names are those of the steps of the command; each step that can fail shows its
// message and returns false, and the command stops at the first such step.
#pragma once

#include "CatforgeDoc.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CDataCatalogCompiler {
public:
    CDataCatalogCompiler();
    ~CDataCatalogCompiler();
    CDataCatalogCompiler(const CDataCatalogCompiler&) = delete;
    CDataCatalogCompiler& operator=(const CDataCatalogCompiler&) = delete;

    // The whole command: CompileRecords, then the document's WriteDataCatalog. True when a file
    // was written.
    bool OnCompile(CCatforgeDoc& doc, const DataCatalogFileChooser& chooseFile);
    // Every step before the writing; on success the document holds the records, the first and
    // last right ascension and the hour index of this compilation (on failure it keeps those of
    // the last one).
    bool CompileRecords(CCatforgeDoc& doc);

    // The longest record whose data catalog file the chart can still address with 32-bit offsets
    // (record size = length + 68, with room for the header).
    static constexpr int32_t kMaxRecordLength = std::numeric_limits<int32_t>::max() - (1 << 20) - 68;

    // Refuses a definition whose record length is below 1 (nothing could be read) or above
    // kMaxRecordLength, or that has a field whose columns do not lie within the record.
    static bool CheckDefinition(const CatalogDefinition& definition);
    // Julian date of the epoch and the precession from it to J2000. "B" followed by the year is a
    // Besselian epoch; any other text is Julian. A Julian epoch of exactly 2000 is not precessed; a
    // Besselian epoch of 2000 is (its Julian date differs). False for a year too large to
    // give a Julian date.
    bool SetupEpoch(const std::string& epoch);
    // Counts the whole records of the data file; false (with a message) when it cannot be
    // opened, holds no whole record, has a line that is not one record long (blank lines at its
    // end aside), or would make a file too large for the chart's offsets.
    static bool CountRecords(const CatalogDefinition& definition, int32_t& count);
    // Converts the first count records of the data file into the buffer (count x (record length
    // + 68) bytes, in file order). False without a message when the file cannot be read again;
    // false with a message when a record holds a value that its binary field cannot store, or
    // words without a digit where its right ascension or declination stands.
    bool BuildRecords(const CatalogDefinition& definition, int32_t count, std::vector<uint8_t>& records);
    // The bytes of one field of a text record, from its start to its end column as they stand;
    // empty for an index that names no field, and cut to the bytes the record has.
    static std::string_view FieldText(const CatalogDefinition& definition,
                                      std::span<const uint8_t> textRecord, int32_t fieldIndex);
    static bool IsBlank(std::string_view text);
    // Precesses a position of the epoch to J2000, in place, radians; right ascension in [0, 2 pi).
    void PrecessToJ2000(double& ra, double& dec);
    // Entry h: the position of the first record in hour h or later; N where there is none.
    static void BuildHourIndex(std::span<const uint8_t> sortedRecords, int32_t recordCount,
                               int32_t recordSize, std::array<int32_t, kHourIndexSize>& hourIndex);

    double EpochJulianDate() const { return m_EpochJD; }
    bool PositionsArePrecessed() const { return !m_NotPrecessed; }

private:
    // False with a message naming the line when a field of the right ascension or declination
    // holds text but no digit: a heading or a line of words has no position to give.
    static bool CheckPositionText(const CatalogDefinition& definition, std::span<const uint8_t> textRecord,
                                  int32_t recordNumber);
    // The binary part of one record; false with a message when a value does not fit its field.
    bool ConvertRecord(const CatalogDefinition& definition, std::span<const uint8_t> textRecord,
                       int32_t recordNumber, DataCatalogRecord& record);

    double m_EpochJD = 2451545.0;  // TT
    bool m_NotPrecessed = true;
    double m_Zeta = 0, m_Z = 0, m_Theta = 0;  // precession angles epoch -> J2000, radians
};

// -1, 0 or 1 by the int32 right ascension of two records.
int CompareRecordRA(std::span<const uint8_t> a, std::span<const uint8_t> b);
