// The catalog definition, its .cdd file and the document that opens and saves it.
#include "BinaryReader.h"
#include "CatalogDefinition.h"
#include "CatforgeDoc.h"
#include "MessageRecorder.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A definition that sets every member away from its default.
CatalogDefinition FullDefinition() {
    CatalogDefinition d;
    d.DataFilePath = "/data/catalogues/ngc2000.dat";
    d.Title = "NGC 2000.0";
    d.Notes = "Sky Catalogue 2000.0\nwith \xE9 and \xB0";  // Windows-1252 bytes stay as they are
    d.RecordLength = 98;
    d.Fields = {{"Name", "", 1, 5}, {"Type", "", 7, 9}, {"RAh", "h", 11, 12}, {"RAm", "min", 14, 17}};
    d.RAFormat = 1;
    d.RAFields = {2, 3, -1};
    d.DecFormat = 1;
    d.DecFields = {4, 5, 6, -1};
    d.Epoch = "B1950.0";
    d.LabelCount = 2;
    d.LabelFields = {0, 1, -1};
    d.LabelPrefixes = {"NGC ", "", "IC "};
    d.SizeMode = 2;
    d.SizeUnit = 1;
    d.SizeIsDiameter = 0;
    d.MajorAxisField = 7;
    d.MinorAxisField = 8;
    d.HasPositionAngle = 1;
    d.PositionAngleField = 9;
    d.MagnitudeCount = 3;
    d.MagnitudeFields = {10, 11, 12};
    d.DefaultObjectType = 12;
    d.DefaultSymbol = -2;
    d.ColourMode = 1;
    d.ScreenColour = 0x0000FF;
    d.PrinterColour = 0x804020;
    d.TypeMode = 1;
    d.UserSymbols = {{"Cross", "-16,0,MA,32,0,DR"}, {"<New Symbol>", ""}};
    d.TypeRules = {{1, 3, 1, "Gx"}, {-1, 0, 0, ""}};
    return d;
}

TEST(CatalogDefinition, NewDefinitionHasItsDefaults) {
    CCatforgeDoc doc;
    doc.m_Definition = FullDefinition();
    doc.m_RecordCount = 3;
    doc.m_Records.assign(300, 1);
    doc.m_FirstRA = 5;
    doc.m_LastRA = 7;
    ASSERT_TRUE(doc.OnNewDocument());
    const CatalogDefinition& d = doc.m_Definition;
    EXPECT_EQ(d.Epoch, "J2000.0");
    EXPECT_EQ(d.LabelCount, 1);
    EXPECT_EQ(d.SizeIsDiameter, 1);
    EXPECT_EQ(d.ScreenColour, 0xFFFFFF);
    EXPECT_EQ(d.PrinterColour, 0);
    EXPECT_EQ(d.RecordLength, 0);
    for (int32_t f : d.RAFields)
        EXPECT_EQ(f, -1);
    for (int32_t f : d.DecFields)
        EXPECT_EQ(f, -1);
    for (int32_t f : d.LabelFields)
        EXPECT_EQ(f, -1);
    for (int32_t f : d.MagnitudeFields)
        EXPECT_EQ(f, -1);
    EXPECT_EQ(d.MajorAxisField, -1);
    EXPECT_EQ(d.MinorAxisField, -1);
    EXPECT_EQ(d.PositionAngleField, -1);
    EXPECT_TRUE(d.Fields.empty() && d.UserSymbols.empty() && d.TypeRules.empty());
    // The compiled records go with the old definition.
    EXPECT_EQ(doc.m_RecordCount, 0);
    EXPECT_TRUE(doc.m_Records.empty());
    EXPECT_EQ(doc.m_FirstRA, 0);
    EXPECT_EQ(doc.m_LastRA, 0);
}

int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

