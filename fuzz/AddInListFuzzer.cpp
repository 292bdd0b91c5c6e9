// AddIns.dat, the add-in programs of the Tools menu: the reader, and writing what it read again.
#include "AddInManager.h"
#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("AddIns.dat", {data, size});
    CAddInManager manager;
    if (!manager.Load(path)) {
        FUZZ_CHECK(manager.Count() == 0);
        return 0;
    }
    FUZZ_CHECK(manager.Count() <= CAddInManager::kMaxAddIns);
    for (const AddInEntry& entry : manager.Entries()) {
        FUZZ_CHECK(entry.MenuText.size() < CAddInManager::kMenuTextSize);
        FUZZ_CHECK(entry.Command.size() < CAddInManager::kCommandSize);
    }
    const std::string again = fuzz::ScratchFolder() + "/AddIns-again.dat";
    FUZZ_CHECK(manager.Save(again));
    CAddInManager reread;
    FUZZ_CHECK(reread.Load(again));
    FUZZ_CHECK(reread.Count() == manager.Count());
    for (int i = 0; i < manager.Count(); ++i) {
        FUZZ_CHECK(reread.Entries()[static_cast<size_t>(i)].MenuText ==
                   manager.Entries()[static_cast<size_t>(i)].MenuText);
        FUZZ_CHECK(reread.Entries()[static_cast<size_t>(i)].Command ==
                   manager.Entries()[static_cast<size_t>(i)].Command);
    }
    return 0;
}
