// What the asteroid catalogue page and the comet catalogue dialog share about their files (not part
// of the public interface): choosing another catalogue, and saving the edited records over the
// file they came from.
#pragma once

#include "AtomicSave.h"

#include <functional>
#include <string>

class QWidget;

namespace catalogfile {

// The file-open dialog of Open: "Catalogs (*.cat)" and all files, default extension "cat", an
// existing file required, starting at `path` (or in `folder` when the path is empty).
struct OpenRequest {
    std::string title;
    std::string path;
    std::string folder;
};
using OpenFunction = std::function<bool(QWidget* parent, const OpenRequest& request, std::string& chosen)>;
bool RunOpenDialog(QWidget* parent, const OpenRequest& request, std::string& chosen);

// How a save of the edited records ended: written, not wanted (the file held other lines and the
// user chose to keep it), or failed (reported).
enum class SaveResult { Saved, Declined, Failed };

// Before the records replace a file that held lines that are neither records nor ';' comments, the
// user is asked; false when the answer is No.
bool ConfirmReplacingForeignLines(const std::string& path, int foreignLines, const char* what);
// Reports a save that failed, with the reason (for a file that is there into a folder that takes
// no new file, what could not be made: SaveReports.h).
void ReportSaveFailure(const std::string& path, const FileSaveError& error);
// The folder of a path with a trailing '/', as the "Paths" section keeps it.
std::string FolderOf(const std::string& path);

}  // namespace catalogfile
