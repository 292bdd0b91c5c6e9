// What the observing log's window tests share: a log assembled byte by byte with equipment, two
// sites and a few observations, a chart and program that record what the windows ask of them,
// the installed windows, recorded message boxes, and real clicks and keys sent to named controls.
#pragma once

#include "BinaryReader.h"
#include "ChartHost.h"
#include "ClockHolder.h"
#include "FontTables.h"
#include "Format.h"
#include "LogFixture.h"
#include "MapProjection.h"
#include "MessageRecorder.h"
#include "ObjectMenu.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"
#include "ObservingLogWindowsQt.h"
#include "QtTestWaits.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// A chart window and the program, recording the pictures and observations asked for.
class CLogTestHost : public CChartHost, public CProgramHost {
public:
    // Both the screen and the printer table are served from this one copy of the default fonts, so
    // a reference a window keeps stays valid as long as the host lives.
    CLogTestHost() : m_Fonts(DefaultScreenFonts()) {}

    CObserverDoc& Observer() override { return observer; }
    // There is no solar system to hand out by reference, so a window that asks for one ends the
    // whole test process instead of failing a single test.
    CSolarSystem& SolarSystem() override { std::abort(); }
    const CMapProjection& Projection() const override { return m_Projection; }
    ChartState State() const override { return {true, true, true}; }
    DeviceMetrics WindowMetrics() const override { return {}; }
    void SetChartTime(double, TimeScale) override {}
    void PushViewHistory() override {}
    void SetCentre(double, double) override {}
    void SetField(double, bool) override {}
    // Handed out by reference to a member, so what one caller writes is still there for the next.
    int& BusyMark() override { return m_Busy; }
    void MarkStale(Change, bool) override {}
    void SetViewLevel(int, int, int, int) override {}
    void ComputeForDevice(const DeviceMetrics&) override {}
    void DrawOnPaper(QPainter&, int, const ColourTable&, const FontTable&) override {}
    void Recompute(Change, int) override {}
    void Reproject() override {}
    void Redraw() override {}
    void EndLockOn(int) override {}
    void CentreOnPosition(double, double) override {}
    bool FindAndShowObject(const std::string&, int, int, int) override { return false; }
    bool ShowStarInformation(int) override { return false; }
    bool GetObjectPosition(const std::string&, int, double&, double&) override { return false; }
    bool IdentifyObjectName(const std::string&, int&) override { return false; }
    // The name comes back unchanged and the number passed by reference is left as it was; the list
    // of alternatives below holds just that name, so it is never empty.
    std::string GetDisplayName(const std::string& name, int&) override { return name; }
    std::vector<std::string> GetAlternativeNames(const std::string& name, int&) override { return {name}; }
    bool HasObjectPicture(const std::string&, int) override { return false; }
    bool GetStarSummary(ObjectSummary&) override { return false; }
    bool GetObjectSummary(ObjectSummary&) override { return false; }
    std::string GetDeepSkyObjectName(int) const override { return {}; }
    int GetDeepSkyObjectType(int) const override { return 9999; }
    void ShowObjectInfo(int, const std::string&) override {}
    void ShowSearchMarkerAt(double, double) override {}
    void ClearObjectList() override {}
    void AddToObjectList(const std::string&, int) override {}
    void ShowTargetListDlg() override {}
    CCommandTarget& Commands() override { return commands; }
    QWidget* DialogParent() override { return nullptr; }
    // One object plays both chart and program, so a request made through either interface ends up
    // in the same list of calls.
    CProgramHost& Program() override { return *this; }
    int CurrentViewLevel() const override { return 0; }
    int ConfirmLeaveTimeMode() override { return 1; }
    void LockOnObject(int, int, const std::string&) override {}
    void ShowStarHitWindows() override {}
    void ShowDeepSkyHitWindows() override {}
    void ShowPlanetInfo(int, int) override {}
    void ShowCometInfo(int, int) override {}
    void ShowAsteroidInfo(int, int) override {}

