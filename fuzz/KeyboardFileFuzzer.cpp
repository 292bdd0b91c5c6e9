// keyboard.dat, the keyboard shortcuts: the reader, then what the shortcut list does with every
// entry read (its sort key, its text), and writing the table again.
#include "FuzzSupport.h"
#include "ShortcutTable.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("keyboard.dat", {data, size});
    CShortcutTable table;
    table.SetEntries({});
    if (!table.LoadFrom(path)) {
        FUZZ_CHECK(table.Entries().empty());
        return 0;
    }
    for (const ShortcutEntry& entry : table.Entries()) {
        FUZZ_CHECK(entry.key >= 0 && entry.key <= kMaxVirtualKey);
        ShortcutSortKey(entry);
        ShortcutText(entry);
        ShortcutCommandName(entry.command);
        int command = 0;
        FUZZ_CHECK(table.Lookup(entry.key, entry.ctrl, entry.alt, entry.shift, command));
    }
    const std::string again = fuzz::ScratchFolder() + "/keyboard-again.dat";
    FUZZ_CHECK(table.SaveTo(again));
    CShortcutTable reread;
    FUZZ_CHECK(reread.LoadFrom(again));
    FUZZ_CHECK(reread.Entries() == table.Entries());
    return 0;
}
