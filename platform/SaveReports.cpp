#include "SaveReports.h"

#include "Format.h"
#include "MessageBox.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace {

// The files warned of this run, as FileReplacedBySave names them. With tell, file is counted
// among them; true when it was not yet. Never destroyed: the settings are saved as the program's
// last static objects go, which may warn too.
bool NotToldYet(const std::string& file, bool tell) {
    static auto* toldLock = new std::mutex;
    static auto* told = new std::set<std::string>;
    const std::lock_guard<std::mutex> hold(*toldLock);
    return tell ? told->insert(file).second : told->count(file) == 0;
}

// A warning held back, for the file its save replaced.
struct HeldReport {
    std::string file;
    std::string text;
};

// The deferrals that live on this thread, and the warnings they hold while any does (plain
// values, which the end of the thread or of the program leaves usable to the last save).
thread_local int deferrals = 0;
thread_local std::vector<HeldReport>* held = nullptr;

}  // namespace

void ReportUnconfirmedSave(const std::string& kind, const std::string& path, const FileSaveError& error) {
    if (!error.Unconfirmed()) return;
    const std::string file = FileReplacedBySave(path);
    const std::string text = StrFormat(
        "The %s was saved to\n\"%s\",\nbut the system could not confirm that it reached the "
        "disk:\n%s\n\nA power cut now may bring back the file as it was before.",
        kind.c_str(), path.c_str(), error.Reason().c_str());
    if (held) {
        const bool waiting = std::any_of(held->begin(), held->end(),
                                         [&](const HeldReport& report) { return report.file == file; });
        if (!waiting && NotToldYet(file, false)) held->push_back({file, text});
        return;
    }
    if (NotToldYet(file, true)) ShowMessage(text, MsgIcon::Warning);
}

CDeferredSaveReports::CDeferredSaveReports() {
    if (deferrals++ == 0) held = new std::vector<HeldReport>;
}

CDeferredSaveReports::~CDeferredSaveReports() {
    End();
}

void CDeferredSaveReports::End() {
    if (m_Ended) return;
    m_Ended = true;
    if (--deferrals > 0) return;
    // Taken first: a message box runs an event loop, whose saves may warn again.
    const std::vector<HeldReport> reports = std::move(*held);
    delete held;
    held = nullptr;
    for (const HeldReport& report : reports)
        if (NotToldYet(report.file, true)) ShowMessage(report.text, MsgIcon::Warning);
}

void CDeferredSaveReports::Withdraw(const std::string& path) {
    if (!held) return;
    const std::string file = FileReplacedBySave(path);
    std::erase_if(*held, [&](const HeldReport& report) { return report.file == file; });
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
