// Test support: libmdb's own command-line tools (Debian's mdbtools: mdb-ver, mdb-tables,
// mdb-schema, mdb-export) as the reference reader of Jet files. They share no code with the
// project's reader beyond libmdb itself, and none with the test writer of Jet files.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace mdb_tools {

// The text a command prints on its standard output (its errors go nowhere).
inline std::string Run(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

// A path or name as one word of a shell command (no name of the tests holds a quote).
inline std::string Quoted(const std::string& word) {
    return "'" + word + "'";
}

// The records of mdb-export's CSV output: texts in double quotes with doubled quotes inside,
// numbers bare, Null as nothing; a quoted field may hold line breaks.
inline std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// The lines of a command's output.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// mdb-export of one table, with dates as "YYYY-MM-DD HH:MM:SS".
inline std::vector<std::vector<std::string>> Export(const std::string& path, const std::string& table) {
    return ParseCsv(Run("mdb-export -T '%Y-%m-%d %H:%M:%S' " + Quoted(path) + " " + Quoted(table)));
}

}  // namespace mdb_tools
