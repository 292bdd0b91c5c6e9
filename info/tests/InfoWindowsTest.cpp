// The object information windows offscreen, driven with real clicks and keys: the buttons' result
// codes, Escape, the menu states, notes kept in a notes database, pictures, Query's names, the
// smallest size, and the planet diagram painted at 96 dpi.
#include "Format.h"
#include "HtmlBrowserWnd.h"
#include "InfoTestSupport.h"
#include "InfoWindows.h"
#include "MessageRecorder.h"
#include "ObjectNotes.h"
#include "ObjectNotesEditor.h"
#include "ObserverDoc.h"
#include "PlanetDiagramDlg.h"
#include "QtTestWaits.h"
#include "Screenshots.h"
#include "SolarMath.h"
#include "SolarSystem.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs the window, acting on it once it is open; the dialog code.
int RunWith(CInfoWindow& window, std::function<void(CInfoWindow*)> act) {
    WhenModalOf<CInfoWindow>(std::move(act));
    return window.DoModal();
}

void Click(CInfoWindow* window, int id) {
    QPushButton* button = window->Button(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

std::unique_ptr<CInfoWindow> MakeWindow(CInfoWindow::Kind kind) {
    using K = CInfoWindow::Kind;
    switch (kind) {
        case K::Planet: {
            auto w = std::make_unique<CInfoPlanetDlg>();
            w->Info.body = kBodyJupiter;
            w->Name = "Jupiter";
            return w;
        }
        case K::Comet:
        case K::Asteroid: {
            auto w = std::make_unique<CInfoSolarSysDlg>(kind);
            std::strcpy(w->Info.name, "Ceres");
            w->Info.number = 1;
            w->Name = "Ceres";
            return w;
        }
        case K::DeepSky: {
            auto w = std::make_unique<CInfoDeepSkyDlg>();
            w->Name = "M 31";
            return w;
        }
        case K::QuickCatalog:
            return std::make_unique<CInfoQuickCatDlg>();
        case K::DataCatalog:
            return std::make_unique<CInfoDataCatDlg>();
        case K::Star:
            return std::make_unique<CInfoStarDlg>();
    }
    return nullptr;
}

struct ButtonCase {
    CInfoWindow::Kind kind;
    int button;
    int result;
};

TEST(InfoWindow, EachButtonClosesWithItsCode) {
    using K = CInfoWindow::Kind;
    const ButtonCase cases[] = {
        {K::Planet, IDC_INFO_CLOSE, kInfoClose},       {K::Planet, IDC_INFO_EPHEMERIS, kInfoEphemeris},
        {K::Planet, IDC_INFO_GOTO, kInfoGoTo},         {K::Asteroid, IDC_INFO_EPHEMERIS, kInfoEphemeris},
        {K::Comet, IDC_INFO_GOTO, kInfoGoTo},          {K::DeepSky, IDC_INFO_PREVIOUS, kInfoPrevious},
        {K::DeepSky, IDC_INFO_NEXT, kInfoNext},        {K::DeepSky, IDC_INFO_GOTO, kInfoGoTo},
        {K::QuickCatalog, IDC_INFO_CLOSE, kInfoClose}, {K::Star, IDC_INFO_NEXT, kInfoNext},
    };
    for (const ButtonCase& c : cases) {
        auto window = MakeWindow(c.kind);
        window->PreviousEnabled = window->NextEnabled = true;
        window->Flag = 1;
        window->Result = 99;
        EXPECT_EQ(RunWith(*window, [&c](CInfoWindow* w) { Click(w, c.button); }), QDialog::Accepted)
            << c.button;
        EXPECT_EQ(window->Result, c.result) << static_cast<int>(c.kind) << " " << c.button;
    }
}

TEST(InfoWindow, EscapeRejectsAndFlagsDecideTheButtons) {
    CInfoDeepSkyDlg window;
    window.Name = "NGC 7000";
    window.Info.RAApparent = 5.5;
    window.Info.DecApparent = 0.77;
    window.PreviousEnabled = true;
    window.Flag = 2;  // only exactly 1 shows Go to
    bool checked = false;
    const int code = RunWith(window, [&](CInfoWindow* w) {
        EXPECT_TRUE(w->Button(IDC_INFO_PREVIOUS)->isEnabled());
        EXPECT_FALSE(w->Button(IDC_INFO_NEXT)->isEnabled());
        EXPECT_FALSE(w->Button(IDC_INFO_GOTO)->isVisible());
        EXPECT_EQ(w->windowTitle(), "About NGC 7000");
        checked = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(code, QDialog::Rejected);
    // The go-to position is the apparent place of date.
    EXPECT_EQ(window.GoToRA, 5.5);
    EXPECT_EQ(window.GoToDec, 0.77);
}

// The enabled states of the menus' commands, as opening the menu shows them.
std::map<int, bool> MenuStates(CInfoWindow* w) {
    std::map<int, bool> states;
    auto* bar = w->findChild<QMenuBar*>();
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        // Opening the menu runs its updates.
        WhenPopup([](QWidget* popup) { popup->close(); });
        menu->exec(w->mapToGlobal(QPoint(10, 10)));
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) states[a->objectName().mid(3).toInt()] = a->isEnabled();
    }
    return states;
}

TEST(InfoWindow, MenuStatesFollowWhatIsThere) {
    // No log, no notes database, no picture: those commands are off.
    for (int body : {kBodyMoon, kBodyMercury, kBodyVenus, kBodySun, kBodyMars, kBodyJupiter, kBodySaturn,
                     kBodyUranus, kBodyNeptune, kBodyPluto}) {
        CInfoPlanetDlg window;
        window.Info.body = body;
        window.Name = "Body";
        std::map<int, bool> states;
        RunWith(window, [&states](CInfoWindow* w) {
            states = MenuStates(w);
            w->reject();
        });
        const bool diagram = body == kBodyMercury || body == kBodyVenus || body == kBodyMars ||
                             body == kBodyJupiter || body == kBodySaturn;
        EXPECT_EQ(states[ID_INFO_DIAGRAM], diagram) << body;
        EXPECT_FALSE(states[ID_INFO_LOG]);
        EXPECT_FALSE(states[ID_INFO_QUERY]);
        EXPECT_FALSE(states[ID_INFO_NOTES]);
        EXPECT_FALSE(states[ID_INFO_PICTURE]);
        EXPECT_TRUE(states[ID_INFO_COPY]);
        EXPECT_TRUE(states[ID_INFO_TARGET_LIST]);
    }
    // A deep-sky window may download a missing picture, and the log is there.
    CInfoDeepSkyDlg deepSky;
    deepSky.Name = "M 31";
    deepSky.Services.DownloadPicture = true;
    deepSky.Services.LogAvailable = [] { return true; };
    std::map<int, bool> states;
    RunWith(deepSky, [&states](CInfoWindow* w) {
        states = MenuStates(w);
        w->reject();
    });
    EXPECT_TRUE(states[ID_INFO_PICTURE]);
    EXPECT_TRUE(states[ID_INFO_LOG]);
    EXPECT_TRUE(states[ID_INFO_QUERY]);
    EXPECT_FALSE(states[ID_INFO_DIAGRAM]);
}

class InfoNotes : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = MakeScratchFolder("notes");
        const std::string path = folder + "/Notes.cdb";
        CObjectNotes empty;
        const std::vector<uint8_t> bytes = empty.SaveToBytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        notes.SetPath(path);
        ASSERT_TRUE(notes.Load());
        previous = SetObjectNoteEditor([this](const std::string&, std::string& text) {
            ++edits;
            text = nextText;
            return true;
        });
    }
    void TearDown() override { SetObjectNoteEditor(previous); }

    // Opens the comet window on the notes, edits the note once (when text is given) and closes it.
    std::string EditAndClose(const char* text, std::string* shownPage = nullptr) {
        CInfoSolarSysDlg window(CInfoWindow::Kind::Comet);
        std::strcpy(window.Info.name, "Halley");
        window.Name = "Halley";
        window.Services.Notes = &notes;
        RunWith(window, [&](CInfoWindow* w) {
            if (text) {
                nextText = text;
                w->Action(ID_INFO_NOTES)->trigger();
                if (shownPage) *shownPage = ReadBytes(w->PagePath());
            }
            Click(w, IDC_INFO_CLOSE);
        });
        int32_t id = -1;
        const char* stored = notes.GetNote("Halley", 101, id);
        return stored ? stored : "(none)";
    }

    CObjectNotes notes;
    ObjectNoteEditor previous;
    std::string nextText;
    int edits = 0;
};

