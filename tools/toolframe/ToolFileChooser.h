// The file dialogs of the tool programs go through one replaceable function, so tests answer them
// without a real file dialog.
#pragma once

#include <functional>
#include <string>

class QWidget;

struct ToolFileRequest {
    bool save = false;             // a save dialog (asks before replacing a file), else an open dialog
    std::string initialPath;       // the file shown first; may be empty
    std::string nameFilters;       // Qt name filters: "CDB Databases (*.cdb);;All files (*)"
    std::string defaultExtension;  // without the dot
    std::string title;             // the dialog's caption; empty: Qt's own
    QWidget* owner = nullptr;
};

// Fills path and returns true when the user chose a file; false when cancelled.
using ToolFileChooser = std::function<bool(const ToolFileRequest& request, std::string& path)>;

// The Qt file dialog. An open dialog takes only an existing file.
bool ChooseFileWithQt(const ToolFileRequest& request, std::string& path);
