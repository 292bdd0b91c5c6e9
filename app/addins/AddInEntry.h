// One add-in of the Tools menu: its menu text and its command line, also its record in
// "AddIns.dat" (AddInManager.h gives the file's layout). The list and item dialogs edit entries
// of their own and hand them back, so they need this and nothing of the manager.
#pragma once

#include <cstddef>
#include <string>

struct AddInEntry {
    // The record's two fields, each NUL-terminated in the file, so one byte of each is not text.
    static constexpr size_t kMenuTextSize = 64;
    static constexpr size_t kCommandSize = 1024;
    // The Tools menu has command ids for ten add-ins.
    static constexpr int kMaxCount = 10;

    std::string MenuText;  // at most 63 bytes
    std::string Command;   // at most 1023 bytes
};