TEST_F(InfoNotes, AddedEditedClearedAndNeverEmpty) {
    // A new empty note stores nothing.
    EXPECT_EQ(EditAndClose(""), "(none)");
    EXPECT_EQ(notes.GetNoteCount(), 0);
    // Added, and the page shows it at once, escaped, each line its paragraph.
    std::string page;
    EXPECT_EQ(EditAndClose("Bright <tail>\r\nfan", &page), "Bright <tail>\r\nfan");
    EXPECT_TRUE(Has(page, "<h2>User notes</h2>\nBright &lt;tail&gt;<P>fan\n")) << page;
    // Kept apart from an asteroid of the same name (type 102).
    int32_t id = -1;
    EXPECT_EQ(notes.GetNote("Halley", 102, id), nullptr);
    EXPECT_EQ(EditAndClose("Faint"), "Faint");
    // Cleared: the stored note goes.
    EXPECT_EQ(EditAndClose(""), "(none)");
    EXPECT_EQ(notes.FindNote("Halley", 101), -1);
    EXPECT_EQ(edits, 4);
}

TEST_F(InfoNotes, ARefusedNoteIsReportedBeforeTheWindowGoes) {
    CMessageRecorder messages;
    ASSERT_TRUE(notes.AddNote("Halley", 101, "Old"));
    CInfoSolarSysDlg window(CInfoWindow::Kind::Comet);
    std::strcpy(window.Info.name, "Halley");
    window.Name = "Halley";
    window.Services.Notes = &notes;
    RunWith(window, [&](CInfoWindow* w) {
        nextText = "New";
        w->Action(ID_INFO_NOTES)->trigger();
        // The notes are unloaded meanwhile (saved and emptied, as when their file is changed):
        // the note cannot be stored.
        ASSERT_TRUE(notes.SaveIfModified(true));
        Click(w, IDC_INFO_CLOSE);
    });
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(Has(messages.Texts()[0], "Unable to store the note of \"Halley\""));
}

