/*
 * Turns bytes built in memory into a file of the data folder, and gives the other writers their
 * shared failure return and padded text field.
 */
#include "DataFileWriter.h"

#include "BinaryWriter.h"
#include "StarFileAccess.h"

#include <filesystem>

bool WriterFailure(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

bool SaveDataFile(const std::string& dataRoot, const char* relativePath, const std::vector<uint8_t>& bytes,
                  std::string* error) {
    std::string relative(relativePath);
    for (char& c : relative)
        if (c == '\\') c = '/';
    const std::filesystem::path path = std::filesystem::path(dataRoot) / relative;
    // With an error code, create_directories reports a failure here instead of throwing, and
    // folders that already exist are no error.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return WriterFailure(error, "cannot create the folder of " + path.string());
    // The readers keep a data file mapped for the run: a file written anew is read anew.
    starfiles::ReleaseMappedDataFiles();
    return SaveFileAtomically(path.string(), bytes, error);
}

// A text of width bytes or more fills the field completely, with no pad byte or terminator after
// it.
void WritePaddedField(CBinaryWriter& out, std::string_view text, size_t width, char pad) {
    const size_t n = std::min(text.size(), width);
    out.WriteBytes(text.data(), n);
    for (size_t i = n; i < width; ++i)
        out.WriteU8(static_cast<uint8_t>(pad));
}
