// A chart and program that the catalogues' commands and windows can be run against without the
// program: it keeps the registered commands, answers with a projection, an observer and the
// default font table, and records every request as a line of text ("find NGC 224 1 8 1",
// "star info 2000003", "centre 1.234567 0.123456", "target M 31 1", "target list window").
#pragma once

#include "BinaryReader.h"
#include "ChartHost.h"
#include "FontTables.h"
#include "Format.h"
#include "MapProjection.h"
#include "ObjectMenu.h"
#include "ObserverDoc.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Stands in for both the chart and the program: Program() returns the object itself, so a command
// that goes from one to the other stays on the same host. Chart requests mostly append a line to
// calls in the order they arrive, while the program side records nothing and gives fixed answers.
// Queries answer from constants or from the public members, which a test sets beforehand. Recorded
// requests change no chart data: after "set centre" the projection is what it was. Commands
// registered in the target from Commands() are started through Run.
class CRecordingChartHost : public CChartHost, public CProgramHost {
public:
    CRecordingChartHost() : m_Observer(std::make_unique<CObserverDoc>()), m_Fonts(DefaultScreenFonts()) {}

    // ---- CChartHost ----
    CObserverDoc& Observer() override { return *m_Observer; }
    // The commands run here never hand the solar system on.
    CSolarSystem& SolarSystem() override { std::abort(); }
    // Hands out the public member itself, so a change a test makes to projection is also seen
    // through a reference taken earlier; State() returns a copy, which stays as it was.
    const CMapProjection& Projection() const override { return projection; }
    ChartState State() const override { return state; }
    DeviceMetrics WindowMetrics() const override { return {}; }
    // The arguments are dropped here and in the plain-text requests below, so a test can check
    // that the request came and when, but not its values.
    void SetChartTime(double, TimeScale) override { calls.push_back("set time"); }
    void PushViewHistory() override { calls.push_back("view history"); }
    void SetCentre(double, double) override { calls.push_back("set centre"); }
    void SetField(double, bool) override { calls.push_back("set field"); }
    // The caller gets the counter itself and changes it directly, which leaves no line in calls.
    int& BusyMark() override { return m_Busy; }
    void MarkStale(Change, bool) override { calls.push_back("mark stale"); }
    void SetViewLevel(int, int, int, int) override { calls.push_back("set level"); }
    void ComputeForDevice(const DeviceMetrics&) override { calls.push_back("compute for device"); }
    void DrawOnPaper(QPainter&, int, const ColourTable&, const FontTable&) override {
        calls.push_back("draw on paper");
    }
    // Every change other than Change::Time is recorded as "recompute field", so that line does not
    // tell which one was passed.
    void Recompute(Change change, int) override {
        calls.push_back(change == Change::Time ? "recompute time" : "recompute field");
    }
    void Reproject() override { calls.push_back("reproject"); }
    void Redraw() override { calls.push_back("redraw"); }
    void EndLockOn(int kind) override { calls.push_back(StrFormat("end lock %d", kind)); }
    // Six decimals are kept, so 1.23456789 is recorded as 1.234568 and an expected line must be
    // rounded the same way.
    void CentreOnPosition(double ra, double dec) override {
        calls.push_back(StrFormat("centre %.6f %.6f", ra, dec));
    }
    // The line is recorded before the answer is given, so it appears even when found is false. In
    // "find NGC 224 1 8 1" showInfo is 1, type 8 and reportMissing 1.
    bool FindAndShowObject(const std::string& name, int showInfo, int type, int reportMissing) override {
        calls.push_back(StrFormat("find %s %d %d %d", name.c_str(), showInfo, type, reportMissing));
        return found;
    }
    bool ShowStarInformation(int starObjectId) override {
        calls.push_back(StrFormat("star info %d", starObjectId));
        return found;
    }
    // Returns false and leaves both coordinates as the caller had them.
    bool GetObjectPosition(const std::string&, int, double&, double&) override { return false; }
    bool IdentifyObjectName(const std::string&, int&) override { return false; }
    std::string GetDisplayName(const std::string& name, int&) override { return name; }
    // The list holds the name itself, so it is not empty, and the int argument is left unchanged.
    std::vector<std::string> GetAlternativeNames(const std::string& name, int&) override { return {name}; }
    bool HasObjectPicture(const std::string&, int) override { return false; }
    bool GetStarSummary(ObjectSummary&) override { return false; }
    bool GetObjectSummary(ObjectSummary&) override { return false; }
    std::string GetDeepSkyObjectName(int) const override { return {}; }
    int GetDeepSkyObjectType(int) const override { return 9999; }
    void ShowObjectInfo(int, const std::string&) override {}
    void ShowSearchMarkerAt(double ra, double dec) override {
        calls.push_back(StrFormat("search marker %.6f %.6f", ra, dec));
    }
    void ClearObjectList() override { calls.push_back("clear object list"); }
    // Recorded as "target", unlike AddToTargetList on the program side, which leaves no trace.
    void AddToObjectList(const std::string& name, int type) override {
        calls.push_back(StrFormat("target %s %d", name.c_str(), type));
    }
    void ShowTargetListDlg() override { calls.push_back("target list window"); }
    CCommandTarget& Commands() override { return m_Commands; }
    // With no parent a Qt window is top-level and no parent widget deletes it, so its owner has
    // to.
    QWidget* DialogParent() override { return nullptr; }
    CProgramHost& Program() override { return *this; }
    int CurrentViewLevel() const override { return 0; }
    // Answers at once without opening a window, so a test does not wait for input.
    int ConfirmLeaveTimeMode() override { return 1; }
    void LockOnObject(int, int, const std::string&) override {}
    void ShowStarHitWindows() override {}
    void ShowDeepSkyHitWindows() override {}
    void ShowPlanetInfo(int, int) override {}
    void ShowCometInfo(int, int) override {}
    void ShowAsteroidInfo(int, int) override {}