// Another copy of the program sharing the notes deleted this object's note, or added one, while
// the window was open (its save was taken in by this copy's): what the user typed is stored all
// the same, not refused.
TEST_F(InfoNotes, ANoteTypedWhileAnotherCopyChangedItIsKept) {
    struct Case {
        const char* name;
        const char* before;  // the note when the window opens; null: none
        bool deleteMeanwhile;
        const char* addMeanwhile;
    };
    const Case cases[] = {{"deleted meanwhile", "Old", true, nullptr},
                          {"added meanwhile", nullptr, false, "Theirs"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notes.DeleteNote("Halley", 101);
        if (c.before) {
            ASSERT_TRUE(notes.AddNote("Halley", 101, c.before));
        }
        CMessageRecorder messages;
        CInfoSolarSysDlg window(CInfoWindow::Kind::Comet);
        std::strcpy(window.Info.name, "Halley");
        window.Name = "Halley";
        window.Services.Notes = &notes;
        RunWith(window, [&](CInfoWindow* w) {
            nextText = "Ion tail 3 deg";
            w->Action(ID_INFO_NOTES)->trigger();
            if (c.deleteMeanwhile) notes.DeleteNote("Halley", 101);
            if (c.addMeanwhile) {
                ASSERT_TRUE(notes.AddNote("Halley", 101, c.addMeanwhile));
            }
            Click(w, IDC_INFO_CLOSE);
        });
        EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
        int32_t id = -1;
        const char* stored = notes.GetNote("Halley", 101, id);
        EXPECT_STREQ(stored ? stored : "(none)", "Ion tail 3 deg");
    }
}

TEST(InfoWindow, DeepSkyPictureUnderAnotherNameAndThumbnailSize) {
    const std::string folder = MakeScratchFolder("pictures");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(QString::fromStdString(folder + "/NGC224.png")));
    StoreImageCacheDirectory(folder.c_str());
    for (int thumbnail : {150, 0}) {
        CInfoDeepSkyDlg window;
        window.Name = "M 31";
        window.Services.ThumbnailSize = thumbnail;
        window.Services.AlternativeNames = [](const std::string&, int) {
            return std::vector<std::string>{"M 31", "NGC 224", "UGC 454"};
        };
        std::vector<std::string> shown;
        window.Services.ShowPicture = [&shown](const std::string& path, const std::string& caption) {
            shown.push_back(path + "|" + caption);
            return 1;
        };
        std::string page;
        RunWith(window, [&](CInfoWindow* w) {
            page = ReadBytes(w->PagePath());
            w->Action(ID_INFO_PICTURE)->trigger();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_TRUE(Has(window.PicturePath, "NGC224.png")) << window.PicturePath;
        EXPECT_EQ(Has(page, "<a href=\"ShowPic\"><img src="), thumbnail > 0) << thumbnail;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], window.PicturePath + "|M 31 picture");
    }
    StoreImageCacheDirectory("");
}

