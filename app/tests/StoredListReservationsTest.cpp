// The files a user keeps lists in under names of the user's own (report item sets, ephemeris item
// selections, eclipse-line lists, quick catalogs, horizon files), beside the new file that another
// copy of the program has reserved for its changes while the question that names it is open. That
// file holds nothing yet: it is not listed among the stored files (the drop-down lists of the item
// dialogs, the open and save dialogs of quick catalogs and horizon files), and read by its name it
// is no file yet, not an empty list. An empty file nobody reserved is listed and read as ever.
#include "EclipseLineList.h"
#include "EclipseLinesDlg.h"
#include "EphemerisTable.h"
#include "FileLoad.h"
#include "HorizonEditorDlg.h"
#include "HorizonProfile.h"
#include "KeptWork.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "QuickCatalogDlg.h"
#include "QuickCatalogFile.h"
#include "ReportItems.h"
#include "ReportOptionsDlg.h"
#include "TestChild.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListView>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The names a file dialog shows in its folder, without the extension, once the files written and
// the empty file are among them (the dialog reads its folder while it runs); then it is cancelled.
std::vector<std::string> ShownByFileDialog(QFileDialog* dialog, const std::string& extension) {
    std::vector<std::string> names;
    auto* view = dialog->findChild<QListView*>("listView");
    const auto read = [&] {
        names.clear();
        if (!view || !view->model()) return;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const std::string file = view->model()->index(row, 0, root).data().toString().toStdString();
            if (file.size() > extension.size() &&
                file.compare(file.size() - extension.size(), extension.size(), extension) == 0)
                names.push_back(file.substr(0, file.size() - extension.size()));
        }
    };
    WaitUntil([&] {
        read();
        return Has(names, "Written") && Has(names, "Empty");
    });
    dialog->reject();
    return names;
}

// Runs open, a call that opens a file dialog of the program's, and gives the names it showed.
std::vector<std::string> ShownWhile(const std::function<void()>& open, const std::string& extension) {
    std::vector<std::string> names;
    bool shown = false;
    WhenModalOf<QFileDialog>([&](QFileDialog* dialog) {
        names = ShownByFileDialog(dialog, extension);
        shown = true;
    });
    open();
    EXPECT_TRUE(shown);
    return names;
}

struct StoredKind {
    const char* name;
    std::function<std::string()> folder;  // where the stored files are, ending with '/'
    std::string extension;
    // A file of the kind that holds a list.
    std::function<void(const std::string& path)> write;
    // The names the program shows of the stored files in the folder, in each place it shows them.
    std::function<std::vector<std::vector<std::string>>(const std::string& folder)> listed;
    // How the program's read of the file at path finds it.
    std::function<FileLoad(const std::string& path)> read;
};

