// The common names of PopName.dat as the lookups by name read them: once for the data folders in
// use, however many lookups follow (the target list finds the object of every row at each Add, and
// every deep-sky lookup by name translates a common name), and again for another data root, after
// the deep-sky tables are freed, and while the file is missing. The file calls are counted by
// standing between the process and the C library.
#include "DeepSkyCatalog.h"
#include "DeepSkyTestData.h"
#include "FileCallFaults.h"
#include "ObserverDoc.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A data folder of three objects: two carry the common name "Twin Cluster", the designation the
// name stands for first is `first`; "Lone Nebula" is the common name of the third, "224" a bare
// NGC number. firstRecord: the record of the object `first` names.
std::string WriteFolder(const std::string& first, int32_t* firstRecord = nullptr) {
    const std::string root = MakeScratchFolder("common-names");
    CDeepSkyDatabaseWriter writer;
    writer.Add(MakeDeepSkyObject(34.75, 57.13, {"NGC 1"}, 3, 530));
    writer.Add(MakeDeepSkyObject(35.58, 57.15, {"NGC 2"}, 3, 610));
    writer.Add(MakeDeepSkyObject(10.68, 41.27, {"NGC 224"}, 6, 340));
    writer.AddPopularNameLine("Twin Cluster|" + first);
    writer.AddPopularNameLine(std::string("Twin Cluster|") + (first == "NGC 1" ? "NGC 2" : "NGC 1"));
    writer.AddPopularNameLine("Lone Nebula|224");
    std::string error;
    EXPECT_TRUE(writer.Write(root, &error)) << error;
    if (firstRecord) *firstRecord = writer.RecordNumber(first == "NGC 1" ? 0 : 1);
    return root;
}

class CommonNamesRead : public DeepSkyDataTest {
protected:
    // The times PopName.dat of the folder was opened among the calls counted.
    static int Opened(const CFileCallFaults& calls, const std::string& root) {
        int opened = 0;
        for (const FileCall& call : calls.Made())
            if (call.call == "open" && call.path == root + "/DeepSky/PopName.dat") ++opened;
        return opened;
    }
    // What "Twin Cluster" stands for in the folder in use.
    static std::string Twin() { return ResolveDeepSkyName("twin cluster"); }

    CObserverDoc m_Doc;
};

// Every lookup by name that reads the common names, over and over: the file is opened once, and
// each answers as the file says.
TEST_F(CommonNamesRead, EveryLookupByNameReadsTheFileOnceForTheFoldersInUse) {
    int32_t twin = -1;
    const std::string root = WriteFolder("NGC 1", &twin);
    StoreDataRoot(root.c_str());
    FreeDeepSkyTables();
    CDeepSkyCatalog catalog;
    const auto names = [](const std::vector<CommonNameMatch>& matches) {
        std::string text;
        for (const CommonNameMatch& match : matches)
            text += match.Name + "|" + match.Designation + ";";
        return text;
    };
    const struct Lookup {
        const char* what;
        std::function<std::string()> answer;
        std::string expected;
    } lookups[] = {
        {"the common names a whole name is", [&] { return names(FindCommonNamesCalled("Twin Cluster")); },
         "Twin Cluster|NGC 1;Twin Cluster|NGC 2;"},
        {"the common names words begin", [&] { return names(FindCommonNamesStartingWith("lone")); },
         "Lone Nebula|224;"},
        {"the designation a common name stands for", [] { return ResolveDeepSkyName("Lone Nebula"); },
         "NGC 224"},
        {"the common names of an object", [] { return DeepSkyPopularNames({"NGC 224"}).at(0); },
         "Lone Nebula"},
        {"a common name as the file writes it", [&] { return catalog.GetNameAsWritten("LONE NEBULA", 0); },
         "Lone Nebula"},
        {"an object found by its common name",
         [&] {
             double ra = 0, dec = 0;
             int32_t record = -1;
             return catalog.FindObjectPosition("twin cluster", 0, m_Doc, nullptr, ra, dec, record, 1)
                        ? std::to_string(record)
                        : std::string("not found");
         },
         std::to_string(twin)},
    };
    CFileCallFaults calls(root);
    for (int round = 0; round < 3; ++round)
        for (const Lookup& lookup : lookups)
            EXPECT_EQ(lookup.answer(), lookup.expected) << lookup.what;
    EXPECT_EQ(Opened(calls, root), 1) << calls.Listing();
}

// Another data root has a file of its own; coming back reads the first again, as does the first
// lookup after the deep-sky tables are freed. A folder without the file is looked in again at the
// next lookup, so a file that appears there is read.
TEST_F(CommonNamesRead, AnotherDataRootOrFreedTablesReadTheFileAgain) {
    const std::string first = WriteFolder("NGC 1");
    const std::string second = WriteFolder("NGC 2");
    const std::string empty = MakeScratchFolder("no-common-names");
    const std::string folders = first.substr(0, first.rfind('/'));
    ASSERT_EQ(folders, second.substr(0, second.rfind('/')));
    FreeDeepSkyTables();
    CFileCallFaults calls(folders);
    StoreDataRoot(first.c_str());
    EXPECT_EQ(Twin(), "NGC 1");
    EXPECT_EQ(Twin(), "NGC 1");
    StoreDataRoot(second.c_str());
    EXPECT_EQ(Twin(), "NGC 2");
    EXPECT_EQ(Twin(), "NGC 2");
    StoreDataRoot(first.c_str());
    EXPECT_EQ(Twin(), "NGC 1");
    FreeDeepSkyTables();
    EXPECT_EQ(Twin(), "NGC 1");
    EXPECT_EQ(Opened(calls, first), 3) << calls.Listing();
    EXPECT_EQ(Opened(calls, second), 1) << calls.Listing();

    StoreDataRoot(empty.c_str());
    EXPECT_EQ(Twin(), "twin cluster");
    CDeepSkyDatabaseWriter writer;
    writer.AddPopularNameLine("Twin Cluster|NGC 7");
    std::string error;
    ASSERT_TRUE(writer.Write(empty, &error)) << error;
    EXPECT_EQ(Twin(), "NGC 7");
}

}  // namespace
