// The settings tools name the program's settings by section and value (what Prefcarry copies from
// an older version). Here the program writes its settings as it does when the user closes the
// sheets that keep settings of their own (target visibility, background images), saves the
// chart's defaults and then quits, and every name the tools copy must be among what it wrote, or
// stand in the list below with the reason why the program has no such value, so that the two
// vocabularies cannot drift apart unnoticed. A value is checked under the name the copy writes it
// to, which is the name the program reads.
#include "AppFixture.h"
#include "BkImagePages.h"
#include "CommandIds.h"
#include "MapChildFrame.h"
#include "MapView.h"
#include "SettingsLists.h"
#include "TargetVisibilitySheet.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Name = std::pair<std::string, std::string>;  // section as the program names it, value

struct Unwritten {
    const char* section;
    std::vector<const char*> values;
    const char* reason;
};

// What the copy list names and the program does not write (yet), with the reason.
const std::map<Name, std::string>& NotWrittenYet() {
    static const std::map<Name, std::string> names = [] {
        const Unwritten groups[] = {
            // Names of the older versions that this version does not have.
            {"BkImage",
             {"CentreMap", "DataURL", "ScaleMap"},
             "this version keeps no such background-image value"},
            {"DeepSky",
             {"DarkLevelLow", "DarkLevelHigh", "LevelLowLEDA", "LevelHighLEDA", "LevelLowSAC", "LevelHighSAC",
              "LevelLowStras", "LevelHighStras"},
             "level ranges of the older versions' deep-sky catalogues; this version keeps no such value"},
        };
        std::map<Name, std::string> out;
        for (const Unwritten& g : groups)
            for (const char* value : g.values)
                out[{g.section, value}] = g.reason;
        return out;
    }();
    return names;
}

class SettingsVocabularyTest : public AppFixture {};

TEST_F(SettingsVocabularyTest, EveryCopiedNameIsOneTheProgramWrites) {
    ASSERT_TRUE(Start());
    auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(chart, nullptr);
    // The sheets with settings of their own, each closed as the user closes it.
    bool planned = false, imagesSet = false;
    WhenModalOf<CTargetVisibilitySheet>([&planned](CTargetVisibilitySheet* sheet) {
        planned = true;
        QTest::mouseClick(sheet->CloseButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MPlanningTargetVisibility));
    WhenModal([&imagesSet](QWidget* sheet) {
        imagesSet = sheet->findChild<CBkImagePageGeneral*>() != nullptr;
        qobject_cast<QDialog*>(sheet)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefBkImages));
    ASSERT_TRUE(planned && imagesSet);
    // Save as defaults, then quit with the colours and fonts marked changed, as after their dialogs.
    chart->View().SaveDefaults();
    app->ColoursChanged = app->FontsChanged = app->CustomColoursChanged = 1;
    Frame()->LevelsChanged = 1;
    CloseFrame();
    app->ExitInstance();

    std::set<Name> written;
    for (const std::string& section : AppProfile().Sections())
        for (const std::string& key : AppProfile().Keys(section))
            written.insert({section, key});

    std::map<Name, std::string> missing;
    for (const SettingsCopySection& section : SettingsCopyList()) {
        if (!section.copied) continue;  // listed by the older versions, read by nothing here
        const std::string programSection = ProgramSectionName(section.name);
        for (const SettingsCopyValue& value : section.values) {
            const Name name{programSection, ProgramValueName(value)};
            if (!written.count(name)) missing[name] = "";
        }
    }
    // Each name the program does not write is listed with its reason; a listed name the program
    // writes now is taken off the list.
    for (const auto& [name, reason] : missing)
        EXPECT_TRUE(NotWrittenYet().count(name))
            << "not written by the program: [" << name.first << "] " << name.second;
    for (const auto& [name, reason] : NotWrittenYet())
        EXPECT_TRUE(missing.count(name))
            << "written by the program now, off the list: [" << name.first << "] " << name.second;
}

}  // namespace