TEST(CatalogDefinition, FileLayoutByOffset) {
    CatalogDefinition d;
    d.DataFilePath = std::string(300, 'p');  // the 260-byte field keeps 259 bytes and a NUL
    d.Title = "AB";
    const std::vector<uint8_t> bytes = EncodeCatalogDefinition(d);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "cdd0Data");
    EXPECT_EQ(I32At(bytes, 8), 2);
    EXPECT_EQ(bytes[12 + 258], 'p');
    EXPECT_EQ(bytes[12 + 259], 0);
    EXPECT_EQ(I32At(bytes, 272), 2);  // title count, then its bytes without terminator
    EXPECT_EQ(bytes[276], 'A');
    EXPECT_EQ(bytes[277], 'B');
    EXPECT_EQ(I32At(bytes, 278), 0);   // notes
    EXPECT_EQ(I32At(bytes, 282), 0);   // record length
    EXPECT_EQ(I32At(bytes, 286), 0);   // field count
    EXPECT_EQ(I32At(bytes, 290), 0);   // RA format
    EXPECT_EQ(I32At(bytes, 294), -1);  // RA hours field
    EXPECT_EQ(I32At(bytes, 326), 7);   // epoch "J2000.0" after 9 int32
    EXPECT_EQ(std::string(bytes.begin() + 330, bytes.begin() + 337), "J2000.0");
    EXPECT_EQ(I32At(bytes, 337), 1);  // label count
    // Label fields (3), prefixes (3 empty texts), then 16 int32 ending with the two colours,
    // the type mode and two empty lists.
    const size_t colours = 337 + 4 * 4 + 3 * 4 + 14 * 4;
    EXPECT_EQ(I32At(bytes, colours), 0xFFFFFF);
    EXPECT_EQ(I32At(bytes, colours + 4), 0);
    EXPECT_EQ(bytes.size(), colours + 8 + 3 * 4);
}

TEST(CatalogDefinition, RoundTripsEveryMember) {
    for (const CatalogDefinition& d : {FullDefinition(), CatalogDefinition()}) {
        CatalogDefinition back;
        back.Title = "stale";
        ASSERT_EQ(DecodeCatalogDefinition(EncodeCatalogDefinition(d), back), DefinitionReadStatus::Ok);
        EXPECT_EQ(back, d);
    }
}

// The bytes of a version-1 file: the version-2 layout without its last three members.
std::vector<uint8_t> VersionOneBytes(const CatalogDefinition& d) {
    CatalogDefinition plain = d;
    plain.TypeMode = 0;
    plain.UserSymbols.clear();
    plain.TypeRules.clear();
    std::vector<uint8_t> bytes = EncodeCatalogDefinition(plain);
    bytes.erase(bytes.end() - 12, bytes.end());  // type mode and two empty counts
    const int32_t one = 1;
    std::memcpy(bytes.data() + 8, &one, 4);
    return bytes;
}

TEST(CatalogDefinition, VersionOneFilesHaveNoSymbolsOrRules) {
    const CatalogDefinition full = FullDefinition();
    CatalogDefinition back = full;
    ASSERT_EQ(DecodeCatalogDefinition(VersionOneBytes(full), back), DefinitionReadStatus::Ok);
    EXPECT_EQ(back.TypeMode, 0);
    EXPECT_TRUE(back.UserSymbols.empty());
    EXPECT_TRUE(back.TypeRules.empty());
    EXPECT_EQ(back.Title, full.Title);
    EXPECT_EQ(back.PrinterColour, full.PrinterColour);

    // A later version is read as version 2.
    std::vector<uint8_t> bytes = EncodeCatalogDefinition(full);
    const int32_t three = 3;
    std::memcpy(bytes.data() + 8, &three, 4);
    ASSERT_EQ(DecodeCatalogDefinition(bytes, back), DefinitionReadStatus::Ok);
    EXPECT_EQ(back, full);
}

TEST(CatalogDefinition, NegativeTextCountsAreEmptyTexts) {
    CatalogDefinition d;
    d.Title = "X";
    d.Notes = "N";
    std::vector<uint8_t> bytes = EncodeCatalogDefinition(d);
    // Title count -5 with no bytes: the notes follow at once.
    bytes.erase(bytes.begin() + 276);
    const int32_t minus5 = -5;
    std::memcpy(bytes.data() + 272, &minus5, 4);
    CatalogDefinition back;
    ASSERT_EQ(DecodeCatalogDefinition(bytes, back), DefinitionReadStatus::Ok);
    EXPECT_EQ(back.Title, "");
    EXPECT_EQ(back.Notes, "N");
}

TEST(CatalogDefinition, DamagedFilesAreRefused) {
    const std::vector<uint8_t> bytes = EncodeCatalogDefinition(FullDefinition());
    // Every cut of the file: before the magic is complete it is another kind of file, after it
    // a damaged one.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CatalogDefinition back;
        back.Title = "untouched";
        const auto status = DecodeCatalogDefinition(std::span(bytes.data(), n), back);
        EXPECT_EQ(status, n < 8 ? DefinitionReadStatus::WrongMagic : DefinitionReadStatus::Damaged) << n;
        EXPECT_EQ(back.Title, "untouched") << n;
    }
    // Counts beyond the bytes that remain are refused before anything is allocated.
    const CatalogDefinition full = FullDefinition();
    const size_t fieldCountOffset = 272 + 4 + full.Title.size() + 4 + full.Notes.size() + 4;
    ASSERT_EQ(I32At(bytes, fieldCountOffset), 4);
    for (const size_t countOffset : {size_t{272}, fieldCountOffset}) {
        std::vector<uint8_t> bad = bytes;
        const int32_t huge = 0x7FFFFFFF;
        std::memcpy(bad.data() + countOffset, &huge, 4);
        CatalogDefinition back;
        EXPECT_EQ(DecodeCatalogDefinition(bad, back), DefinitionReadStatus::Damaged) << countOffset;
    }
    std::vector<uint8_t> wrong = bytes;
    wrong[3] = '1';
    CatalogDefinition back;
    EXPECT_EQ(DecodeCatalogDefinition(wrong, back), DefinitionReadStatus::WrongMagic);
}

