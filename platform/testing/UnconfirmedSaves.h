// Test support: the savers of the user's work on a disk whose folder sync fails (FileCallFaults.h),
// and what they say of it (SaveReports.h): that the system could not confirm that the file reached
// the disk, once a run for each file.
#pragma once

#include "FileCallFaults.h"
#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

// What a save the system could not confirm says, its folder's sync having failed with an I/O error.
inline std::string UnconfirmedSaveText(const std::string& kind, const std::string& path) {
    return "The " + kind + " was saved to\n\"" + path +
           "\",\nbut the system could not confirm that it reached the disk:\nInput/output error\n\n"
           "A power cut now may bring back the file as it was before.";
}

// The texts among texts that say a save could not be confirmed, in order.
inline std::vector<std::string> UnconfirmedSaveTexts(const std::vector<std::string>& texts) {
    std::vector<std::string> said;
    for (const std::string& text : texts)
        if (text.find("could not confirm") != std::string::npos) said.push_back(text);
    return said;
}

// One saver of the user's work: a save made while its folder cannot be synced, and what it must
// say; then the same file saved again (after another change), and what that says.
struct UnconfirmedSaver {
    const char* name;
    std::string root;               // the folder that cannot be synced
    std::function<bool()> save;     // true when the save says the work is saved
    std::vector<std::string> told;  // what the first save says that it could not confirm
    std::function<bool()> again;    // the second save
    std::vector<std::string> toldAgain;
};

// Runs each saver with its folder's sync failing.
inline void ExpectEverySaverSaysItOnce(const std::vector<UnconfirmedSaver>& savers,
                                       CMessageRecorder& messages) {
    for (const UnconfirmedSaver& saver : savers) {
        SCOPED_TRACE(saver.name);
        CFileCallFaults disk(saver.root);
        disk.FailEvery("fsync", saver.root, EIO);
        messages.Clear();
        EXPECT_TRUE(saver.save()) << "the save failed";
        EXPECT_EQ(UnconfirmedSaveTexts(messages.Texts()), saver.told);
        messages.Clear();
        EXPECT_TRUE(saver.again()) << "the second save failed";
        EXPECT_EQ(UnconfirmedSaveTexts(messages.Texts()), saver.toldAgain);
    }
}