// The Moon's window in Honolulu at the close perigee of 2016 November 14 (11:23 UT, 356,509 km from
// the Earth's centre), the Moon high in the sky: seen from there it is larger than from the Earth's
// centre (2011.0"), and the page shows the current apparent diameter and distance, from the solar
// system's record, within the largest diameter and least distance it gives. The picture
// (moon_info_page) shows them side by side.
TEST(InfoWindow, MoonNearPerigeeWithinItsExtremes) {
    infotest::UseShippedData();
    CObserverDoc observer;
    infotest::SetSite(observer, 21.31, -157.86, 0, 600);
    observer.SetTime(0, 23, 1, 14, 11, 2016);
    CSolarSystem solarSystem;
    CInfoPlanetDlg window;
    solarSystem.FillInfo(kBodyMoon, observer, window.Info);
    window.Name = "Moon";
    window.DateTimeText = "14 Nov 2016 01:23:00";
    window.JulianDate = observer.JulianDate();
    const double diameter = 2 * window.Info.equatorialSD;
    EXPECT_GT(window.Info.altitude, 60 * kDeg);
    EXPECT_GT(diameter, 2030.0);
    EXPECT_LE(diameter, 2048.5);
    EXPECT_GE(window.Info.distance / solar::kAuKm, 0.00238);
    std::string page;
    RunWith(window, [&](CInfoWindow* w) {
        page = ReadBytes(w->PagePath());
        w->resize(640, 800);
        // Scrolled down to the physical information, the table's last row in view.
        if (auto* browser = w->findChild<CHtmlBrowserWnd*>()) {
            browser->find("Geometric albedo");
            QTextCursor cursor = browser->textCursor();
            cursor.clearSelection();
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
        }
        SaveScreenshot(w, "moon_info_page");
        Click(w, IDC_INFO_CLOSE);
    });
    EXPECT_TRUE(
        Has(page, StrFormat("Apparent diameter: </td><td class=\"InfoValue\">%.2lf&quot;", diameter)));
    EXPECT_TRUE(Has(page, "Largest angular diameter: </td><td class=\"InfoValue\">2048.5&quot;"));
    EXPECT_TRUE(Has(page, "Least geocentric distance: </td><td class=\"InfoValue\">0.00238 AU"));
}

