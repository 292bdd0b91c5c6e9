// The start-up data check and its two dialogs.
#include "AppFixture.h"
#include "DataCDDlg.h"
#include "Utility.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs the start-up data check without a user and compares its return value, its prompts and what
// it stores. Check builds a fresh CCorvexApp for each call and replaces both dialogs with lambdas
// that count or record the question and reply from typedPath and answers. The profile and these
// members last from one Check to the next within a test, so a second call plays the next start,
// and a test clears the counters itself in between. The last test leaves Check aside and operates
// the real dialogs offscreen.
class DataCDTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // emptyRoot and noCd stay empty; only cd gets a Star folder, which is what sets the
        // accepted location apart from the refused one.
        emptyRoot = MakeScratchFolder("emptyroot");
        cd = MakeScratchFolder("cd");
        std::filesystem::create_directories(cd + "/Star");  // any case
        noCd = MakeScratchFolder("nocd");
    }
    void TearDown() override {
        // The CD path is held outside the fixture object, so it is cleared here to keep one test's
        // location out of the next.
        StoreCDPath(nullptr);
        AppFixture::TearDown();
    }

    // One check with scripted answers; returns what CheckDataCD returned.
    bool Check(const std::string& root) {
        StoreDataRoot(root.c_str());
        CCorvexApp checkApp;
        DataCDPrompts prompts;
        prompts.askPath = [this](std::string& path) {
            ++asked;
            // An empty typedPath plays Cancel and leaves path untouched.
            if (typedPath.empty()) return false;
            path = typedPath;
            return true;
        };
        prompts.notFound = [this](const std::string& message, std::string& path, bool& dontPrompt) {
            shownMessages.push_back(message);
            // Running out of answers means Exit, so a check that keeps showing the dialog still
            // ends, and front() is never called on an empty vector.
            if (answers.empty()) return CCDNotFoundDlg::kExit;
            auto [result, newPath, box] = answers.front();
            answers.erase(answers.begin());
            // An empty path in an answer keeps the one the check passed in, as if the user had not
            // edited it.
            if (!newPath.empty()) path = newPath;
            dontPrompt = box;
            return result;
        };
        checkApp.SetDataCDPrompts(prompts);
        return checkApp.CheckDataCD();
    }

    std::string emptyRoot, cd, noCd;
    std::string typedPath;
    int asked = 0;
    std::vector<std::string> shownMessages;
    // Result, new path and state of the box, used up from the front, one for each time the dialog
    // is shown.
    std::vector<std::tuple<int, std::string, bool>> answers;
};

TEST_F(DataCDTest, InstalledDataFolderStandsForTheCD) {
    EXPECT_TRUE(Check(dataRoot));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(GetCDPath(), nullptr);
    EXPECT_FALSE(AppProfile().HasKey("Preferences", "CDPath"));
}

TEST_F(DataCDTest, MissingLocationIsAskedFor) {
    // Cancel ends the start.
    EXPECT_FALSE(Check(emptyRoot));
    EXPECT_EQ(asked, 1);
    // A typed location is stored with a separator at its end and used.
    typedPath = cd;
    EXPECT_TRUE(Check(emptyRoot));
    EXPECT_EQ(GetProfileString("Preferences", "CDPath"), cd + "/");
    // Must stop the test on null, because building a std::string from a null pointer is undefined.
    ASSERT_NE(GetCDPath(), nullptr);
    EXPECT_EQ(std::string(GetCDPath()), cd + "/");
    // The next start finds it without asking.
    asked = 0;
    // typedPath is still set, so success alone would prove little; the zero count shows that the
    // stored path was used.
    EXPECT_TRUE(Check(emptyRoot));
    EXPECT_EQ(asked, 0);
}

TEST_F(DataCDTest, RetryContinueAndExit) {
    WriteProfileString("Preferences", "CDPath", noCd + "/");
    // Exit ends the start; the message names the folder tried, as a folder.
    EXPECT_FALSE(Check(emptyRoot));
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0], "The second data folder\n\"" + noCd + "/\"\nholds no Corvex catalogues.");

    // Closing the dialog another way shows it again; Retry with the right location stores it.
    shownMessages.clear();
    answers = {{0, "", false}, {CCDNotFoundDlg::kRetry, cd, false}};
    EXPECT_TRUE(Check(emptyRoot));
    EXPECT_EQ(shownMessages.size(), 2u);
    EXPECT_EQ(GetProfileString("Preferences", "CDPath"), cd + "/");
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(GetProfileInt("Preferences", "DontPromptForCD", -1), 0);
    shownMessages.clear();
    EXPECT_TRUE(Check(emptyRoot));
    EXPECT_TRUE(shownMessages.empty()) << "found without asking at the next start";

    // Continue with the box ticked: no CD, and later starts ask nothing.
    WriteProfileString("Preferences", "CDPath", noCd + "/");
    answers = {{CCDNotFoundDlg::kContinue, "", true}};
    EXPECT_TRUE(Check(emptyRoot));
    EXPECT_EQ(GetCDPath(), nullptr);
    EXPECT_EQ(GetProfileInt("Preferences", "DontPromptForCD", 0), 1);
    shownMessages.clear();
    // No answers are left, so a prompt here would exit and make Check return false.
    EXPECT_TRUE(Check(emptyRoot));
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(GetCDPath(), nullptr);
}

TEST_F(DataCDTest, DialogsOffscreen) {
    CCDPathDlg pathDlg;
    pathDlg.show();
    QTest::keyClicks(pathDlg.PathEdit(), QString(70, 'x'));
    EXPECT_EQ(pathDlg.Path(), std::string(64, 'x')) << "longer locations are refused";

    CCDNotFoundDlg notFound;
    notFound.SetMessage("The second data folder\n\"/media/cdrom/\"\nholds no Corvex catalogues.");
    notFound.SetPath("/media/cdrom/");
    for (int id : {CCDNotFoundDlg::kRetry, CCDNotFoundDlg::kContinue, CCDNotFoundDlg::kExit}) {
        auto* button = notFound.findChild<QPushButton*>(QString("button%1").arg(id));
        ASSERT_NE(button, nullptr);
        // Queued before exec(), which blocks; the click is delivered by the dialog's own event
        // loop.
        QTimer::singleShot(0, button, [button] { button->click(); });
        EXPECT_EQ(notFound.exec(), id);
    }
    EXPECT_EQ(notFound.findChild<QLabel*>("static455")->text(),
              "The second data folder\n\"/media/cdrom/\"\nholds no Corvex catalogues.");
    EXPECT_FALSE(notFound.DontPrompt());
    notFound.DontPromptBox()->click();
    EXPECT_TRUE(notFound.DontPrompt());
    // The field already holds 13 characters, and 80 more keys still stop at 64 in all.
    QTest::keyClicks(notFound.PathEdit(), QString(80, 'y'));
    EXPECT_EQ(notFound.Path().size(), 64u);
}

}  // namespace
