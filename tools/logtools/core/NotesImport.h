// The notes import (Scriblift): the object notes of an older version's notes database (its table
// "Notes" with the columns "Name", "Type" and "Notes") replace the content of an existing notes
// database of the current format.
//
// The target must exist and load; the tool never creates one. Its new content is built in memory
// and written with one whole-file save at the end, so every stop before that leaves the file as it
// was. The old database is only read.
//
// Rows with the same key (same type, names equal in their first 31 characters) become one note:
// the notes database keeps one note per object, so their texts are joined in table order with an
// empty line between. Rows without text are counted but give no note. A row whose name and type
// make a key too long for the new database (a type code far beyond any in use) stops the import.
//
// Names and notes are stored in the notes database's single-byte code page (Windows-1252), each
// character it cannot hold as "?" (so two names that differ only there share a key). Before the
// target is replaced the user is told how many texts lose characters so and what they become,
// and may stop there; the summary says it again.
#pragma once

#include "OldDatabase.h"

#include <string>

class CObjectNotes;

// Runs the whole import with its questions and messages. rows receives the number of rows read.
// True when the target was written.
bool RunNotesImport(const std::string& oldPath, const std::string& newPath, const OldDatabaseOpener& open,
                    CObjectNotes& notes, int& rows);
