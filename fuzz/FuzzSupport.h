// What the fuzzing harnesses share: a private scratch folder and data root per process, the
// split of one input into the files of a format that spans several, and the check that ends a
// run when a reader broke one of its promises.
//
// Every harness defines LLVMFuzzerInitialize (calling fuzz::InitEnvironment first) and
// LLVMFuzzerTestOneInput. Built with libFuzzer they are a fuzzer; built without it (the normal
// build) they link ReplayMain.cpp and run each file of their corpus once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// A promise of the code under test that the input broke: prints it and aborts, which libFuzzer
// and the replay both report as a finding.
#define FUZZ_CHECK(condition) ((condition) ? (void)0 : fuzz::CheckFailed(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

// Once per process: empty XDG folders (so no user's profile or data is touched), the C locale,
// UTC, an empty data root (CORVEX_DATA_ROOT) and message boxes that give their safe answer
// silently. Everything lives under one scratch folder, removed at exit.
void InitEnvironment();
const std::string& ScratchFolder();
const std::string& DataRoot();

// Writes the bytes to a file of the scratch folder (a plain name) and returns its path.
std::string WriteScratchFile(const std::string& name, std::span<const uint8_t> bytes);
// Writes or removes a file of the data root by the program's relative name ("Data\\VSOP87.idx").
void WriteDataFile(const char* relativePath, std::span<const uint8_t> bytes);
void RemoveDataFile(const char* relativePath);

// The parts of an input, separated by kPartSeparator: always `count` parts, the missing ones
// empty; a separator inside the last part belongs to it.
inline constexpr char kPartSeparator[] = "\xF5\xF5PART\xF5\xF5";
std::vector<std::span<const uint8_t>> SplitParts(const uint8_t* data, size_t size, size_t count);
// The inverse, for writing seeds.
std::vector<uint8_t> JoinParts(const std::vector<std::vector<uint8_t>>& parts);

// A table whose file must hold exactly `entries` entries of `entrySize` bytes, from the bytes a
// harness was given: their whole entries, then the last of them repeated (zeros when there is
// none), into table. Keeps inputs small while the reader still sees a table of its size.
void FillTable(std::span<const uint8_t> bytes, size_t entrySize, size_t entries, std::vector<uint8_t>& table);

// A set of files held in memory across runs (starfiles::MemoryDataFiles has this type).
using FileMap = std::map<std::string, std::vector<uint8_t>>;
// Puts a part into files under key, filled out to a table of `entries` entries when entries is
// not 0, unless the part is the one that file was last made from: the readers' tables run to
// thousands of entries, and building them anew for every run would cost more than the reading.
// True when the file changed.
bool SetPart(FileMap& files, const std::string& key, std::span<const uint8_t> part, size_t entrySize = 0,
             size_t entries = 0);

inline std::vector<uint8_t> Bytes(std::span<const uint8_t> span) {
    return std::vector<uint8_t>(span.begin(), span.end());
}
inline std::string Text(std::span<const uint8_t> span) {
    return std::string(span.begin(), span.end());
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
