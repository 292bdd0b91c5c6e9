// Test support: a small fixed-column layout, data files written from lines, and compilation with
// the message boxes recorded.
#pragma once

#include "CatforgeDoc.h"
#include "DataCatalogCompiler.h"
#include "DataCatalogFile.h"
#include "TestEnvironment.h"

#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Field indexes of the test layout.
enum TestField {
    kName,
    kRAh,
    kRAm,
    kRAs,
    kSign,
    kDecD,
    kDecM,
    kDecS,
    kMag1,
    kMag2,
    kMajor,
    kMinor,
    kPA,
    kType,
    kName2
};

// 125 text columns and a line feed.
inline CatalogDefinition TestLayout() {
    CatalogDefinition d;
    d.RecordLength = 126;
    d.Fields = {{"Name", "", 1, 10},  {"RAh", "h", 11, 24},   {"RAm", "m", 25, 34},   {"RAs", "s", 35, 44},
                {"Sign", "", 45, 45}, {"DecD", "d", 46, 59},  {"DecM", "'", 60, 69},  {"DecS", "\"", 70, 79},
                {"Mag1", "", 80, 87}, {"Mag2", "", 88, 95},   {"Major", "", 96, 103}, {"Minor", "", 104, 111},
                {"PA", "", 112, 119}, {"Type", "", 120, 122}, {"Name2", "", 123, 125}};
    d.RAFormat = 0;
    d.RAFields = {kRAh, kRAm, kRAs};
    d.DecFormat = 0;
    d.DecFields = {kSign, kDecD, kDecM, kDecS};
    d.LabelCount = 1;
    d.LabelFields = {kName, -1, -1};
    return d;
}

// One line of the test layout: the texts are placed at the start columns of their fields.
inline std::string TestLine(std::initializer_list<std::pair<TestField, std::string>> values) {
    const CatalogDefinition d = TestLayout();
    std::string line(125, ' ');
    for (const auto& [field, text] : values) {
        const FieldDefinition& f = d.Fields[field];
        line.replace(static_cast<size_t>(f.StartColumn - 1), text.size(), text);
    }
    line.resize(125);
    return line + "\n";
}

inline void WriteDataFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Compiles the lines with the definition (its data file path is set to a file in folder).
inline bool CompileLines(CCatforgeDoc& doc, CDataCatalogCompiler& compiler, const std::string& folder,
                         const std::vector<std::string>& lines) {
    std::string data;
    for (const std::string& l : lines)
        data += l;
    doc.m_Definition.DataFilePath = folder + "/data.dat";
    WriteDataFile(doc.m_Definition.DataFilePath, data);
    return compiler.CompileRecords(doc);
}

inline DataCatalogRecord RecordOf(const CCatforgeDoc& doc, int i) {
    return DecodeDataCatalogRecord(
        std::span<const uint8_t>(doc.m_Records)
            .subspan(static_cast<size_t>(i) * static_cast<size_t>(doc.m_RecordSize),
                     static_cast<size_t>(doc.m_RecordSize)));
}
