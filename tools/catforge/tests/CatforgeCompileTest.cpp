// Compile and Browse Data through the program's menus on a small catalogue of the user's own after
// one of its lines was edited: an editor that trims the blanks at the end of the lines it saves
// made that line shorter than the record length. Compile refuses the file by the line's number and
// leaves the data catalog file of the last compilation as it was; Browse Data shows only the
// records before that line.
//
// With CATFORGE_SCREENSHOTS set to a folder the test saves there the main window with each
// message box as the user sees it, and the catalog file before and after the refused compilation.
#include "../ui/MainFrame.h"
#include "BrowseDataDlg.h"
#include "CatforgeApp.h"
#include "CatforgeTestSupport.h"
#include "CatforgeView.h"
#include "DataCatalogFile.h"
#include "MessageRecorder.h"
#include "QtMessageBoxes.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kRecordLength = 59;  // 58 columns and a line feed

struct CatalogObject {
    const char* name;
    const char* ra;   // hours, minutes, seconds
    const char* dec;  // sign, degrees, minutes, seconds
    double magnitude;
    const char* notes;
};

// Name, RA, Dec, Mag and Notes in fixed columns, the Notes padded with blanks to column 58.
std::string Line(const CatalogObject& o) {
    char line[80];
    std::snprintf(line, sizeof line, "%-10s %-10s %-9s %5.1f %-20s\n", o.name, o.ra, o.dec, o.magnitude,
                  o.notes);
    return line;
}

// Five Messier objects (J2000 places); M 13 has no notes, so its line ends in 21 blanks.
const CatalogObject kObjects[] = {
    {"M 31", "00 42 44.3", "+41 16 09", 3.4, "Andromeda Galaxy"},
    {"M 42", "05 35 17.3", "-05 23 28", 4.0, "Orion Nebula"},
    {"M 13", "16 41 41.2", "+36 27 35", 5.9, ""},
    {"M 57", "18 53 35.1", "+33 01 45", 8.8, "Ring Nebula"},
    {"M 27", "19 59 36.3", "+22 43 16", 7.4, "Dumbbell Nebula"},
};

CatalogDefinition MessierDefinition(const std::string& dataPath) {
    CatalogDefinition d;
    d.DataFilePath = dataPath;
    d.Title = "Showpieces";
    d.RecordLength = kRecordLength;
    d.Fields = {{"Name", "", 1, 10},  {"RAh", "h", 12, 13},  {"RAm", "m", 15, 16},  {"RAs", "s", 18, 21},
                {"Sign", "", 23, 23}, {"DecD", "d", 24, 25}, {"DecM", "'", 27, 28}, {"DecS", "\"", 30, 31},
                {"Mag", "", 33, 37},  {"Notes", "", 39, 58}};
    d.RAFormat = 0;
    d.RAFields = {1, 2, 3};
    d.DecFormat = 0;
    d.DecFields = {4, 5, 6, 7};
    d.LabelCount = 1;
    d.LabelFields = {0, -1, -1};
    d.MagnitudeCount = 1;
    d.MagnitudeFields = {8, -1, -1};
    return d;
}

