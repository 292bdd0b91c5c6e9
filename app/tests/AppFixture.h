// A started application for window tests: fresh profile, a data folder that holds the
// catalogues' folder (so the data check asks nothing), message boxes recorded, and the palette
// and globals put back afterwards.
#pragma once

#include "ChildFrame.h"
#include "CorvexApp.h"
#include "MainFrame.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "StringTable.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

// Runs `act` on the next modal dialog once it is open (dialogs are run by exec()).
inline void WhenModal(std::function<void(QWidget*)> act, int attempts = 200) {
    QTimer::singleShot(5, [act = std::move(act), attempts]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else if (attempts > 0)
            WhenModal(std::move(act), attempts - 1);
    });
}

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
        UserCatalogList.clear();
        OverlayList.clear();
    }

    void TearDown() override {
        if (app) {
            if (app->MainFrame()) app->MainFrame()->close();
            Flush();
            app.reset();
        }
        Flush();
        QApplication::setPalette(savedPalette);
        AppProfile().DeleteAll();
        unsetenv("CORVEX_DATA_ROOT");
    }

    // Builds the application; `prepare` may change its hooks before start-up.
    bool Start(const QStringList& arguments = {}, const std::function<void(CCorvexApp&)>& prepare = {}) {
        app = std::make_unique<CCorvexApp>();
        if (prepare) prepare(*app);
        return app->InitInstance(arguments);
    }

    // Closes the main frame as the user would and lets Qt finish deleting it.
    void CloseFrame() {
        ASSERT_NE(app->MainFrame(), nullptr);
        app->MainFrame()->close();
        Flush();
    }

    static void Flush() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Runs the event loop until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    CMainFrame* Frame() const { return app->MainFrame(); }
    int ChildCount() const { return static_cast<int>(Frame()->MdiArea()->subWindowList().size()); }

    std::unique_ptr<CCorvexApp> app;
    CMessageRecorder messages;
    std::string dataRoot;
    QPalette savedPalette;
};
