#include "SaveReports.h"

#include "Format.h"
#include "MessageBox.h"

#include <mutex>
#include <set>

void ReportUnconfirmedSave(const std::string& kind, const std::string& path, const FileSaveError& error) {
    if (!error.Unconfirmed()) return;
    static std::mutex toldLock;
    static std::set<std::string> told;
    {
        const std::lock_guard<std::mutex> hold(toldLock);
        if (!told.insert(FileReplacedBySave(path)).second) return;
    }
    ShowMessage(
        StrFormat("The %s was saved to\n\"%s\",\nbut the system could not confirm that it reached the "
                  "disk:\n%s\n\nA power cut now may bring back the file as it was before.",
                  kind.c_str(), path.c_str(), error.Reason().c_str()),
        MsgIcon::Warning);
}

std::string SaveFailureText(const std::string& cannotCreate, const std::string& path,
                            const FileSaveError& error) {
    std::string text = cannotCreate;
    if (!error.folder.empty()) {
        // The file of that folder the new one was to replace: for a link, the file it names.
        const std::string replaced = FileReplacedBySave(path);
        const size_t slash = replaced.rfind('/');
        const std::string name = slash == std::string::npos ? replaced : replaced.substr(slash + 1);
        text = StrFormat("Unable to create a new file in the folder\n\"%s\"\nto save \"%s\"",
                         error.folder.c_str(), name.c_str());
    }
    // The system's reason on a line of its own.
    if (error.code != 0) {
        text += '\n';
        text += error.Reason();
    }
    return text;
}
