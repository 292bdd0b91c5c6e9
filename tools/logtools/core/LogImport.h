// The observing-log import (Ledgerhaul): the observing log of an older version's database
// replaces the content of an existing observing-log database of the current format.
//
// Old tables, read in this order, and the columns taken from them:
//   Manufacturer, InstrumentType, MountType, EyepieceType: ID, Name
//   Site: ID, Name, Latitude, Longitude, Height, Comments
//   Eyepiece: ID, Name, Manufacturer, Type, Focal length, FOV, Barrel diameter, Comments
//   Instrument: ID, Name, Manufacturer, Type, Mount, Aperture, Focal ratio, Comments
//   Barlow: ID, Name, Manufacturer, Power, Comments
//   Observation: Object, Object type, Time, Duration, Site, Weather, Seeing, Instrument, Eyepiece,
//     Barlow, Aux items, Magnification, Notes, Altitude, Azimuth, Dec, FOV, Image, Observer, RA,
//     Magnitude (its ID is not used: observations are numbered 0, 1, 2, ... in table order)
// Equipment, sites and type-list entries keep their old ids, so every reference between old rows
// stays valid. Numbers are copied unchanged. A Null reference becomes -1, a Null number 0 (a Null
// magnitude 9999, "none"), a Null text no text. An observation whose time is Null or no valid date
// gets Julian date 0 and is counted apart.
//
// The target must exist and load; the tool never creates one. Any table that cannot be read stops
// the import before anything is written, and so does a table whose ids the new log cannot keep (a
// negative id, or one that two rows share: the new log's file allows neither, and the old
// database's keys never had them); the new content is written by one whole-file save.
//
// Texts are stored in the log's single-byte code page (Windows-1252), each character it cannot
// hold as "?". Before anything is written the user is told how many texts in which tables lose
// characters so and what they become, and may stop there; the summary says it again.
#pragma once

#include "ImportSteps.h"
#include "OldDatabase.h"

#include <string>

class CObservingLog;

struct LogImportCounts {
    int manufacturers = 0;
    int instrumentTypes = 0;
    int mountTypes = 0;
    int eyepieceTypes = 0;
    int sites = 0;
    int eyepieces = 0;
    int instruments = 0;
    int barlows = 0;
    int observations = 0;
    int observationsWithoutTime = 0;
    CStoredTexts texts;  // the texts as stored, and those that lost characters
};

// Fills the (cleared) log from the open old database. False, after telling the user which table
// could not be read, when one could not.
bool ImportOldLog(COldDatabase& database, const std::string& oldPath, CObservingLog& log,
                  LogImportCounts& counts);

// Runs the whole import with its questions and messages (the question on texts that lose
// characters among them). True when the target was written.
bool RunLogImport(const std::string& oldPath, const std::string& newPath, const OldDatabaseOpener& open,
                  CObservingLog& log, LogImportCounts& counts);