// The Moon's window gives its mean radius as the IAU Working Group on Cartographic Coordinates
// and Rotational Elements does (reports of 2009 and 2015): 1737.4 km, 0.2724 of the Earth's
// 6378.14 km.
TEST(InfoWindow, MoonPageGivesTheMeanRadiusOfTheIau) {
    infotest::UseShippedData();
    CObserverDoc observer;
    infotest::SetSite(observer, 48.85, 2.35, 35, -60);
    observer.SetTime(0, 0, 22, 1, 3, 2026);
    CSolarSystem solarSystem;
    CInfoPlanetDlg window;
    solarSystem.FillInfo(kBodyMoon, observer, window.Info);
    window.Name = "Moon";
    window.DateTimeText = "01 Mar 2026 22:00:00";
    window.JulianDate = observer.JulianDate();
    std::string page;
    RunWith(window, [&](CInfoWindow* w) {
        page = ReadBytes(w->PagePath());
        Click(w, IDC_INFO_CLOSE);
    });
    EXPECT_TRUE(
        Has(page, "Mean equatorial radius: </td><td class=\"InfoValue\">1737.4 km (0.2724 times the Earth)"))
        << page.substr(std::min(page.find("Mean equatorial radius"), page.size()), 120);
}

TEST(InfoWindow, QueryPassesEachNameOnce) {
    CInfoDeepSkyDlg window;
    window.Name = "M 31";
    window.Info.Type = 1;
    window.Info.Names = {"M 31", "NGC 224", "M 31", "ngc 224"};
    window.Info.PopularName = "Andromeda Galaxy";
    window.Services.LogAvailable = [] { return true; };
    std::vector<std::string> queried;
    int type = -1;
    window.Services.ShowLogRecordsForNames = [&](const std::vector<std::string>& names, int t) {
        queried = names;
        type = t;
    };
    RunWith(window, [](CInfoWindow* w) {
        w->Action(ID_INFO_QUERY)->trigger();
        Click(w, IDC_INFO_CLOSE);
    });
    EXPECT_EQ(queried, (std::vector<std::string>{"M 31", "NGC 224", "ngc 224", "Andromeda Galaxy"}));
    EXPECT_EQ(type, 1);
}

TEST(InfoWindow, SmallestSizeKeepsEveryButton) {
    CInfoDeepSkyDlg window;
    window.Name = "M 31";
    window.Flag = 1;
    RunWith(window, [](CInfoWindow* w) {
        w->resize(1, 1);
        FlushEvents();
        const QRect inside = w->rect();
        for (int id : {IDC_INFO_CLOSE, IDC_INFO_NEXT, IDC_INFO_PREVIOUS, IDC_INFO_GOTO}) {
            QPushButton* b = w->Button(id);
            const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
            EXPECT_TRUE(inside.contains(r)) << id;
            EXPECT_GE(b->width(), b->sizeHint().width()) << id;
        }
        // Packed from the right: Close rightmost, then >>, <<, Go to.
        EXPECT_GT(w->Button(IDC_INFO_CLOSE)->x(), w->Button(IDC_INFO_NEXT)->x());
        EXPECT_GT(w->Button(IDC_INFO_NEXT)->x(), w->Button(IDC_INFO_PREVIOUS)->x());
        EXPECT_GT(w->Button(IDC_INFO_PREVIOUS)->x(), w->Button(IDC_INFO_GOTO)->x());
        Click(w, IDC_INFO_CLOSE);
    });
}

// ---- The planet diagram, painted at 96 dpi on white ----

QImage Diagram(const PlanetInfo& info, bool red = false) {
    QImage image(292, 210, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPlanetDiagram(painter, image.rect(), info, red, 96, 96);
    return image;
}

// Whether any pixel within a pixel of (x, y) has that colour.
bool Near(const QImage& image, int x, int y, QColor colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(x + dx, y + dy) == colour) return true;
    return false;
}