    // ---- CProgramHost ----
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
    int ShowPicture(const std::string&, const std::string&) override { return 0; }
    bool LogObservation(const std::string&, int, CObserverDoc&, double, double, double, double,
                        int) override {
        return false;
    }
    // The table is returned by reference, so it has to outlive the call: the static is built on
    // the first call and then shared by all hosts in the process.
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
    // Null here, so code run against this host must check the pointer before using it.
    CObjectNotes* ObjectNotes() override { return nullptr; }
    bool ObservingLogLoaded() const override { return false; }
    void AddToTargetList(const std::string&, int) override {}
    bool DownloadsPictures() const override { return false; }
    // Returns false with the output string untouched.
    bool DownloadObjectPicture(const std::string&, double, double, const std::string&,
                               std::string&) override {
        return false;
    }
    void TargetListChanged() override {}
    int PictureThumbnailSize() const override { return 150; }
    std::string SearchText() override { return {}; }
    void AddToSearchHistory(const std::string&) override {}

    // Runs a registered command; false when there is none.
    bool Run(int id) {
        // The handler receives the id it was found under, so one handler can serve several ids. A
        // true result says only that a handler ran; what it did has to be read from calls.
        const auto* handler = m_Commands.FindHandler(id);
        if (!handler) return false;
        (*handler)(id);
        return true;
    }

    CMapProjection projection{1, 0, 0, 10.0};
    ChartState state{true, true, true};
    // One flag answers both FindAndShowObject and ShowStarInformation; for different answers a
    // test must change it between the two requests.
    bool found = true;  // what the finding and information requests answer
    // Nothing here empties the list, so a test that runs several commands on one host must clear
    // it to see one command's lines alone.
    std::vector<std::string> calls;

private:
    std::unique_ptr<CObserverDoc> m_Observer;
    // Filled once in the constructor and returned as both the screen and the printer fonts.
    FontTable m_Fonts;
    CCommandTarget m_Commands;
    CBinaryReader m_NoMapFile;
    int m_Busy = 0;
};
