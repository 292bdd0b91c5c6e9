// A start in the night (red) scheme: what stands behind the start's messages.
#include "AppFixture.h"
#include "MessageBox.h"
#include "NightPixels.h"

#include <QMdiArea>

#include <optional>
#include <string>
#include <vector>

namespace {

class StartAtNightTest : public AppFixture {
protected:
    // The colour most of the workspace shows (the chart area, with no chart in it).
    std::optional<QColor> WorkspaceShown() const {
        const QImage shown = Frame()->MdiArea()->viewport()->grab().toImage();
        return MostCommonColour(shown, shown.rect());
    }
};

// When the start says something with the main window shown and no chart open yet (here the log and
// the notes on a drive that is not mounted), the workspace behind the message is black, as it is
// once the start is over and with every chart closed: a red workspace would fill the screen with
// full red at the telescope, the glare the red scheme is there to prevent.
TEST_F(StartAtNightTest, TheWorkspaceBehindTheStartsMessagesIsBlack) {
    WriteProfileInt("Preferences", "ColourSetting", 2);
    const std::string drive = MakeScratchFolder("media") + "/usb-stick";
    WriteProfileString("ObsLog", "dbLog", drive + "/Log.cdb");
    WriteProfileString("ObsLog", "dbNotes", drive + "/Notes.cdb");
    struct Behind {
        std::string text;
        bool overTheWorkspace = false;  // the main window there, no chart in it
        std::optional<QColor> shown;
    };
    std::vector<Behind> said;
    struct Recording {
        MessageHandler before;
        ~Recording() { SetMessageHandler(before); }
    } const recording{SetMessageHandler([&](const MessageRequest& m) {
        Behind behind{m.text, false, std::nullopt};
        if (app && Frame() && Frame()->isVisible() && ChildCount() == 0) {
            behind.overTheWorkspace = true;
            behind.shown = WorkspaceShown();
        }
        said.push_back(behind);
        return SafeAnswer(m.buttons);
    })};
    ASSERT_TRUE(Start());
    ASSERT_EQ(said.size(), 2u) << "the log and the notes not found";
    for (const Behind& b : said) {
        SCOPED_TRACE(b.text);
        ASSERT_TRUE(b.overTheWorkspace);
        ASSERT_TRUE(b.shown.has_value());
        EXPECT_EQ(b.shown->name().toStdString(), "#000000");
    }
    // Once the start is over, with every chart closed.
    for (QMdiSubWindow* chart : Frame()->MdiArea()->subWindowList())
        chart->close();
    Flush();
    ASSERT_EQ(ChildCount(), 0);
    EXPECT_EQ(WorkspaceShown().value_or(Qt::white).name().toStdString(), "#000000");
}

}  // namespace