TEST(PlanetDiagram, LimbTerminatorSaturnAndNightColours) {
    // Venus with its bright limb to the east (left); the disc's radius is w / 4 = 73 px about the
    // centre (146, 105).
    PlanetInfo venus;
    venus.body = kBodyVenus;
    venus.brightLimb = 90 * 3.14159265358979323846 / 180;
    venus.equatorialSD = 10;
    venus.fraction = 0.5;
    const QImage half = Diagram(venus);
    EXPECT_TRUE(Near(half, 146, 105, Qt::black)) << "the terminator of a half disc runs through the centre";
    EXPECT_TRUE(Near(half, 73, 105, Qt::black)) << "the bright limb";
    venus.fraction = 1.0;
    const QImage full = Diagram(venus);
    EXPECT_FALSE(Near(full, 146, 105, Qt::black));
    EXPECT_TRUE(Near(full, 73, 105, Qt::black));
    EXPECT_TRUE(Near(full, 219, 105, Qt::black)) << "a full disc's terminator is the far limb";
    const QImage night = Diagram(venus, true);
    EXPECT_TRUE(Near(night, 73, 105, QColor(255, 0, 0)));
    EXPECT_FALSE(Near(night, 73, 105, Qt::black));

    // Saturn, north up, the Earth north of the ring plane: the globe hides the back of the rings
    // and the front of the rings crosses the globe.
    PlanetInfo saturn;
    saturn.body = kBodySaturn;
    saturn.ringSemiMajor = 20;
    saturn.ringSemiMinor = 5;
    saturn.ringB = 0.25;
    saturn.ringP = 0;
    saturn.equatorialSD = 9;
    saturn.polarSD = 8.1;
    const QImage s = Diagram(saturn);
    const QColor grey(192, 192, 192);
    for (int y = 72; y <= 78; ++y)
        EXPECT_EQ(s.pixelColor(146, y), QColor(Qt::white)) << y;
    bool frontOverGlobe = false;
    for (int y = 130; y <= 138; ++y)
        frontOverGlobe = frontOverGlobe || s.pixelColor(146, y) == grey;
    EXPECT_TRUE(frontOverGlobe);
    EXPECT_EQ(s.pixelColor(5, 105), QColor(Qt::black)) << "the band behind the rings";

    // No diagram for the Moon.
    PlanetInfo moon;
    moon.body = kBodyMoon;
    const QImage none = Diagram(moon);
    EXPECT_EQ(none.pixelColor(146, 105), QColor(Qt::white));
}

// Mars: the visible pole's mark lies r cos(D) from the centre towards the north pole's position
// angle when the disc-centre latitude D is not negative, else opposite; the dotted polar axis
// runs out from 1.1 r to 1.4 r on both sides. r = 73 px about the centre (146, 105), north up.
TEST(PlanetDiagram, MarsPoleMarkAndPolarAxis) {
    constexpr double kDeg = 3.14159265358979323846 / 180;
    const struct {
        double positionAngle, discLatitude;
        int poleY, otherY;  // the rows of the pole mark and of the place it must not be
    } cases[] = {
        {0, 60, 69, 141},    // north pole tilted towards us, north up: above the centre
        {0, -60, 141, 69},   // south pole: below
        {180, 60, 141, 69},  // north pole at position angle 180: below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "P " << c.positionAngle << " D " << c.discLatitude);
        PlanetInfo mars;
        mars.body = kBodyMars;
        mars.fraction = 1.0;
        mars.brightLimb = 90 * kDeg;
        mars.equatorialSD = 8;
        mars.mars.P = c.positionAngle * kDeg;
        mars.mars.De = c.discLatitude * kDeg;
        const QImage image = Diagram(mars);
        // The mark is a circle of radius 2: its left and right points.
        EXPECT_TRUE(Near(image, 144, c.poleY, Qt::black) && Near(image, 148, c.poleY, Qt::black));
        EXPECT_FALSE(Near(image, 144, c.otherY, Qt::black) || Near(image, 148, c.otherY, Qt::black));
        // The axis below the disc (above it the north mark shares the column).
        int axis = 0;
        for (int y = 187; y <= 205; ++y)
            axis += image.pixelColor(146, y) == QColor(Qt::black) ? 1 : 0;
        EXPECT_GT(axis, 3);
        EXPECT_LT(axis, 19) << "dotted";
    }
    // Venus has neither mark nor axis.
    PlanetInfo venus;
    venus.body = kBodyVenus;
    venus.fraction = 1.0;
    venus.brightLimb = 90 * kDeg;
    const QImage plain = Diagram(venus);
    EXPECT_FALSE(Near(plain, 144, 69, Qt::black));
    for (int y = 187; y <= 205; ++y)
        EXPECT_NE(plain.pixelColor(146, y), QColor(Qt::black)) << y;
}

