// The templates of the detailed observation report: HTML files in the folder
// "Database/ReportDet", shipped in the data root (read-only) and kept by the user in the per-user
// data folder. A user template of the same name as a shipped one takes its place.
#pragma once

#include <string>
#include <vector>

struct ReportTemplate {
    std::string name;  // the file name without ".htm" (UTF-8)
    std::string path;
};

// Every "*.htm" file of the two folders (the extension in any case), by name without regard to
// case; empty when neither folder exists.
std::vector<ReportTemplate> ListReportTemplates();
// The folder of the user's own templates (it need not exist).
std::string UserReportTemplateFolder();

// The largest template read; a larger file is taken as unreadable.
inline constexpr size_t kMaxReportTemplateBytes = 1u << 20;

// Reads a template as UTF-8 text: a file that is not valid UTF-8 is read as Windows-1252, and a
// UTF-8 byte order mark is dropped. False, with text empty, when the file cannot be read or is
// larger than kMaxReportTemplateBytes.
bool ReadReportTemplate(const std::string& path, std::string& text);
// The same decoding of bytes already read.
std::string DecodeReportTemplate(const std::string& bytes);
// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(const std::string& bytes);
