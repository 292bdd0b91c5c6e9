// Saving a file of the data folder under the program's relative name ("star\Tycho2\t2hd.idx"):
// backslashes become '/', the folders are created, and the bytes are written atomically. The
// mappings that the readers keep for the run are let go (ReleaseMappedDataFiles), so that this
// process reads the file as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBinaryWriter;

bool SaveDataFile(const std::string& dataRoot, const char* relativePath, const std::vector<uint8_t>& bytes,
                  std::string* error);
// A text field of exactly width bytes: the text cut to width and padded with pad.
void WritePaddedField(CBinaryWriter& out, std::string_view text, size_t width, char pad);
// Sets *error (when given) and returns false.
bool WriterFailure(std::string* error, const std::string& reason);