void PrintTo(const StoredKind& kind, std::ostream* out) {
    *out << kind.name;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

const StoredKind kKinds[] = {
    {"report_item_sets", [] { return ReportSetFolder(ReportKind::Targets); }, ".rep",
     [](const std::string& path) { WriteBytes(path, std::string("\x01\x00", 2)); },
     [](const std::string&) {
         CTargetReportOptionsDlg dialog(nullptr, "", 0, {1});
         std::vector<std::string> names;
         for (int i = 0; i < dialog.Sets()->count(); ++i)
             names.push_back(dialog.Sets()->itemText(i).toStdString());
         return std::vector<std::vector<std::string>>{names};
     },
     [](const std::string& path) {
         const std::string file = fs::path(path).stem().string();
         std::vector<int16_t> items;
         return LoadReportSet(ReportKind::Targets, file, items);
     }},
    {"ephemeris_item_selections", [] { return WithSlash(GetUserDataFolder()); }, ".eph",
     [](const std::string& path) { WriteBytes(path, std::string("\x02\x00", 2)); },
     [](const std::string&) { return std::vector<std::vector<std::string>>{ListEphemerisItemFiles()}; },
     [](const std::string& path) {
         std::vector<int16_t> ids;
         FileLoad load;
         ReadEphemerisItemFile(path, ids, &load);
         return load;
     }},
    {"eclipse_line_lists", [] { return WithSlash(GetUserDataFolder()); }, ".EclipseLine",
     [](const std::string& path) {
         ASSERT_TRUE(WriteEclipseLineFile(path, DefaultEclipseLines(), static_cast<FileSaveError*>(nullptr)));
     },
     [](const std::string& folder) {
         CEclipseLinesDlg dialog;
         dialog.Folder = folder;
         std::vector<std::string> names;
         WhenModalOf<CEclipseLinesDlg>([&](CEclipseLinesDlg* shown) {
             for (int i = 0; i < shown->Names()->count(); ++i)
                 names.push_back(shown->Names()->itemText(i).toStdString());
             shown->reject();
         });
         dialog.exec();
         return std::vector<std::vector<std::string>>{names};
     },
     [](const std::string& path) {
         std::vector<EclipseLineEntry> lines;
         FileLoad load;
         ReadEclipseLineFile(path, lines, &load);
         return load;
     }},
    {"quick_catalogs", [] { return WithSlash(MakeScratchFolder("quick-catalogs")); }, ".qct",
     [](const std::string& path) { ASSERT_TRUE(WriteQuickCatalogFile(path, {})); },
     [](const std::string& folder) {
         CQuickCatalogDlg dialog;
         const QString start = QString::fromStdString(folder);
         QString chosen;
         return std::vector<std::vector<std::string>>{
             ShownWhile([&] { dialog.ChooseOpenFile(start, chosen); }, ".qct"),
             ShownWhile([&] { dialog.ChooseSaveFile(start, chosen); }, ".qct")};
     },
     [](const std::string& path) {
         std::vector<QuickCatalogEntry> entries;
         FileLoad load;
         ReadQuickCatalogFile(path, entries, &load);
         return load;
     }},
    {"horizon_files",
     [] {
         std::string folder;
         GetDataFileName("Horizon", folder);
         fs::create_directories(folder);
         return WithSlash(folder);
     },
     ".hzn", [](const std::string& path) { ASSERT_TRUE(WriteHorizonFile(path, HorizonAltitudes{})); },
     [](const std::string&) {
         CHorizonEditorDlg editor;
         return std::vector<std::vector<std::string>>{ShownWhile([&] { editor.Open(); }, ".hzn"),
                                                      ShownWhile([&] { editor.Save(); }, ".hzn")};
     },
     [](const std::string& path) {
         HorizonAltitudes altitudes{};
         return ReadHorizonFileOfRun(path, altitudes);
     }},
};

class StoredListReservations : public ::testing::TestWithParam<StoredKind> {};

}  // namespace

TEST_P(StoredListReservations, ANewFileAnotherCopyReservedIsNeitherListedNorReadAsAList) {
    const StoredKind& kind = GetParam();
    const std::string folder = kind.folder();
    const std::string written = folder + "Written" + kind.extension,
                      empty = folder + "Empty" + kind.extension;
    kind.write(written);
    WriteBytes(empty, "");
    // The other copy: a refused save of its list "Reserving" has its question open, naming the
    // new file it reserved beside it.
    CTestChild other([&](CTestChild& parent) {
        const std::string reserved = ReserveNewFileBeside(folder + "Reserving" + kind.extension);
        parent.Say(reserved);
        parent.Hear();
        ReleaseReservedFile(reserved);
        return 0;
    });
    const std::string reserved = other.Hear();
    ASSERT_EQ(reserved, folder + "Reserving (1)" + kind.extension);
    CMessageRecorder messages;

    int place = 0;
    for (const std::vector<std::string>& listed : kind.listed(folder)) {
        SCOPED_TRACE("listed in place " + std::to_string(++place));
        EXPECT_TRUE(Has(listed, "Written"));
        EXPECT_TRUE(Has(listed, "Empty")) << "an empty file nobody reserved";
        EXPECT_FALSE(Has(listed, "Reserving (1)")) << "the other copy's new file, as yet empty";
    }
    EXPECT_EQ(kind.read(reserved).state, FileLoadState::Missing) << "read as an empty list";
    EXPECT_EQ(kind.read(empty).state, FileLoadState::Read);

    other.Say("end");
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_FALSE(fs::exists(reserved));
    for (const std::string& path : {written, empty})
        fs::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredListReservations, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });
