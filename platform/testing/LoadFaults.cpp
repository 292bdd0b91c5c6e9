/*
 * Runs a load once undisturbed to count its file calls, then fails each call number in turn with
 * each error in kFaults. Every round prepares the file anew, takes a snapshot of its bytes and of
 * the folder's names, arms the fault for the load alone, then changes and saves with nothing
 * failing. What is found afterwards is compared with the snapshot, and differences are gathered as
 * text lines. The last function prints those lines and turns them into test expectations.
 */
#include "LoadFaults.h"

#include "FileCallFaults.h"
#include "FileLoad.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// error is both the errno value given to the failing call and the key to the reason the user must
// have been told; name only labels the problem lines.
struct FaultKind {
    int error;
    const char* name;
};
constexpr FaultKind kFaults[] = {
    {ENOSPC, "no space"}, {EACCES, "permission denied"}, {EIO, "I/O error"}, {EMFILE, "no file handles"}};

// The file's bytes, read while no fault is armed; "" when it cannot be read at all.
std::string Bytes(const std::string& path, bool& present) {
    std::ifstream in(path, std::ios::binary);
    // An empty file and a missing one both give "", so present is what tells them apart.
    present = static_cast<bool>(in);
    return present ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())
                   : std::string();
}

// Folders are skipped, so a new empty folder is not noticed as something left behind.
std::set<std::string> Names(const std::string& root) {
    std::set<std::string> names;
    // With ec, a root that cannot be opened gives an empty set, and a failed step ends the walk
    // with the names found so far.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_directory()) names.insert(fs::relative(it->path(), root).string());
    return names;
}

// Accepts the system's reason also with a small first letter, as it stands inside a sentence: "No
// space" matches "no space".
bool ToldWhy(const CMessageRecorder& messages, int error) {
    const std::string reason = ErrorText(error);
    std::string lowered = reason;
    lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[0])));
    for (const std::string& text : messages.Texts())
        if (text.find(reason) != std::string::npos || text.find(lowered) != std::string::npos) return true;
    return false;
}

std::string Said(const CMessageRecorder& messages) {
    std::string said;
    for (const std::string& text : messages.Texts())
        said += " [" + text + "]";
    return said.empty() ? " nothing" : said;
}

}  // namespace

std::vector<std::string> FailEveryLoadCall(LoadUnderTest& test, CMessageRecorder& messages, int& calls,
                                           std::string& listing) {
    std::vector<std::string> problems;
    calls = 0;
    CFileCallFaults faults(test.root);
    // Calling an empty std::function throws, so the optional hook is tested first.
    const auto finish = [&] {
        if (test.finish) test.finish();
    };

    // Once with nothing failing: the calls of the load, and a save that keeps everything.
    faults.FailCall(0, 0);
    test.prepare();
    // Each load and the save after it stand for a run of their own: no list has gone to a new
    // file yet.
    BeginListFilesOfRun();
    // A fatal assertion inside prepare only returns from prepare, so the sweep has to stop itself
    // here.
    if (::testing::Test::HasFatalFailure()) return problems;
    faults.FailCall(0, 0);
    test.load();
    // Read before change and save, whose own file calls must not raise the loop's bound.
    calls = faults.Calls();
    listing = faults.Listing();
    if (!test.loadedWhole()) problems.push_back("the load with nothing failing does not read the whole file");
    test.change();
    test.save();
    if (const std::string wrong = test.saved(); !wrong.empty())
        problems.push_back("the save after a load with nothing failing: " + wrong);
    finish();

    // Counts from 1, since 0 stands for no fault; 5 calls with the 4 kinds make 20 rounds.
    for (int n = 1; n <= calls; ++n) {
        for (const FaultKind& fault : kFaults) {
            faults.FailCall(0, 0);
            test.prepare();
            BeginListFilesOfRun();
            if (::testing::Test::HasFatalFailure()) return problems;
            bool present = false;
            const std::string old = Bytes(test.file, present);
            // Taken after prepare, so the files it sets up do not count as left behind.
            const std::set<std::string> before = Names(test.root);
            // Otherwise a reason told in an earlier round could satisfy ToldWhy in this one.
            messages.Clear();
            faults.FailCall(n, fault.error);
            test.load();
            const bool failed = faults.Failed();
            const std::string failedCall = faults.FailedCall();
            faults.FailCall(0, 0);
            // Asked before change, which alters what was loaded.
            const bool whole = test.loadedWhole();
            test.change();
            test.save();
            const std::string where = test.name + ", call " + std::to_string(n) + " (" + failedCall +
                                      ") fails with " + fault.name + ": ";
            if (!failed) {
                // The load made fewer calls this time (a cache, a look that was not needed): nothing
                // was failed, and the save must simply keep everything.
                if (const std::string wrong = test.saved(); !wrong.empty())
                    problems.push_back(test.name + ", call " + std::to_string(n) +
                                       " not made: after the save " + wrong);
                finish();
                continue;
            }
            // A load may recover from the failed call; it is then held to the same result as an
            // undisturbed one.
            if (whole) {
                if (const std::string wrong = test.saved(); !wrong.empty())
                    problems.push_back(where + "the load read the whole file, but after the save " + wrong);
            } else {
                // Presence counts as well as bytes: a save that creates a file where none was is
                // also a problem.
                bool nowPresent = false;
                const std::string now = Bytes(test.file, nowPresent);
                if (nowPresent != present || now != old)
                    problems.push_back(
                        where + "the list was loaded without the file's entries, and the save " +
                        (nowPresent ? "wrote over the file (" + std::to_string(now.size()) + " bytes where " +
                                          std::to_string(old.size()) + " were)"
                                    : std::string("removed the file")));
                if (!ToldWhy(messages, fault.error))
                    problems.push_back(where +
                                       "the list was loaded without the file's entries, and the user was not "
                                       "told the system's reason (\"" +
                                       ErrorText(fault.error) + "\"); said:" + Said(messages));
            }
            for (const std::string& name : Names(test.root))
                if (!before.count(name) && !(test.mayStay && test.mayStay(name)))
                    problems.push_back(where + "left " + name);
            finish();
        }
    }
    // With no calls the loop above never runs, and a wrong root could pass unnoticed.
    if (calls == 0) problems.push_back("the load made no file call under " + test.root);
    return problems;
}

void ExpectEveryLoadFaultKeepsTheFile(LoadUnderTest& test, CMessageRecorder& messages) {
    int calls = 0;
    std::string listing;
    const std::vector<std::string> problems = FailEveryLoadCall(test, messages, calls, listing);
    std::string lines;
    for (const std::string& line : problems)
        lines += "  " + line + "\n";
    // The calls and the count, for the record of what the run covers.
    std::printf("[ calls    ] %s (load, then save): %d calls, %zu problems\n%s", test.name.c_str(), calls,
                problems.size(), listing.c_str());
    // Also fails when the first prepare stopped the sweep, as calls is then still 0.
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(problems.empty()) << test.name << ": " << problems.size() << " problems over " << calls
                                  << " calls:\n"
                                  << lines;
}
