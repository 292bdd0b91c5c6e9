// The toolbar pictures and the program's picture: every button has a drawing of its own that can
// be told apart at toolbar sizes, keeps its tooltip and status prompt, and follows the palette
// into the red night scheme; the program's picture is in its own colours but in the night scheme.
#include "AppFixture.h"
#include "ColourTables.h"
#include "CommandIds.h"
#include "ProgramMenus.h"
#include "ToolIcons.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QToolBar>

#include <map>
#include <set>

namespace {

// Pixels at least half covered.
int InkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() >= 128) ++ink;
    return ink;
}

class ToolIconsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
    }

    // Every command that stands on one of the frame's bars, with its action there.
    std::map<int, QAction*> ToolbarActions() const {
        std::map<int, QAction*> actions;
        for (const ToolBarLayout& layout : ToolBarLayouts()) {
            QToolBar* bar = Frame()->ToolBar(layout.id);
            EXPECT_NE(bar, nullptr) << layout.caption;
            if (!bar) continue;
            for (int id : layout.buttons) {
                if (id <= 0) continue;
                QAction* found = app->Commands().Action(id);
                EXPECT_TRUE(bar->actions().contains(found)) << layout.caption << " " << id;
                if (found) actions[id] = found;
            }
        }
        return actions;
    }
};

TEST_F(ToolIconsTest, EveryToolbarCommandHasItsOwnLegibleDrawingAndKeepsItsTexts) {
    const std::map<int, QAction*> actions = ToolbarActions();
    ASSERT_EQ(actions.size(), 49u) << "the eight bars' buttons";
    std::set<QByteArray> seen;
    for (const auto& [id, action] : actions) {
        SCOPED_TRACE(testing::Message() << "command " << id);
        const char* name = ToolIconName(id);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(QFile::exists(QString(":/icons/%1.svg").arg(name))) << name;
        const QIcon icon = action->icon();
        ASSERT_FALSE(icon.isNull());
        // At 16 and 24 pixels and at twice 24: something drawn, and not a filled block.
        for (const auto& [side, ratio] : {std::pair{16, 1.0}, std::pair{24, 1.0}, std::pair{24, 2.0}}) {
            const QImage image = icon.pixmap(QSize(side, side), ratio).toImage();
            const int pixels = qRound(side * ratio);
            ASSERT_EQ(image.size(), QSize(pixels, pixels)) << side << "@" << ratio;
            const int ink = InkPixels(image);
            EXPECT_GT(ink, pixels * pixels / 25) << name << " at " << side << "@" << ratio;
            EXPECT_LT(ink, pixels * pixels * 3 / 5) << name << " at " << side << "@" << ratio;
        }
        // No two buttons look the same.
        const QImage image = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(
            seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()))
                .second)
            << name << " looks like another button";
        // The tooltip and the status-bar prompt stay.
        const CommandText* text = FindCommandText(id);
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(action->toolTip().isEmpty());
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(text->prompt));
    }
    // A command without a drawing still gets a picture: its letters.
    EXPECT_EQ(ToolIconName(cmd::MFileNew), nullptr);
    EXPECT_FALSE(ToolIcon(cmd::MFileNew, "Nw").isNull());
}

TEST_F(ToolIconsTest, TheDrawingsFollowThePaletteIntoTheRedScheme) {
    const std::map<int, QAction*> actions = ToolbarActions();
    ASSERT_FALSE(actions.empty());
    // Pixels with any coverage, by whether they are pure red.
    auto colours = [](const QImage& image, int& red, int& other) {
        red = other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 0) continue;
                (c.red() > 0 && c.green() == 0 && c.blue() == 0 ? red : other)++;
            }
    };
    const QColor normalInk = QApplication::palette().color(QPalette::ButtonText);
    ASSERT_NE(normalInk, QColor(Qt::red));

    app->SetRedScheme();
    Flush();
    ASSERT_EQ(app->ColourScheme, kColourModeRed);
    for (const auto& [id, action] : actions) {
        SCOPED_TRACE(testing::Message() << "command " << id);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            int red = 0, other = 0;
            colours(action->icon().pixmap(QSize(24, 24), 1.0, mode).toImage(), red, other);
            EXPECT_GT(red, 20) << "mode " << mode;
            EXPECT_EQ(other, 0) << "mode " << mode;
        }
    }
    // On the bar itself: red on the black button face.
    QToolBar* bar = Frame()->ToolBar(ctl::ModifyViewBar);
    ASSERT_NE(bar, nullptr);
    Frame()->show();
    Flush();
    QWidget* button = bar->widgetForAction(actions.at(cmd::TZoomIn));
    ASSERT_NE(button, nullptr);
    const QImage shown = Frame()->grab(QRect(button->mapTo(Frame(), QPoint()), button->size())).toImage();
    int red = 0, light = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 60 && c.blue() < 60) ++red;
            if (c.green() > 100 || c.blue() > 100) ++light;
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(light, 0) << "nothing bright but red on the night bar";

    // Back to normal: the usual ink again.
    app->SetNormalScheme();
    int redAgain = 0, other = 0;
    colours(actions.at(cmd::TZoomIn)->icon().pixmap(QSize(24, 24)).toImage(), redAgain, other);
    EXPECT_EQ(redAgain, 0);
    EXPECT_GT(other, 20);
}

TEST_F(ToolIconsTest, TheProgramHasItsOwnPictureInItsOwnColoursAndInRedAtNight) {
    for (const QIcon& icon : {Frame()->windowIcon(), QApplication::windowIcon()}) {
        ASSERT_FALSE(icon.isNull());
        for (int side : {16, 32, 64}) {
            const QImage image = icon.pixmap(QSize(side, side)).toImage();
            ASSERT_EQ(image.size(), QSize(side, side));
            EXPECT_GT(InkPixels(image), side * side / 2) << side;
            // In colour, whatever the palette: the corner is transparent, the middle is not grey.
            EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
            const QColor middle = image.pixelColor(side / 4, side / 2);
            EXPECT_GT(middle.blue(), middle.red() + 10) << side;
        }
    }
    // In the red scheme, where the chart windows show it, it is in shades of red: dark where it was
    // dark, bright where it was light.
    app->SetRedScheme();
    Flush();
    const QImage night = Frame()->windowIcon().pixmap(QSize(32, 32)).toImage();
    int bright = 0, other = 0;
    for (int y = 0; y < night.height(); ++y)
        for (int x = 0; x < night.width(); ++x) {
            const QColor c = night.pixelColor(x, y);
            if (c.green() > 0 || c.blue() > 0) ++other;
            if (c.red() > 160) ++bright;
        }
    EXPECT_EQ(other, 0);
    EXPECT_GT(bright, 10) << "the stars";
    EXPECT_LT(bright, 32 * 32 / 4) << "not a red block";
}

}  // namespace
