// Report item sets: which columns a tabular report shows, in which order, as a list of item
// numbers. Two vocabularies: observation reports (0-33) and target-list reports (0-11).
//
// Report item file (.rep): binary, little-endian, no header, a sequence of int16 item numbers in
// column order until the end of the file (a final odd byte is ignored). An item may appear more
// than once. Numbers are read as they stand; those outside a vocabulary are left out by the
// options dialogs and give an empty cell (observations) or a placeholder (targets) in the reports.
//
// Stored sets: observation sets in the per-user data folder "Database", target sets in the
// per-user data folder "Target", file name = set name + ".rep". The shipped default sets are
// "Database/default.rep" and "Data/Target/default.rep" under the data root; the observation set
// list shows the shipped and the user's sets.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"

#include <cstdint>
#include <string>
#include <vector>

struct ReportItemName {
    const char* listName;  // in the options dialog
    const char* title;     // the column title
};

inline constexpr int kObsReportItemCount = 34;
inline constexpr int kTargetReportItemCount = 12;
extern const ReportItemName kObsReportItems[kObsReportItemCount];
extern const ReportItemName kTargetReportItems[kTargetReportItemCount];

enum class ReportKind { Observations, Targets };

inline int ReportItemCount(ReportKind kind) {
    return kind == ReportKind::Observations ? kObsReportItemCount : kTargetReportItemCount;
}
// The names of an item, null for a number outside the vocabulary.
const ReportItemName* FindReportItem(ReportKind kind, int item);

std::vector<int16_t> DecodeReportItems(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> EncodeReportItems(const std::vector<int16_t>& items);
// False when the file cannot be read (items empty).
bool ReadReportItemFile(const std::string& path, std::vector<int16_t>& items);
// The same with the read's one answer (FileLoad.h): read, no file, or could not be read and why.
// A set that went to a new file beside path earlier in the run is read from there (ReadUserList);
// the answer names the file read.
FileLoad LoadReportItemFile(const std::string& path, std::vector<int16_t>& items);
// Writes the file whole through a temporary file; false on failure (the old file unchanged). error,
// when given, says why, and after a save whether the system could not confirm it (AtomicSave.h).
bool WriteReportItemFile(const std::string& path, const std::vector<int16_t>& items,
                         FileSaveError* error = nullptr);

// A set name that names a file inside the set folder: not empty, without '/', '\' or "..".
bool IsValidReportSetName(const std::string& name);
// The folder the user's sets of a kind are saved in, ending with '/' (created when missing).
std::string ReportSetFolder(ReportKind kind);
// The file of a stored set (the name must be valid).
std::string ReportSetPath(ReportKind kind, const std::string& name);
// The names of the stored sets: the user's "*.rep" files and, for observation sets, the shipped
// ones too; sorted without regard to case, each name once (the user's file wins). A new file that
// another copy reserved and has not written yet (IsUnwrittenReservation, KeptWork.h) is no set.
std::vector<std::string> ListReportSets(ReportKind kind);
// The path of a set to read: the user's file (also when the set is kept in a new file beside it
// this run), else for observation sets the shipped one; empty when neither exists. A file of the
// user's that a look cannot reach is the user's all the same (its read says why): only a look that
// finds nothing there passes it over.
std::string FindReportSet(ReportKind kind, const std::string& name);
// Reads the set FindReportSet names; Missing, with the user's path, when there is none.
FileLoad LoadReportSet(ReportKind kind, const std::string& name, std::vector<int16_t>& items);
// The default items of a kind from the shipped default set; empty when it is missing.
std::vector<int16_t> ReadDefaultReportItems(ReportKind kind);
