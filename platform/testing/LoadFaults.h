// Test support: the loads of the user's files against a disk that fails at one call, each followed
// by the save the program makes after it (a dialog's OK, the exit). A load is run once with nothing
// failing, to count its file calls (open, read, stat, the folder's reads, ...), then once for every
// one of those calls in turn, failing with no space, permission denied, an I/O error and no file
// handles left; then the user's change is made and saved, with the disk well again. After each:
//   - a load that read the whole file leads to a save that keeps every entry and the change;
//   - a load that did not read it leaves the file byte for byte as it was, and the user was told
//     why, in the system's words (a list shown empty because of a read that failed is never
//     written over the user's entries);
//   - no file is left beside it but those the save may make.
// Every problem is listed with the call that failed, so that one run names all of them.
#pragma once

#include "MessageRecorder.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

struct LoadUnderTest {
    std::string name;  // the file as the user knows it ("finder list")
    std::string root;  // the folder whose calls are counted and failed (absolute, without links)
    std::string file;  // the file loaded and saved
    // The old file on disk, nothing loaded yet.
    std::function<void()> prepare;
    // The load, as the program makes it: a dialog opens, the program starts.
    std::function<void()> load;
    // After the load: true when what was loaded holds every entry of the file.
    std::function<bool()> loadedWhole;
    // The user's change, then the save the program makes after it (OK, the exit).
    std::function<void()> change;
    std::function<void()> save;
    // After the save that followed a whole load: empty when the file holds every old entry and the
    // change, else what is wrong.
    std::function<std::string()> saved;
    // Closes what load opened; may be unset.
    std::function<void()> finish;
    // Names under root, besides those there after prepare, that may be there after a save.
    std::function<bool(const std::string& name)> mayStay;
};

// Runs the load once for every call it makes and every kind of fault; the problems, one line each.
// calls receives how many calls the load makes; listing, what they are.
std::vector<std::string> FailEveryLoadCall(LoadUnderTest& test, CMessageRecorder& messages, int& calls,
                                           std::string& listing);
// The whole run: the calls and the problems printed for the record, and no problem expected.
void ExpectEveryLoadFaultKeepsTheFile(LoadUnderTest& test, CMessageRecorder& messages);