    const ColourTable& ScreenColourTable() const override { return DefaultScreenColours(); }
    const FontTable& ScreenFontTable() const override { return m_Fonts; }
    int ScreenColourMode() const override { return 0; }
    void UpdateMenuText(CCmdUI&) const override {}
    void GetInitialView(int&, double&, double&, double&) const override {}
    bool MapFileBeingOpened(std::string&) const override { return false; }
    void CloseMapFile() override {}
    void AddToRecentFileList(const std::string&) override {}
    void NewChart(int, double, double, double) override {}
    void NewWorldMap(int, double) override {}
    // The path and the caption are joined with a bar, so "a.jpg" and "M 31" are recorded as
    // "picture a.jpg | M 31".
    int ShowPicture(const std::string& path, const std::string& caption) override {
        calls.push_back("picture " + path + " | " + caption);
        return 1;
    }
    // Only the name, type, position and magnitude are recorded; the document and the two unnamed
    // numbers are dropped. %g keeps six significant digits, so a right ascension of 10.6847083
    // reads 10.6847 in the expected text. Returning false tells the caller that nothing was
    // logged.
    bool LogObservation(const std::string& name, int type, CObserverDoc&, double ra, double dec, double,
                        double, int magnitude) override {
        calls.push_back(StrFormat("log '%s' %d %g %g %d", name.c_str(), type, ra, dec, magnitude));
        return false;
    }
    // Built on the first call and kept until the program ends, because callers receive a
    // reference.
    const LevelTable& ViewLevels() const override {
        static const LevelTable levels = DefaultLevels();
        return levels;
    }
    const ColourTable& PrinterColourTable() const override { return DefaultPrinterColours(); }
    const FontTable& PrinterFontTable() const override { return m_Fonts; }
    bool ConfirmZoomPreference() const override { return false; }
    CBinaryReader& MapFileReader() override { return m_NoMapFile; }
    ObjectMenuSettings ObjectMenuOptions() const override { return {}; }
    bool IsActiveView(const CCommandTarget&) const override { return true; }
    void ShowLogRecords(const std::string&, int) override {}
    void ShowLogRecordsForNames(const std::vector<std::string>&, int) override {}
    CObjectNotes* ObjectNotes() override { return nullptr; }
    // Stays false even after LoadLog, since the host has no link to the log of the fixture.
    bool ObservingLogLoaded() const override { return false; }
    void AddToTargetList(const std::string&, int) override {}
    bool DownloadsPictures() const override { return false; }
    bool DownloadObjectPicture(const std::string&, double, double, const std::string&,
                               std::string&) override {
        return false;
    }
    void TargetListChanged() override {}
    int PictureThumbnailSize() const override { return 150; }
    std::string SearchText() override { return {}; }
    void AddToSearchHistory(const std::string&) override {}

    CObserverDoc observer;
    CCommandTarget commands;
    // Requests in the order they were made. Only ShowPicture and LogObservation add to it; the
    // other requests get a fixed answer and leave no trace here.
    std::vector<std::string> calls;

private:
    CMapProjection m_Projection{1, 0, 0, 10.0};
    FontTable m_Fonts;
    CBinaryReader m_NoMapFile;
    int m_Busy = 0;
};