std::string Sha256(const std::string& path) {
    const QByteArray bytes = QByteArray::fromStdString(ReadTextFile(path));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

const char* ScreenshotFolder() {
    const char* folder = std::getenv("CATFORGE_SCREENSHOTS");
    return folder && *folder ? folder : nullptr;
}

// Shows a recorded message again through the program's own message boxes and saves the window
// with the box over its middle, as the user sees them.
void SaveAsTheUserSeesIt(QWidget* window, const MessageRequest& message, const char* name) {
    const char* folder = ScreenshotFolder();
    if (!folder) return;
    const MessageHandler recorder = SetMessageHandler({});
    InstallQtMessageBoxes();
    WhenModalOf<QMessageBox>([window, folder, name](QMessageBox* box) {
        QPixmap picture = window->grab();
        const QPixmap boxPicture = box->grab();
        QPainter painter(&picture);
        const QPoint at((picture.width() - boxPicture.width()) / 2,
                        (picture.height() - boxPicture.height()) / 2);
        painter.drawPixmap(at, boxPicture);
        painter.setPen(Qt::darkGray);
        painter.drawRect(QRect(at, boxPicture.size()).adjusted(-1, -1, 0, 0));
        painter.end();
        EXPECT_TRUE(picture.save(QString::fromUtf8(folder) + "/" + name + ".png")) << name;
        box->accept();
    });
    ShowMessage(message.text, message.icon);
    SetMessageHandler(recorder);
}

TEST(CatforgeCompile, ALineOfAnotherLengthIsRefusedByNumberAndTheCatalogFileStays) {
    CMessageRecorder messages;
    const std::string folder = MakeScratchFolder("catforge-compile");
    const std::string dataPath = folder + "/showpieces.dat";
    const std::string cdd = folder + "/showpieces.cdd";
    const std::string cvd = folder + "/showpieces.cvd";
    std::string data;
    for (const CatalogObject& o : kObjects)
        data += Line(o);
    ASSERT_EQ(data.size(), 5u * kRecordLength);
    WriteTextFile(dataPath, data);
    {
        CCatforgeDoc doc;
        doc.m_Definition = MessierDefinition(dataPath);
        ASSERT_TRUE(doc.OnSaveDocument(cdd));
    }

    CCatforgeApp app;
    ASSERT_TRUE(app.InitInstance({"catforge", QString::fromStdString(cdd)}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    int asked = 0;
    frame->View()->SetFileChooser([&](const ToolFileRequest&, std::string& path) {
        ++asked;
        path = cvd;
        return true;
    });
    auto menu = [frame](const char* title, const char* item) {
        ClickMenuItem(frame->menuBar(), title, item);
    };

    menu("Tools", "Compile");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The data catalog file\n\"" + cvd + "\"\nwas created with 5 data records.");
    ASSERT_EQ(asked, 1);
    const std::string compiled = Sha256(cvd);

    // M 13's magnitude corrected in an editor that trims the blanks at the end of the lines it
    // saves: line 3 is now 38 bytes long.
    std::string edited;
    for (const CatalogObject& o : kObjects) {
        std::string line = Line(o);
        if (std::string(o.name) == "M 13") line = "M 13       16 41 41.2 +36 27 35   5.8\n";
        edited += line;
    }
    WriteTextFile(dataPath, edited);
    if (const char* shots = ScreenshotFolder())
        std::filesystem::copy_file(cvd, std::string(shots) + "/showpieces-before.cvd",
                                   std::filesystem::copy_options::overwrite_existing);

    messages.Clear();
    menu("Tools", "Compile");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(
        messages.Texts()[0],
        "Line 3 of the data file\n\"" + dataPath +
            "\"\nis 38 bytes long, line end included, but the record length is 59 bytes.\n"
            "All records must have the same length, and the last line must end with a line end.\n"
            "Please correct the data file, or the record length in the General dialog, before compiling.");
    EXPECT_EQ(asked, 1);  // no file dialog
    EXPECT_EQ(Sha256(cvd), compiled);
    if (const char* shots = ScreenshotFolder())
        std::filesystem::copy_file(cvd, std::string(shots) + "/showpieces-after.cvd",
                                   std::filesystem::copy_options::overwrite_existing);
    if (messages.Count() == 1) SaveAsTheUserSeesIt(frame, messages.Messages()[0], "compile-refused");

    // Browse Data warns of the same line and pages through the records before it only.
    messages.Clear();
    WithModal<CBrowseDataDlg>([&] { menu("Tools", "Browse data..."); },
                              [&](CBrowseDataDlg* browse) {
                                  EXPECT_EQ(browse->PageLabel()->text().toStdString(), "Records 1 to 2 of 2");
                                  std::vector<std::string> names;
                                  for (int r = 0; r < browse->Table()->rowCount(); ++r)
                                      names.push_back(browse->Table()->item(r, 0)->text().toStdString());
                                  EXPECT_EQ(names, (std::vector<std::string>{"M 31      ", "M 42      "}));
                                  EXPECT_FALSE(browse->NextButton()->isEnabled());
                                  if (const char* shots = ScreenshotFolder()) {
                                      EXPECT_TRUE(browse->grab().save(QString::fromUtf8(shots) +
                                                                      "/browse-records-before-line-3.png"));
                                  }
                                  Click(browse->OkButton());
                              });
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(
        messages.Texts()[0],
        "Line 3 of the data file is 38 bytes long, line end included, but the record length is 59 bytes.\n"
        "The file may be damaged: all records must have the same length, and the last line must end "
        "with a line end.\nOnly the records before line 3 are shown.");
    if (messages.Count() == 1) SaveAsTheUserSeesIt(frame, messages.Messages()[0], "browse-warning");

    // The blanks put back, the file compiles again, with the corrected magnitude.
    edited.replace(edited.find("5.8\n"), 4, "5.8" + std::string(21, ' ') + "\n");
    WriteTextFile(dataPath, edited);
    messages.Clear();
    menu("Tools", "Compile");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The data catalog file\n\"" + cvd + "\"\nwas created with 5 data records.");
    const std::string bytes = ReadTextFile(cvd);
    const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    DataCatalogHeader header;
    size_t first = 0;
    ASSERT_EQ(DecodeDataCatalogHeader(file, header, first), DataCatalogReadStatus::Ok);
    ASSERT_EQ(header.RecordCount, 5);
    // In right ascension: M 31, M 42, M 13, M 57, M 27.
    const DataCatalogRecord m13 = DecodeDataCatalogRecord(file.subspan(
        first + 2 * static_cast<size_t>(header.RecordSize), static_cast<size_t>(header.RecordSize)));
    EXPECT_EQ(m13.Name, "M 13");
    EXPECT_EQ(m13.Magnitude, 580);
}

}  // namespace
