// The older versions' Jet databases (.mdb), read through libmdb.
//
// The file is only ever opened for reading. Every read runs in a child process that opens the
// file, reads one table whole and hands it over through a pipe: a damaged file that libmdb cannot
// cope with (it may crash or never finish on one) then costs that child, never the program, and
// libmdb's own messages on stderr go nowhere. A child is stopped when it takes too long, grows a
// gibibyte past the program's own size (libmdb may loop on a damaged file, taking memory) or
// outlives the program; a table definition claiming more columns than the databases allow, or a
// table larger than the program takes (8 Mi values, 256 MiB), is refused.
//
// How the values are taken:
//  - tables and columns are found by name without regard to case (names may hold blanks);
//  - numbers are read from the row bytes as stored, from any numeric column type (Byte,
//    Integer, Long Integer, Single, Double); Date/Time is the stored day count;
//  - texts (Text and Memo) arrive from libmdb as UTF-8 and are kept so, every character whole: a
//    Jet 4 file holds UTF-16, and a Jet 3 file the single-byte code page its header names (1252
//    in western Europe, 1251 for Cyrillic, ...), which libmdb converts; memos shorter than
//    kMaxMemoBytes (in UTF-8) arrive whole, and a memo
//    that libmdb cannot read whole (a long-value page of it lost, so that its text comes to
//    another length than its row stores, or that long) makes its row undecodable rather than
//    empty or cut, the reason naming its column;
//  - a table whose rows read fewer than its definition states, or a row whose fixed value has
//    the wrong size, is refused as unreadable.
#pragma once

#include "OldDatabase.h"

#include <memory>
#include <string>

class CMdbOldDatabase : public COldDatabase {
public:
    static constexpr size_t kMaxMemoBytes = 1 << 20;

    // Opens the file (read-only) and reads its catalogue; null with the reason when it cannot: the
    // system's reason when the file cannot be looked at or read ("Permission denied"), "The file
    // does not exist." only where nothing is there.
    static std::unique_ptr<COldDatabase> Open(const std::string& path, std::string& error);

    std::shared_ptr<const OldTable> ReadTable(std::string_view name, std::string& error) override;

    // How far a reading child may grow beyond the program's own size before it is stopped (a
    // gibibyte); tests set less, so that a child lost in a damaged file is stopped sooner. Returns
    // the limit it replaces.
    static long long SetChildMemoryLimit(long long bytes);

private:
    explicit CMdbOldDatabase(std::string path) : m_Path(std::move(path)) {}
    std::string m_Path;
};