// The log of the window tests: two manufacturers and a type of each list, one instrument, one
// eyepiece and one Barlow lens (200 mm f/5, 25 mm of 52 degrees, 2x), the sites Garden (51.4778 N,
// 0.0014 W) and Hill, and observations made with them, in name order.
inline LogFixture WindowLogFixture(const std::vector<FixtureObservation>& observations) {
    LogFixture f;
    f.manufacturers = {"Orion", "Tele Vue"};
    f.instrumentTypes = {"Reflector"};
    f.mountTypes = {"Dobsonian"};
    f.eyepieceTypes = {"Plossl"};
    // Longitudes count positive to the west: Garden, 0.0014 W, is stored as 0.0014, and Hill's
    // -151.2 lies east. Southern latitudes are negative.
    f.sites = {{"Garden", 51.4778, 0.0014, 46, "Prime meridian"}, {"Hill", -33.8568, -151.2, 100}};
    // An aperture of 200 mm at f/5 gives a focal length of 1000 mm, so the 25 mm eyepiece
    // magnifies 40 times, and 80 times with the Barlow lens.
    f.instruments = {{"Newtonian", 0, 0, 0, 200, 5, "Club scope"}};
    f.eyepieces = {{"Plossl 25", 1, 0, 25, 52, 1.25f}};
    f.barlows = {{"Barlow 2x", 0, 2}};
    f.observations = observations;
    // Works on the copy in the fixture, so the caller's list is unchanged. A negative index
    // becomes 0, the first entry of its list; an observation without a site or instrument
    // therefore cannot be made through this function.
    for (FixtureObservation& o : f.observations) {
        if (o.site < 0) o.site = 0;
        if (o.instrument < 0) o.instrument = 0;
        if (o.eyepiece < 0) o.eyepiece = 0;
        if (o.barlow < 0) o.barlow = 0;
    }
    return f;
}

// GoogleTest builds a new fixture for each test, so the recorded calls and messages start empty.
// SetUp gives the windows the address of the host, a test fills the log with LoadLog, and the
// static helpers then work the controls.
class LogWindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallObservingLogWindows(&host);
        StoreDataRoot((SourceRoot() + "/data/root").c_str());
    }
    // Runs while the members still exist, so the windows are removed before the host they were
    // given goes away.
    void TearDown() override {
        RemoveObservingLogWindows();
        ReleaseComputerClock();
        FlushEvents();
    }

    void LoadLog(const std::vector<FixtureObservation>& observations) {
        WindowLogFixture(observations).Load(log, "window-log");
    }

public:
    // Acting on named controls of a window, also from helpers outside the fixture.
    template <class T = QWidget>
    static T* Child(QWidget* parent, const QString& name) {
        // The search goes through all descendants and needs both the name and the type to match. A
        // miss is recorded without stopping the test, because ASSERT cannot be used in a function
        // that returns a value; callers must check for null.
        T* child = parent->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // If the click opens a modal dialog, this returns only once that dialog closes, so whatever
    // answers it must be queued beforehand.
    static void Click(QWidget* parent, const QString& name) {
        if (auto* button = Child<QAbstractButton>(parent, name)) QTest::mouseClick(button, Qt::LeftButton);
    }
    // Replaces the text of an edit by typing.
    static void Type(QWidget* parent, const QString& name, const QString& text) {
        auto* edit = Child<QLineEdit>(parent, name);
        if (!edit) return;
        // Selecting all and deleting clears the old text first. Going through key events keeps
        // validators and length limits in force, which setText would bypass, so the edit may end
        // up with less than was typed.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Chooses an entry of a combo box with the keyboard.
    static void Choose(QWidget* parent, const QString& name, int index) {
        auto* combo = Child<QComboBox>(parent, name);
        if (!combo) return;
        // Either key leads to entry 0: Home from an existing choice, Down from no choice (-1).
        // Index 2 then takes two more Downs, and the window sees every entry passed on the way.
        if (combo->currentIndex() >= 0)
            QTest::keyClick(combo, Qt::Key_Home);
        else
            QTest::keyClick(combo, Qt::Key_Down);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        // Fails if the list is too short or a disabled entry was skipped by the arrow keys.
        EXPECT_EQ(combo->currentIndex(), index) << name.toStdString();
    }
    static QString Text(QWidget* parent, const QString& name) {
        auto* edit = Child<QLineEdit>(parent, name);
        // An absent edit reads as empty, but Child has already recorded the failure, so a test
        // that expects empty text still fails.
        return edit ? edit->text() : QString();
    }

protected:
    // Members are destroyed in reverse order, so the host outlives the log and the message
    // recorder.
    CLogTestHost host;
    CObservingLog log;
    CMessageRecorder messages;
};
