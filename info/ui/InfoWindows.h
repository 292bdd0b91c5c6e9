// The object information windows the chart opens: for a star, a deep-sky object, a user-catalogue
// object, a quick-catalogue entry, a body of the solar system, a comet or an asteroid. Each is
// modal, is given its object (its record, filled by the caller) and the observer, and tells how
// it was closed:
//   - the star, deep-sky and user-catalogue windows, with Previous and Next enabled as the caller
//     says, return on OK kInfoPrevious, kInfoClose or kInfoNext (the star window also 2);
//   - the planet, comet and asteroid windows, given a flag, return on OK kInfoEphemeris or
//     kInfoGoTo with the right ascension and declination of date to centre the chart on.
// Closing a window other than by OK (Escape, the close box) gives Rejected; its result is not used.
//
// The windows themselves are built by the information-window work, in place of these classes,
// which stand in for them meanwhile: a stand-in shows nothing and answers as its script says
// (tests play the user that way), or, without a script, as a window closed without OK.
// InfoWindowsAvailable() tells the chart whether the real windows are there; the chart's About
// items are enabled only then.
#pragma once

#include "DataCatalogSet.h"
#include "DeepSkyDetails.h"
#include "QuickCatalog.h"
#include "SolarSystem.h"
#include "StarInfo.h"

#include <functional>
#include <string>

class CChartHost;
class CObserverDoc;
class QWidget;

// Results on OK.
enum : int {
    kInfoPrevious = -1,
    kInfoClose = 0,
    kInfoNext = 1,
    kInfoStarClose = 2,  // the star window's second way of closing
    kInfoEphemeris = 1,  // planet, comet and asteroid windows: make an ephemeris table
    kInfoGoTo = 2,       // and: centre the chart on GoToRA, GoToDec
};

// True when the information windows are the real ones.
bool InfoWindowsAvailable();

class CInfoWindow {
public:
    enum class Kind { Star, DeepSky, DataCatalog, QuickCatalog, Planet, Comet, Asteroid };

    CInfoWindow(Kind kind, QWidget* parent) : m_Kind(kind), m_Parent(parent) {}
    virtual ~CInfoWindow() = default;

    // Runs the window modally: QDialog::Accepted (1) or Rejected (0).
    int DoModal();

    Kind GetKind() const { return m_Kind; }
    QWidget* Parent() const { return m_Parent; }

    // ---- Set by the caller ----
    std::string Name;  // the object's name (Windows-1252)
    int Index = -1;    // the object's index in its list, where the window works on one
    CObserverDoc* Observer = nullptr;
    CChartHost* View = nullptr;
    bool PreviousEnabled = false, NextEnabled = false;
    int Flag = 0;  // handed to the planet, comet and asteroid windows as it is

    // ---- Set by the window ----
    int Result = kInfoClose;
    double GoToRA = 0, GoToDec = 0;  // radians, of date

    // What the stand-ins do in DoModal: the script plays the user and returns the dialog code.
    using Script = std::function<int(CInfoWindow& window)>;
    static void SetScript(Script script);

private:
    Kind m_Kind;
    QWidget* m_Parent;
};

class CInfoStarDlg : public CInfoWindow {
public:
    explicit CInfoStarDlg(QWidget* parent = nullptr) : CInfoWindow(Kind::Star, parent) {}
    StarInfo Info;
};

class CInfoDeepSkyDlg : public CInfoWindow {
public:
    explicit CInfoDeepSkyDlg(QWidget* parent = nullptr) : CInfoWindow(Kind::DeepSky, parent) {}
    DeepSkyObjectInfo Info;
};

class CInfoDataCatDlg : public CInfoWindow {
public:
    explicit CInfoDataCatDlg(QWidget* parent = nullptr) : CInfoWindow(Kind::DataCatalog, parent) {}
    DataCatalogObjectInfo Info;
};

class CInfoQuickCatDlg : public CInfoWindow {
public:
    explicit CInfoQuickCatDlg(QWidget* parent = nullptr) : CInfoWindow(Kind::QuickCatalog, parent) {}
    QuickCatalogObjectInfo Info;
};

class CInfoPlanetDlg : public CInfoWindow {
public:
    explicit CInfoPlanetDlg(QWidget* parent = nullptr) : CInfoWindow(Kind::Planet, parent) {}
    PlanetInfo Info;
    std::string DateTimeText;  // the observer's local date and time
    double JulianDate = 0;     // the observer's (UT)
};

// Comets and asteroids.
class CInfoSolarSysDlg : public CInfoWindow {
public:
    CInfoSolarSysDlg(Kind kind, QWidget* parent = nullptr) : CInfoWindow(kind, parent) {}
};
