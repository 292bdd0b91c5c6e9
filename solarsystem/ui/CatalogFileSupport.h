// What the asteroid catalogue page and the comet catalogue dialog share about their files (not part
// of the public interface): choosing another catalogue, and the question before a save drops lines
// of the file that are not records.
#pragma once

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

// Before the records replace a file that held lines that are neither records nor ';' comments, the
// user is asked; false when the answer is No.
bool ConfirmReplacingForeignLines(const std::string& path, int foreignLines, const char* what);
// The folder of a path with a trailing '/', as the "Paths" section keeps it.
std::string FolderOf(const std::string& path);

}  // namespace catalogfile
