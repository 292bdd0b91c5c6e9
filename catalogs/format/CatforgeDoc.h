// The document of Catforge: one catalog definition, saved to and opened from a catalog definition
// document (.cdd), and the result of its last compilation, which WriteDataCatalog writes as a
// data catalog file (.cvd).
//
// The class is free of any window code: the program's document framework calls OnNewDocument,
// OnOpenDocument and OnSaveDocument, and the Compile command hands WriteDataCatalog a function
// that asks the user where to save. Failures are reported through ShowMessage.
#pragma once

#include "CatalogDefinition.h"
#include "DataCatalogFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Asks where to save the compiled catalogue, proposing a path; false when the user cancels.
using DataCatalogFileChooser = std::function<bool(const std::string& proposedPath, std::string& chosenPath)>;

class CCatforgeDoc {
public:
    CCatforgeDoc() = default;

    // Resets the definition to its defaults; true.
    bool OnNewDocument();
    // Sets every member to its default and discards the compiled records.
    void DeleteContents();
    // Reads a .cdd file. A file that cannot be read leaves the document as it was; a file of
    // another kind, or a damaged one, leaves it at its defaults. Each failure shows its message.
    // On success the path is the document's and the modified flag is cleared.
    bool OnOpenDocument(const std::string& path);
    // Writes a .cdd file (atomically: a failed save leaves the old file). On success the path is
    // the document's and the modified flag is cleared; on failure a message, and the flag stays.
    bool OnSaveDocument(const std::string& path);

    // Compiles a symbol drawing text into codes (SymbolLanguage.h); false when a number does not
    // fit the 16-bit codes (it is left out).
    static bool CompileSymbol(std::string_view drawingText, std::vector<int16_t>& codes);

    // The name proposed for the compiled file: the document's path with the extension of its
    // file name replaced by ".cvd" (appended when the file name has none; dots in folder names
    // are not extensions), or "Untitled.cvd" without a path.
    std::string ProposedDataCatalogName() const;
    // Asks for the file name through chooseFile and writes the compiled catalogue there; false
    // when the user cancels (nothing is written) or the file cannot be written.
    bool WriteDataCatalog(const DataCatalogFileChooser& chooseFile);
    // Writes the compiled catalogue to path, compiling every user symbol afresh, and reports the
    // result. Refused with a message when a user symbol holds a number that does not fit 16 bits.
    bool WriteDataCatalogFile(const std::string& path);

    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }
    bool IsModified() const { return m_Modified; }
    void SetModifiedFlag(bool modified = true) { m_Modified = modified; }

    CatalogDefinition m_Definition;

    // The last compilation: never saved in the .cdd file, replaced by each compilation.
    int32_t m_RecordCount = 0;
    int32_t m_RecordSize = 0;        // record length + 68
    std::vector<uint8_t> m_Records;  // m_RecordCount records of m_RecordSize bytes, by right ascension
    int32_t m_FirstRA = 0;
    int32_t m_LastRA = 0;
    std::array<int32_t, kHourIndexSize> m_HourIndex{};

private:
    std::string m_PathName;
    bool m_Modified = false;
};
