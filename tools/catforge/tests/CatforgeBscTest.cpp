// A catalog definition for a real catalogue made through the program's windows, as a user makes
// it: the Bright Star Catalogue table that xplanet ships (stars/BSC: Dec, RA, Mag, Name, BSN, HD
// and SAO in fixed columns) with its six lines of comments and headings removed. Menus, dialogs
// and file dialogs are driven by clicks and keys; the message boxes are recorded.
//
// The compiled file is left where the chart's own test reads it (a test fixture). With
// CATFORGE_SCREENSHOTS set to a folder the test saves pictures of the windows there.
//
// The main program has a header of the same name (its own frame); this is Catforge's, named by
// its folder.
#include "../ui/MainFrame.h"
#include "BrowseDataDlg.h"
#include "CatforgeApp.h"
#include "CatforgeTestSupport.h"
#include "DataCatalogFile.h"
#include "FieldDlg.h"
#include "FieldsDlg.h"
#include "GeneralDlg.h"
#include "LabelsDlg.h"
#include "MagnitudesDlg.h"
#include "MessageRecorder.h"
#include "ObjectTypesDlg.h"
#include "RADecDlg.h"
#include "SymbolDlg.h"
#include "TestEnvironment.h"
#include "TypeRuleDlg.h"
#include "UserSymbolsDlg.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr int kBscRecords = 9096;
constexpr int kBscRecordLength = 55;  // 54 columns and a line feed
constexpr int kObjectStarCode = 8;    // the ObjectType of stars

// The table without its six lines of comments and headings.
std::string BscData() {
    std::istringstream in(ReadTextFile(CATFORGE_BSC_SOURCE));
    std::string data, line;
    for (int n = 0; std::getline(in, line); ++n)
        if (n >= 6) data += line + "\n";
    return data;
}

// Answers the next file dialog by typing the path into its name field and pressing Enter.
void AnswerFileDialog(const std::string& path, const char* expectedFilter = nullptr) {
    WhenModalOf<QFileDialog>([path, expectedFilter](QFileDialog* dialog) {
        if (expectedFilter) {
            EXPECT_TRUE(dialog->nameFilters().contains(expectedFilter)) << expectedFilter;
        }
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        Type(name, QString::fromStdString(path));
        QTest::keyClick(name, Qt::Key_Return);
    });
}

void Screenshot(QWidget* widget, const char* name) {
    const char* folder = std::getenv("CATFORGE_SCREENSHOTS");
    if (!folder || !*folder) return;
    EXPECT_TRUE(widget->grab().save(QString::fromUtf8(folder) + "/" + name + ".png")) << name;
}

void AddField(CFieldsDlg* fields, const char* name, const char* unit, int start, int end) {
    WithModal<CFieldDlg>([&] { Click(fields->AddButton()); },
                         [&](CFieldDlg* field) {
                             Type(field->NameEdit(), name);
                             Type(field->UnitEdit(), unit);
                             Type(field->StartEdit(), QString::number(start));
                             Type(field->EndEdit(), QString::number(end));
                             Click(field->OkButton());
                         });
}

// The J2000 place in the file's units, as the compiler forms it from the table's decimal hours
// and degrees.
int32_t Units(double degrees) {
    return static_cast<int32_t>(std::trunc(degrees * kDataCatalogUnitsPerDegree));
}