TEST(InfoWindow, QuickCatalogTypeZeroIsFiledAs9999) {
    CInfoQuickCatDlg window;
    window.Name = "Target 1";
    window.Info.Name = "Target 1";
    window.Services.LogAvailable = [] { return true; };
    int logged = -1, listed = -1, queried = -1;
    window.Services.LogObservation = [&](const std::string&, int type, CObserverDoc&, double, double, double,
                                         double, int) {
        logged = type;
        return true;
    };
    window.Services.ShowLogRecords = [&](const std::string&, int type) { queried = type; };
    window.Services.AddToTargetList = [&](const std::string&, int type) { listed = type; };
    CObserverDoc observer;
    window.Observer = &observer;
    RunWith(window, [](CInfoWindow* w) {
        w->Action(ID_INFO_LOG)->trigger();
        w->Action(ID_INFO_QUERY)->trigger();
        w->Action(ID_INFO_TARGET_LIST)->trigger();
        Click(w, IDC_INFO_CLOSE);
    });
    EXPECT_EQ(logged, 9999);
    EXPECT_EQ(queried, 9999);
    EXPECT_EQ(listed, 9999);
}

TEST(InfoWindow, StarQueryPassesEachDesignationOnce) {
    CInfoStarDlg window;
    window.Name = "Alpha";
    window.Info.Kind = kStarKindTycho;
    window.Info.ProperName = "Alpha";
    window.Services.LogAvailable = [] { return true; };
    std::vector<std::string> queried;
    window.Services.ShowLogRecordsForNames = [&](const std::vector<std::string>& names, int type) {
        queried = names;
        EXPECT_EQ(type, 8);
    };
    RunWith(window, [](CInfoWindow* w) {
        auto* star = static_cast<CInfoStarDlg*>(w);
        // The same HD number from two sources.
        star->NameList = {"Alpha", "HD 100", "HIP 5", "HD 100"};
        w->Action(ID_INFO_QUERY)->trigger();
        Click(w, IDC_INFO_CLOSE);
    });
    EXPECT_EQ(queried, (std::vector<std::string>{"Alpha", "HD 100", "HIP 5"}));
}

// Where each window takes its object's place from: Go to, the log and a picture download read
// different fields of the record (the bodies go to their topocentric place but log the geocentric
// one; a star's place of date is kept in 0.01"). Every field holds its own value, so that a window
// reading the wrong one shows.
struct PlaceCase {
    CInfoWindow::Kind kind;
    double goToRA, goToDec;          // radians
    double logRA, logDec;            // radians
    double downloadRA, downloadDec;  // radians; NaN: the window never downloads
};

// The record's fields: apparent 1.1, 0.21; J2000 1.2, 0.22; topocentric 1.3, 0.23; altitude 0.3;
// azimuth 2.5; magnitude 512 (a star's from its Tycho-2 entry, as its page's summary takes it).
void FillPlaces(CInfoWindow& window) {
    if (auto* w = dynamic_cast<CInfoStarDlg*>(&window)) {
        w->Info.RA = static_cast<int32_t>(1.1 * kRadToCentiArcsec);
        w->Info.Dec = static_cast<int32_t>(0.21 * kRadToCentiArcsec);
        w->Info.RA2000 = 1.2;
        w->Info.Dec2000 = 0.22;
        w->Info.Altitude = 0.3f;
        w->Info.Azimuth = 2.5f;
        w->Info.HasTycho = 1;
        w->Info.Tycho2Entry.Magnitude = 512;
    }
    const auto catalogue = [](auto& info) {
        info.RAApparent = 1.1;
        info.DecApparent = 0.21;
        info.RA2000 = 1.2;
        info.Dec2000 = 0.22;
        info.Altitude = 0.3;
        info.Azimuth = 2.5;
        info.Magnitude = 512;
    };
    const auto body = [](auto& info) {
        info.ra = 1.1;
        info.dec = 0.21;
        info.topoRa = 1.3;
        info.topoDec = 0.23;
        info.altitude = 0.3;
        info.azimuth = 2.5;
        info.magnitude = 512;
    };
    if (auto* w = dynamic_cast<CInfoDeepSkyDlg*>(&window)) catalogue(w->Info);
    if (auto* w = dynamic_cast<CInfoDataCatDlg*>(&window)) catalogue(w->Info);
    if (auto* w = dynamic_cast<CInfoQuickCatDlg*>(&window)) catalogue(w->Info);
    if (auto* w = dynamic_cast<CInfoPlanetDlg*>(&window)) body(w->Info);
    if (auto* w = dynamic_cast<CInfoSolarSysDlg*>(&window)) body(w->Info);
}

