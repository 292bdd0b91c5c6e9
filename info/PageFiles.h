// Where the pages of the information and report windows are written, and the style sheets they
// link.
//
// Pages go to a private folder of the user's data folder ("Pages", mode 0700), each created
// exclusively under a new name (prefix, six random characters, ".htm"); nothing is ever written
// under a guessed name in a shared temporary folder. A window rewrites its page as a new file
// and removes the previous one, and removes the last one when it closes.
//
// The style sheets "normal.css" and "red.css" live in the user's data folder. The program
// writes its own version of a sheet there only when the sheet is missing, so a sheet the user
// has edited is kept.
#pragma once

#include <functional>
#include <string>

// The private page folder, without a trailing '/'; created on first use (stale pages of
// earlier runs older than a day are removed then). Empty when it cannot be made or is not a
// folder of ours.
std::string PageFolder();

// One window's current page file.
class CHtmlPageFile {
public:
    explicit CHtmlPageFile(std::string prefix = "CVX") : m_prefix(std::move(prefix)) {}
    ~CHtmlPageFile() { Remove(); }
    CHtmlPageFile(const CHtmlPageFile&) = delete;
    CHtmlPageFile& operator=(const CHtmlPageFile&) = delete;

    // Writes the page as a new file and then removes the previous one; false when the new file
    // could not be created or written completely (the previous page is then kept).
    bool Write(const std::string& html);
    // Removes the page file, if one was written.
    void Remove();
    bool IsWritten() const { return m_written; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_prefix;
    std::string m_path;
    bool m_written = false;
};

// The program's colour state for pages: 2 is the night (red) scheme. The application installs
// the source at start-up; without one the state is 0 (normal).
void SetPageColourModeSource(std::function<int()> source);
int PageColourMode();

// The full path of "red.css" for colour mode 2, else of "normal.css", in the user's data folder;
// the program's own sheet is written there first when none exists.
std::string StyleSheetPath(int colourMode);
// The program's own sheets.
const char* DefaultStyleSheet(int colourMode);