TEST(CatforgeBsc, ADefinitionMadeThroughTheWindowsCompilesTheCatalogue) {
    if (!std::filesystem::exists(CATFORGE_BSC_SOURCE))
        GTEST_SKIP() << CATFORGE_BSC_SOURCE
                     << " is missing: scripts/install-deps installs xplanet, which ships it";
    CMessageRecorder messages;
    const std::string folder = MakeScratchFolder("catforge-bsc");
    const std::string dataPath = folder + "/bsc.dat";
    const std::string data = BscData();
    ASSERT_EQ(data.size(), static_cast<size_t>(kBscRecords) * kBscRecordLength);
    WriteTextFile(dataPath, data);

    CCatforgeApp app;
    ASSERT_TRUE(app.InitInstance({"catforge"}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto menu = [frame](const char* title, const char* item) {
        ClickMenuItem(frame->menuBar(), title, item);
    };

    // General: the data file through the file dialog, and its record length found from it.
    WithModal<CGeneralDlg>([&] { menu("Operations", "General..."); },
                           [&](CGeneralDlg* general) {
                               Type(general->TitleEdit(), "Bright Star Catalogue");
                               AnswerFileDialog(dataPath, "Data files (*.dat)");
                               Click(general->BrowseButton());
                               EXPECT_EQ(general->PathEdit()->text().toStdString(), dataPath);
                               Click(general->DetectButton());
                               EXPECT_EQ(general->RecordLengthEdit()->text(), "55");
                               Type(general->NotesEdit(), "5th revised edition, from xplanet");
                               Click(general->OkButton());
                           });

    // Fields, entered out of order.
    WithModal<CFieldsDlg>([&] { menu("Operations", "Fields..."); },
                          [&](CFieldsDlg* fields) {
                              AddField(fields, "Name", "", 25, 34);
                              AddField(fields, "Dec", "deg", 1, 8);
                              AddField(fields, "RA", "h", 9, 16);
                              AddField(fields, "Mag", "mag", 17, 22);
                              AddField(fields, "BSN", "", 36, 40);
                              AddField(fields, "HD", "", 41, 47);
                              AddField(fields, "SAO", "", 48, 54);
                              Screenshot(fields, "fields-dialog");
                              Click(fields->OkButton());
                          });
    const CatalogDefinition& d = app.Document().m_Definition;
    ASSERT_EQ(d.Fields.size(), 7u);
    EXPECT_EQ(d.Fields[0], (FieldDefinition{"Dec", "deg", 1, 8}));
    EXPECT_EQ(d.Fields[3], (FieldDefinition{"Name", "", 25, 34}));
    enum { kDec, kRA, kMag, kName, kBSN };

    // Positions: decimal hours and signed decimal degrees at J2000.0.
    WithModal<CRADecDlg>([&] { menu("Operations", "RA/Dec..."); },
                         [&](CRADecDlg* radec) {
                             EXPECT_EQ(radec->EpochEdit()->text(), "J2000.0");
                             Click(radec->RAFormatButton(2));
                             Choose(radec->RAChoice(0), kRA);
                             Click(radec->DecFormatButton(2));
                             Choose(radec->DecChoice(1), kDec);
                             Screenshot(radec, "radec-dialog");
                             Click(radec->OkButton());
                         });

    // Labels: the name, then "HR " and the BSN for stars without one.
    WithModal<CLabelsDlg>([&] { menu("Operations", "Labels..."); },
                          [&](CLabelsDlg* labels) {
                              Click(labels->CountButton(2));
                              Choose(labels->FieldChoice(0), kName);
                              Choose(labels->FieldChoice(1), kBSN);
                              Type(labels->PrefixEdit(1), "HR ");
                              Click(labels->OkButton());
                          });
    WithModal<CMagnitudesDlg>([&] { menu("Operations", "Magnitudes..."); },
                              [&](CMagnitudesDlg* magnitudes) {
                                  Click(magnitudes->CountButton(1));
                                  Choose(magnitudes->FieldChoice(0), kMag);
                                  Click(magnitudes->OkButton());
                              });

    // A symbol of the user's own for the brightest stars: the outline with a cross.
    WithModal<CUserSymbolsDlg>([&] { menu("Operations", "User-defined symbols..."); },
                               [&](CUserSymbolsDlg* symbols) {
                                   WithModal<CSymbolDlg>(
                                       [&] { Click(symbols->AddButton()); },
                                       [&](CSymbolDlg* symbol) {
                                           Type(symbol->NameEdit(), "Brightest");
                                           Type(symbol->TextEdit(),
                                                "0,0,CIR,16,CIR,\n-16,0,MA,32,0,DR,\n0,-16,MA,0,32,DR");
                                           Click(symbol->TestButton());
                                           Screenshot(symbol, "symbol-editor");
                                           Click(symbol->OkButton());
                                       });
                                   Click(symbols->OkButton());
                               });

    // Every object is a star with the star symbol, unless its Mag field starts with " -".
    WithModal<CObjectTypesDlg>([&] { menu("Operations", "Object types and symbols..."); },
                               [&](CObjectTypesDlg* types) {
                                   Choose(types->DefaultTypeChoice(), kObjectStarCode);
                                   Choose(types->DefaultSymbolChoice(), kSymbolStar);
                                   Click(types->RulesButton());
                                   WithModal<CTypeRuleDlg>([&] { Click(types->AddButton()); },
                                                           [&](CTypeRuleDlg* rule) {
                                                               Choose(rule->FieldChoice(), kMag);
                                                               Type(rule->ValueEdit(), " -");
                                                               Choose(rule->TypeChoice(), kObjectStarCode);
                                                               Choose(rule->SymbolChoice(), 11);
                                                               Click(rule->OkButton());
                                                           });
                                   Click(types->OkButton());
                               });
    EXPECT_EQ(d.DefaultSymbol, kSymbolStar);
    EXPECT_EQ(d.DefaultObjectType, 8);
    ASSERT_EQ(d.TypeRules.size(), 1u);
    EXPECT_EQ(d.TypeRules[0], (TypeRule{kMag, -1, 8, " -"}));

    // Browse pages through the data.
    WithModal<CBrowseDataDlg>(
        [&] { menu("Tools", "Browse data..."); },
        [&](CBrowseDataDlg* browse) {
            const int page = browse->RecordsPerPage();
            EXPECT_EQ(browse->PageLabel()->text(), QStringLiteral("Records 1 to %1 of 9096").arg(page));
            EXPECT_EQ(browse->Table()->item(0, kDec)->text(), "-16.7161");
            EXPECT_EQ(browse->Table()->item(0, kRA)->text(), "  6.7525");
            EXPECT_EQ(browse->Table()->item(0, kName)->text(), "  9Alp CMa");
            Click(browse->NextButton());
            Click(browse->NextButton());
            EXPECT_EQ(browse->PageLabel()->text(),
                      QStringLiteral("Records %1 to %2 of 9096").arg(2 * page + 1).arg(3 * page));
            Click(browse->PreviousButton());
            Click(browse->PreviousButton());
            Screenshot(browse, "browse-data");
            Click(browse->OkButton());
        });
    EXPECT_EQ(messages.Count(), 0u);

    // Saved, and opened again unchanged.
    const std::string cdd = folder + "/bsc.cdd";
    AnswerFileDialog(cdd, "Catforge Definition Files (*.cdd)");
    menu("File", "Save As...");
    EXPECT_EQ(frame->windowTitle(), "bsc.cdd - Catforge");
    const CatalogDefinition made = d;
    menu("File", "New");
    EXPECT_EQ(d, CatalogDefinition());
    AnswerFileDialog(cdd);
    menu("File", "Open...");
    EXPECT_EQ(d, made);
    const std::string again = folder + "/again.cdd";
    AnswerFileDialog(again);
    menu("File", "Save As...");
    EXPECT_EQ(ReadTextFile(again), ReadTextFile(cdd));
    Screenshot(frame, "main-window");

    // Compile, into the file the chart's test reads.
    const std::string cvd = CATFORGE_BSC_CVD;
    std::filesystem::create_directories(std::filesystem::path(cvd).parent_path());
    std::filesystem::remove(cvd);
    AnswerFileDialog(cvd, "Corvex Data Catalog Files (*.cvd)");
    menu("Tools", "Compile");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The data catalog file\n\"" + cvd + "\"\nwas created with 9096 data records.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);

    const std::string bytes = ReadTextFile(cvd);
    DataCatalogHeader header;
    size_t first = 0;
    const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(DecodeDataCatalogHeader(file, header, first), DataCatalogReadStatus::Ok);
    EXPECT_EQ(header.RecordCount, kBscRecords);
    EXPECT_EQ(header.RecordSize, kBscRecordLength + 68);
    EXPECT_EQ(header.Layout.Title, "Bright Star Catalogue");
    ASSERT_EQ(header.UserSymbolCodes.size(), 1u);
    EXPECT_EQ(bytes.size(), first + static_cast<size_t>(kBscRecords) * (kBscRecordLength + 68));

    std::map<std::string, DataCatalogRecord> byName;
    for (int i = 0; i < kBscRecords; ++i) {
        const DataCatalogRecord r = DecodeDataCatalogRecord(
            file.subspan(first + static_cast<size_t>(i) * (kBscRecordLength + 68), kBscRecordLength + 68));
        byName[r.Name] = r;
    }
    // The table's places (hours and degrees to 4 decimals) stored as they stand at J2000.
    const struct {
        const char* name;
        double raHours, decDeg;
        int16_t magnitude, symbol;
    } stars[] = {
        {" 58Alp Ori", 5.9195, 7.4069, 50, kSymbolStar},   // Betelgeuse: the name field as it stands
        {"  9Alp CMa", 6.7525, -16.7161, -146, -1},        // Sirius: the user symbol
        {"   Alp Car", 6.3992, -52.6958, -72, -1},         // Canopus
        {"HR  5958", 15.9917, 25.9203, 200, kSymbolStar},  // an empty name field: "HR " and the BSN
    };
    for (const auto& s : stars) {
        ASSERT_EQ(byName.count(s.name), 1u) << s.name;
        const DataCatalogRecord& r = byName[s.name];
        EXPECT_NEAR(r.RA, Units(s.raHours * 15.0), 1) << s.name;
        EXPECT_NEAR(r.Dec, Units(s.decDeg), 1) << s.name;
        EXPECT_EQ(r.Magnitude, s.magnitude) << s.name;
        EXPECT_EQ(r.Symbol, s.symbol) << s.name;
        EXPECT_EQ(r.ObjectType, 8) << s.name;
    }
}

}  // namespace