TEST(CatalogDefinition, FieldsOutsideTheRecordAreFound) {
    CatalogDefinition d;
    d.RecordLength = 20;
    d.Fields = {{"A", "", 1, 10}, {"B", "", 11, 20}};
    EXPECT_EQ(FirstFieldOutsideRecord(d), -1);
    d.Fields.push_back({"C", "", 15, 21});
    EXPECT_EQ(FirstFieldOutsideRecord(d), 2);
    d.Fields = {{"A", "", 0, 3}};
    EXPECT_EQ(FirstFieldOutsideRecord(d), 0);
    d.Fields = {{"A", "", 5, 4}};
    EXPECT_EQ(FirstFieldOutsideRecord(d), 0);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(CatforgeDoc, SavesAndOpensDefinitionFiles) {
    const std::string folder = MakeScratchFolder("cdd-save");
    const std::string path = folder + "/ngc.cdd";
    CMessageRecorder messages;
    CCatforgeDoc doc;
    doc.m_Definition = FullDefinition();
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);

    CCatforgeDoc other;
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_EQ(other.m_Definition, FullDefinition());
    EXPECT_EQ(messages.Count(), 0u);

    // A save that cannot create its file is reported and leaves the document modified.
    doc.SetModifiedFlag();
    const std::string nowhere = folder + "/missing-folder/ngc.cdd";
    EXPECT_FALSE(doc.OnSaveDocument(nowhere));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(messages.Texts()[0],
              "Unable to open file \"" + nowhere + "\"\nfor writing.\nNo such file or directory");
}

// A definition that is there but cannot be read is said with the system's reason, and the document
// stays as it was.
TEST(CatforgeDoc, AFileThatCannotBeReadIsSaidWithItsReason) {
    const std::string folder = MakeScratchFolder("cdd-unreadable");
    CMessageRecorder messages;
    CCatforgeDoc doc;
    doc.m_Definition = FullDefinition();
    EXPECT_FALSE(doc.OnOpenDocument(folder));
    EXPECT_EQ(doc.m_Definition, FullDefinition());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to open file \"" + folder + "\"\nfor reading.\nIs a directory");
}

TEST(CatforgeDoc, RefusedFilesLeaveTheDocumentAsTheMessagesSay) {
    const std::string folder = MakeScratchFolder("cdd-refuse");
    CMessageRecorder messages;
    CCatforgeDoc doc;

    // A file that cannot be opened leaves the definition as it was.
    doc.m_Definition = FullDefinition();
    const std::string missing = folder + "/missing.cdd";
    EXPECT_FALSE(doc.OnOpenDocument(missing));
    EXPECT_EQ(doc.m_Definition, FullDefinition());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "Unable to open file \"" + missing + "\"\nfor reading.\nNo such file or directory");

    // Another kind of file resets the definition to its defaults.
    const std::string other = folder + "/other.cdd";
    WriteFile(other, {'c', 'v', 'd', '0', 'D', 'a', 't', 'a', 1, 0, 0, 0});
    EXPECT_FALSE(doc.OnOpenDocument(other));
    EXPECT_EQ(doc.m_Definition, CatalogDefinition());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1], "File \"" + other + "\"\nis not a Catforge catalog definition file.");

    // So does a damaged one.
    doc.m_Definition = FullDefinition();
    std::vector<uint8_t> bytes = EncodeCatalogDefinition(FullDefinition());
    bytes.resize(bytes.size() / 2);
    const std::string damaged = folder + "/damaged.cdd";
    WriteFile(damaged, bytes);
    EXPECT_FALSE(doc.OnOpenDocument(damaged));
    EXPECT_EQ(doc.m_Definition, CatalogDefinition());
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[2],
              "File \"" + damaged + "\"\nis damaged: it ends before its catalog definition is complete.");
    for (const auto& m : messages.Messages())
        EXPECT_EQ(m.icon, MsgIcon::Error);
}

