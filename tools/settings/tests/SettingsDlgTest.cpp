// The two settings tools' windows offscreen, driven by real clicks and keys.
#include "CleanslateDlg.h"
#include "DialogWalk.h"
#include "FileState.h"
#include "MessageRecorder.h"
#include "PrefcarryDlg.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "SettingsLists.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

std::string FileOf(int version) {
    return CProfile(VersionProfileName(version)).FilePath();
}

// Each test starts without settings files or backups of an earlier test.
void RemoveAllSettings() {
    const std::filesystem::path folder = std::filesystem::path(FileOf(10)).parent_path();
    std::error_code ec;
    if (std::filesystem::exists(folder, ec))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path(), ec);
}

// A radio button takes clicks on its circle and label only, not across its whole width.
void ClickRadio(QRadioButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void Write(int version, const std::string& section, const std::string& key, const std::string& value) {
    CProfile profile(VersionProfileName(version));
    profile.WriteString(section, key, value);
    ASSERT_TRUE(profile.Sync());
}

TEST(PrefcarryDlg, CopiesFromTheChosenVersion) {
    RemoveAllSettings();
    CMessageRecorder messages;
    Write(8, "Stars", "MagLimit", "710");
    Write(9, "Stars", "MagLimit", "900");
    Write(10, "Stars", "MagLimit", "600");
    CPrefcarryDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.VersionButton(9)->isChecked()) << "version 9 is chosen at first";
    EXPECT_TRUE(dialog.CloseButton()->isDefault());

    ClickRadio(dialog.VersionButton(8));
    QTest::mouseClick(dialog.CopyButton(), Qt::LeftButton);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    EXPECT_NE(messages.Texts()[0].find(FileOf(10) + ".bak"), std::string::npos);
    EXPECT_EQ(CProfile(VersionProfileName(10)).GetString("Stars", "MagLimit"), "710");

    messages.Clear();
    ClickRadio(dialog.VersionButton(5));
    QTest::mouseClick(dialog.CopyButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to open the Corvex settings file\n\"" + FileOf(5) +
                                        "\".\nIs Corvex Pro installed on your computer?"}));
    EXPECT_FALSE(std::filesystem::exists(FileOf(5)));
}

TEST(CleanslateDlg, TheEnterKeyResetsVersion10) {
    RemoveAllSettings();
    CMessageRecorder messages;
    Write(10, "Stars", "MagLimit", "600");
    Write(10, "Preferences", "CDPath", "/cdrom");
    Write(9, "Stars", "MagLimit", "900");
    const FileState other = FileState::Of(FileOf(9));
    CCleanslateDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.VersionButton(10)->isChecked()) << "version 10 is chosen at first";
    EXPECT_TRUE(dialog.ResetButton()->isDefault());

    const FileState before = FileState::Of(FileOf(10));
    ASSERT_TRUE(GiveFocus(dialog.VersionButton(10)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter resets at once, so the settings as they were are kept beside the file.
    const std::string backup = FileOf(10) + ".bak";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                    "Successfully reset data.\n\nThe settings of Corvex Pro 10 as they were "
                                    "before have been kept in the file\n\"" +
                                    backup + "\"."});
    EXPECT_EQ(FileState::Of(backup).bytes, before.bytes);
    CProfile profile(VersionProfileName(10));
    EXPECT_TRUE(profile.Keys("Stars").empty());
    EXPECT_EQ(profile.GetString("Preferences", "CDPath"), "/cdrom");
    EXPECT_EQ(FileState::Of(FileOf(9)), other);

    messages.Clear();
    ClickRadio(dialog.VersionButton(6));
    ASSERT_TRUE(dialog.VersionButton(6)->isChecked());
    QTest::mouseClick(dialog.ResetButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to open the Corvex settings file\n\"" + FileOf(6) +
                                        "\".\nIs Corvex Pro installed on your computer?"}));
    EXPECT_FALSE(std::filesystem::exists(FileOf(6)));
}

// Each tool's window as its program shows it: the title bar adds the program's name after the
// title, and the window can be made no narrower than that whole title needs ("Corvex Pro
// Settings Initialisation — Cleanslate", not "Corvex Pro...Cleanslate").
TEST(SettingsToolWindows, EveryWindowReadsWhole) {
    CMessageRecorder messages;
    struct Tool {
        QString name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Tool tools[] = {
        {"Prefcarry", [] { return std::make_unique<CPrefcarryDlg>(); }},
        {"Cleanslate", [] { return std::make_unique<CCleanslateDlg>(); }},
    };
    for (const Tool& tool : tools) {
        QApplication::setApplicationDisplayName(tool.name);
        std::unique_ptr<QDialog> dialog = tool.make();
        DialogWalk walk(0, tool.name);
        walk.RunAndWalk([&dialog] { dialog->exec(); }, 0);
        QApplication::setApplicationDisplayName(QString());
        EXPECT_EQ(walk.dialogsSeen.size(), 1u) << tool.name.toStdString();
        std::string all;
        for (const std::string& f : walk.findings)
            all += "\n  " + f;
        EXPECT_TRUE(walk.findings.empty()) << tool.name.toStdString() << ":" << all;
    }
    EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