TEST(InfoWindow, EachWindowTakesGoToLogAndDownloadPlacesFromItsRecord) {
    using K = CInfoWindow::Kind;
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    // The star's place of date goes through the record's whole 0.01".
    constexpr double kCentiArcsec = 1 / kRadToCentiArcsec;
    const PlaceCase cases[] = {
        {K::Star, 1.1, 0.21, 1.1, 0.21, 1.2, 0.22},        {K::DeepSky, 1.1, 0.21, 1.1, 0.21, 1.2, 0.22},
        {K::DataCatalog, 1.1, 0.21, 1.1, 0.21, 1.2, 0.22}, {K::QuickCatalog, 1.1, 0.21, 1.1, 0.21, 1.2, 0.22},
        {K::Planet, 1.3, 0.23, 1.1, 0.21, kNone, kNone},   {K::Comet, 1.3, 0.23, 1.1, 0.21, kNone, kNone},
        {K::Asteroid, 1.3, 0.23, 1.1, 0.21, kNone, kNone},
    };
    constexpr double kFloatTolerance = 1e-7;  // the star's altitude and azimuth are floats
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto window = MakeWindow(c.kind);
        if (window->Name.empty()) window->Name = "Target 1";
        FillPlaces(*window);
        CObserverDoc observer;
        window->Observer = &observer;
        window->Services.LogAvailable = [] { return true; };
        double logged[4] = {kNone, kNone, kNone, kNone};
        int loggedMagnitude = 0;
        window->Services.LogObservation = [&](const std::string&, int, CObserverDoc&, double ra, double dec,
                                              double alt, double az, int magnitude) {
            logged[0] = ra;
            logged[1] = dec;
            logged[2] = alt;
            logged[3] = az;
            loggedMagnitude = magnitude;
            return true;
        };
        window->Services.DownloadPicture = true;
        double downloaded[2] = {kNone, kNone};
        window->Services.DownloadObjectPicture = [&](const std::string&, double ra, double dec,
                                                     const std::string&, std::string&) {
            downloaded[0] = ra;
            downloaded[1] = dec;
            return false;
        };
        RunWith(*window, [](CInfoWindow* w) {
            w->Action(ID_INFO_LOG)->trigger();
            w->Action(ID_INFO_PICTURE)->trigger();
            Click(w, IDC_INFO_CLOSE);
        });
        EXPECT_NEAR(window->GoToRA, c.goToRA, kCentiArcsec);
        EXPECT_NEAR(window->GoToDec, c.goToDec, kCentiArcsec);
        EXPECT_NEAR(logged[0], c.logRA, kCentiArcsec);
        EXPECT_NEAR(logged[1], c.logDec, kCentiArcsec);
        EXPECT_NEAR(logged[2], 0.3, kFloatTolerance);
        EXPECT_NEAR(logged[3], 2.5, kFloatTolerance);
        EXPECT_EQ(loggedMagnitude, 512);
        if (std::isnan(c.downloadRA)) {
            EXPECT_TRUE(std::isnan(downloaded[0])) << "downloaded at " << downloaded[0];
        } else {
            EXPECT_NEAR(downloaded[0], c.downloadRA, kCentiArcsec);
            EXPECT_NEAR(downloaded[1], c.downloadDec, kCentiArcsec);
        }
    }
}

}  // namespace
