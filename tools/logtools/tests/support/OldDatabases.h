// Test support: the old notes and observing-log databases (CVPNotes.mdb, CVPLog.mdb) as the older
// versions left them, written with the test Jet writer: Jet 3 as versions 6 to 8 wrote them and
// Jet 4 as the last older versions did (its tables have more columns, in another order, which the
// importers must not mind).
//
// What they hold beyond plain rows: every column kind the importers read, names with blanks, Null
// in every column kind that has one, empty texts, dates before 1899-12-30 and times with seconds,
// texts outside Latin-1 (Windows-1252 letters in Jet 3, any letter in Jet 4), memos over one
// page, names longer than 31 characters, repeated keys and ids, rows out of id order, and
// thousands of generated rows, so the tables span many data pages.
#pragma once

#include "JetWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace old_databases {

// A date and time of day as a row was written.
struct Moment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double Stored() const { return jet::DateValue(year, month, day, hour, minute, second); }
};

// The notes database: table "Notes" (Name, Type, Notes), with `generated` notes after the ones
// written out by hand.
std::vector<jet::Table> NotesDatabase(jet::Format format, int generated);

struct LogDatabase {
    std::vector<jet::Table> tables;            // Manufacturer, InstrumentType, MountType, EyepieceType, Site,
                                               // Eyepiece, Instrument, Barlow, Observation (and one more)
    std::vector<std::optional<Moment>> times;  // each observation's time as written (none: Null)
};

// The observing log, with `generated` observations after the ones written out by hand.
LogDatabase LogDatabaseOf(jet::Format format, int generated);

// The table of that name in the list.
const jet::Table& TableNamed(const std::vector<jet::Table>& tables, const std::string& name);

}  // namespace old_databases
