// The offer of a new file beside a list's own file is worded once for every question that makes
// it: the end of the run's question about a target list (DatabaseFile.cpp) says what the program's
// other lists say when their file refuses a save.
#include "FileLoad.h"
#include "MessageRecorder.h"
#include "NewFileOffer.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

TEST(NewFileOffer, IsWordedAsTheOfferOfEveryListWhoseFileRefusesASave) {
    const std::string folder = MakeScratchFolder("new-file-offer");
    const std::string path = folder + "/Finder.dat";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("list")));
    const ListWriter write = [&path](const std::string& file, FileSaveError* error) {
        if (file != path) return SaveFileAtomically(file, std::string_view("changed"), error);
        error->step = FileSaveError::Step::Create;
        error->code = EACCES;
        return false;
    };

    CMessageRecorder messages;  // declines the new file
    std::vector<uint8_t> read;
    EXPECT_EQ(SaveUserList("finder list", ReadUserFile(path, read), path, write), ListSave::Declined);

    ASSERT_EQ(messages.Count(), 1u);
    const std::string offer = "Do you want to " +
                              NewFileOfferWords("finder list", folder + "/Finder (1).dat") + "?\n" +
                              NewFileKeptNote("finder list", path);
    const std::string& asked = messages.Messages()[0].text;
    ASSERT_GE(asked.size(), offer.size()) << asked;
    EXPECT_EQ(asked.substr(asked.size() - offer.size()), offer);
}
