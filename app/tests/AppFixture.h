// A started application for window tests: fresh profile, a data folder that holds the
// catalogues' folder (so the data check asks nothing), message boxes recorded, and the palette
// and globals put back afterwards.
#pragma once

#include "ChildFrame.h"
#include "CorvexApp.h"
#include "MainFrame.h"
#include "MapChildFrame.h"
#include "MapView.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "QtTestWaits.h"
#include "StringTable.h"
#include "TestEnvironment.h"
#include "UnattendedMessages.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AddStringTable(ProgramStringTable());
        AppProfile().DeleteAll();
        // The tip of the day would wait for an answer when the splash closes; tests of it turn it on.
        WriteProfileInt("Tip", "StartUp", 1);
        dataRoot = MakeScratchFolder("dataroot");
        std::filesystem::create_directories(dataRoot + "/star");
        setenv("CORVEX_DATA_ROOT", dataRoot.c_str(), 1);
        savedPalette = QApplication::palette();
        StartupComplete = 0;
        TickCount = 0;
        // The tests drive the frame's clock; a test of the real timer turns it back on.
        CMainFrame::SetRealTimers(false);
        UserCatalogList.clear();
        UnreadCatalogRecords.clear();
        OverlayList.clear();
        UnreadOverlayRecords.clear();
    }

    void TearDown() override {
        if (app) {
            if (app->MainFrame()) app->MainFrame()->close();
            Flush();
            app.reset();
        }
        Flush();
        QApplication::setPalette(savedPalette);
        CMainFrame::SetRealTimers(true);
        AppProfile().DeleteAll();
        unsetenv("CORVEX_DATA_ROOT");
    }

    // Builds the application; `prepare` may change its hooks before start-up.
    bool Start(const QStringList& arguments = {}, const std::function<void(CCorvexApp&)>& prepare = {}) {
        app = std::make_unique<CCorvexApp>();
        if (prepare) prepare(*app);
        return app->InitInstance(arguments);
    }

    // Starts the program with the chart it opens first, the splash screen closed; `view` is the
    // chart's view. Call it through ASSERT_NO_FATAL_FAILURE.
    void StartWithChart(CMapView*& view) {
        ASSERT_TRUE(Start());
        Frame()->OnTimer(CMainFrame::kSplashTimer);
        auto* child = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
        ASSERT_NE(child, nullptr);
        view = &child->View();
    }

    // The button of a command on a toolbar of the main frame, or null.
    QToolButton* ToolButton(int barId, int command) const {
        return qobject_cast<QToolButton*>(
            Frame()->ToolBar(barId)->widgetForAction(app->Commands().Action(command)));
    }

    // The shipped data folder's files (the solar-system theories, among them) in the test's data
    // folder, before start-up: what a world map needs to compute its eclipse.
    void LinkShippedData() {
        for (const auto& entry : std::filesystem::directory_iterator(SourceRoot() + "/data/root"))
            std::filesystem::create_symlink(entry.path(), dataRoot + "/" + entry.path().filename().string());
    }

    // Ends the program with someone there to answer again, and starts it afresh with the messages
    // said so far forgotten: what the next start says.
    bool StartAgain() {
        SetMessagesUnattended(false);
        if (app->MainFrame()) app->MainFrame()->close();
        Flush();
        app.reset();
        messages.Clear();
        return Start();
    }
    // Closes the main frame as the user would and lets Qt finish deleting it.
    void CloseFrame() {
        ASSERT_NE(app->MainFrame(), nullptr);
        app->MainFrame()->close();
        Flush();
    }

    static void Flush() { FlushEvents(); }

    // Runs the event loop until the condition holds or the (generous) deadline has passed.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kTestDeadlineMs) {
        return WaitUntil(condition, timeoutMs);
    }

    CMainFrame* Frame() const { return app->MainFrame(); }
    int ChildCount() const { return static_cast<int>(Frame()->MdiArea()->subWindowList().size()); }

    std::unique_ptr<CCorvexApp> app;
    CMessageRecorder messages;
    std::string dataRoot;
    QPalette savedPalette;
};