TEST(CatforgeDoc, ProposedCatalogNameReplacesOnlyTheFileExtension) {
    const struct {
        const char* document;
        const char* proposed;
    } cases[] = {
        {"", "Untitled.cvd"},
        {"/home/sky/ngc.cdd", "/home/sky/ngc.cvd"},
        {"/home/sky/cats.v2/ngc", "/home/sky/cats.v2/ngc.cvd"},  // a dot in a folder is no extension
        {"/home/sky/cats.v2/ngc.2000.cdd", "/home/sky/cats.v2/ngc.2000.cvd"},
        {"ngc", "ngc.cvd"},
        {"/home/sky/.hidden", "/home/sky/.cvd"},
    };
    for (const auto& c : cases) {
        CCatforgeDoc doc;
        doc.SetPathName(c.document);
        EXPECT_EQ(doc.ProposedDataCatalogName(), c.proposed) << c.document;
    }
}

}  // namespace

// The field list 0 A, 1 B, 2 C, 3 D becomes B, X (new), D, A, Y (new): C deleted, A moved to the end.
TEST(CatalogDefinition, FieldReferencesFollowTheirFields) {
    CatalogDefinition d;
    d.Fields = {{"B", "", 1, 1}, {"X", "", 2, 2}, {"D", "", 3, 3}, {"A", "", 4, 4}, {"Y", "", 5, 5}};
    const std::vector<int> newIndexOfOld = {3, 0, -1, 2};
    d.RAFields = {0, 1, 2};
    d.DecFields = {3, -1, 2, 0};
    d.LabelFields = {1, 3, -1};
    d.MajorAxisField = 2;
    d.MinorAxisField = 3;
    d.PositionAngleField = 0;
    d.MagnitudeFields = {-1, 1, 0};
    // References that named no field: 4 would land on Y and so becomes -1; 9 stays outside the list.
    d.TypeRules = {{1, 0, 0, "a"}, {2, 0, 0, "b"}, {4, 0, 0, "c"}, {9, 0, 0, "d"}, {-1, 0, 0, "e"}};
    RenumberFieldReferences(d, newIndexOfOld);
    EXPECT_EQ(d.RAFields, (std::array<int32_t, 3>{3, 0, -1}));
    EXPECT_EQ(d.DecFields, (std::array<int32_t, 4>{2, -1, -1, 3}));
    EXPECT_EQ(d.LabelFields, (std::array<int32_t, 3>{0, 2, -1}));
    EXPECT_EQ(d.MajorAxisField, -1);
    EXPECT_EQ(d.MinorAxisField, 2);
    EXPECT_EQ(d.PositionAngleField, 3);
    EXPECT_EQ(d.MagnitudeFields, (std::array<int32_t, 3>{-1, 0, 3}));
    std::vector<int32_t> ruleFields;
    for (const TypeRule& r : d.TypeRules)
        ruleFields.push_back(r.Field);
    EXPECT_EQ(ruleFields, (std::vector<int32_t>{0, -1, -1, 9, -1}));
}

// Three user symbols; the second is deleted, so the third becomes the second.
TEST(CatalogDefinition, UserSymbolCodesFollowTheirSymbols) {
    const struct {
        int32_t before, after;
    } cases[] = {
        {kSymbolStar, kSymbolStar},  // standard codes stay
        {UserSymbolCode(0), UserSymbolCode(0)},
        {UserSymbolCode(1), kSymbolUnspecified},  // the deleted symbol: the circle
        {UserSymbolCode(2), UserSymbolCode(1)},
        {UserSymbolCode(7), UserSymbolCode(7)},  // named nothing and still names nothing
        {INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) {
        CatalogDefinition d;
        d.UserSymbols = {{"S0", ""}, {"S2", ""}};
        d.DefaultSymbol = c.before;
        d.TypeRules = {{0, c.before, 0, ""}};
        RenumberUserSymbolCodes(d, std::vector<int>{0, -1, 1});
        EXPECT_EQ(d.DefaultSymbol, c.after) << c.before;
        EXPECT_EQ(d.TypeRules[0].Symbol, c.after) << c.before;
    }
    // A code that named no symbol is not given to a symbol added later.
    CatalogDefinition d;
    d.UserSymbols = {{"S0", ""}, {"S1", ""}, {"S2", ""}};
    d.DefaultSymbol = UserSymbolCode(2);
    RenumberUserSymbolCodes(d, std::vector<int>{0});
    EXPECT_EQ(d.DefaultSymbol, kSymbolUnspecified);
}
