// The Yale Bright Star Catalogue, 5th revised edition, in its published fixed-column format.
//
// How the files are indexed (folder "star\bsc5"; opened within each call):
// - bsc5.dat: one 197-character record plus CR LF (199 bytes) per star, record n - 1 for HR n;
//   character 197 (offset 196) is '*' when the catalogue has remarks for the star.
// - remarks.dat: the remarks in their published format, 132 characters plus CR LF (134 bytes) a
//   line, sorted by HR number (the decimal number in the first five characters); a star may have
//   several consecutive lines.
#pragma once

#include <cstddef>
#include <string>

// The files this reader opens (the program's relative names).
inline constexpr const char* kBsc5RecordFile = "star\\bsc5\\bsc5.dat";
inline constexpr const char* kBsc5RemarkFile = "star\\bsc5\\remarks.dat";

constexpr size_t kBsc5RecordSize = 199;
constexpr size_t kBsc5RemarkLineSize = 134;

// The 199 bytes of HR number hr, and whether it has remarks; false when hr is outside 1..32767
// or outside the file, or the file is missing.
bool ReadBsc5Record(int hr, std::string& record, bool& hasRemarks);
// The consecutive remark lines of HR number hr, as count x 134 bytes; false with count 0 when it
// has none or the file is missing or ends in a partial line.
bool ReadBsc5Remarks(int hr, std::string& lines, int& count);
