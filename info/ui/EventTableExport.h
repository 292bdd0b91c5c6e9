// Saving a report's event list as a table file: the save dialog (the user's "Tables" folder,
// ".tbl"), then the text written whole through a temporary file; a failure is reported with
// "Unable to create data table file" and the path, and leaves nothing behind.
#pragma once

#include <functional>
#include <string>

class QWidget;

// Stands in for the save dialog (tests): given the folder and the suggested file name, the chosen
// path or "" for Cancel.
using TablePathPrompt = std::function<std::string(const std::string& folder, const std::string& suggested)>;
void SetTablePathPrompt(TablePathPrompt prompt);

// The dialog, then the file. False when cancelled or not written (reported).
bool ExportTableFile(QWidget* parent, const std::string& suggestedName, const std::string& text);
