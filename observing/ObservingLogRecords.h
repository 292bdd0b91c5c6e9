// The records of the observing-log database, as they are held in memory and stored in Log.cdb.
//
// On disk every record is little-endian and packed (no padding); the tables below give each
// record's layout. Text fields hold ids of the log's string pool (-1: no text); refs hold the id
// of a record of another table (-1: none) and may point to a record that no longer exists.
#pragma once

#include <cstdint>
#include <string>

class CBinaryReader;
class CBinaryWriter;

// One name of a type list (manufacturers, mount, instrument and eyepiece types), 8 bytes:
//   0 int32 id   4 int32 name (text id)
struct TypeListEntry {
    int32_t id = -1;
    int32_t name = -1;
};

// 32 bytes:
//   0 int32 id   4 int32 name (text)   8 int32 manufacturer (ref, list 0)
//  12 int32 eyepiece type (ref, list 3)   16 float32 focal length, mm
//  20 float32 apparent field of view, degrees   24 float32 barrel diameter, inches
//  28 int32 comments (text)
struct EyepieceRecord {
    int32_t id = -1;
    int32_t name = -1;
    int32_t manufacturer = -1;
    int32_t eyepieceType = -1;
    float focalLength = 0;
    float apparentField = 0;
    float barrel = 0;
    int32_t comments = -1;
};

// 20 bytes:
//   0 int32 id   4 int32 name (text)   8 int32 manufacturer (ref, list 0)
//  12 float32 power   16 int32 comments (text)
struct BarlowRecord {
    int32_t id = -1;
    int32_t name = -1;
    int32_t manufacturer = -1;
    float power = 0;
    int32_t comments = -1;
};

// 32 bytes:
//   0 int32 id   4 int32 name (text)   8 int32 manufacturer (ref, list 0)
//  12 int32 instrument type (ref, list 2)   16 int32 mount type (ref, list 1)
//  20 float32 aperture, mm   24 float32 focal ratio   28 int32 comments (text)
struct InstrumentRecord {
    int32_t id = -1;
    int32_t name = -1;
    int32_t manufacturer = -1;
    int32_t instrumentType = -1;
    int32_t mountType = -1;
    float aperture = 0;
    float focalRatio = 1;
    int32_t comments = -1;
};

// 32 bytes:
//   0 int32 id   4 int32 name (text)   8 float64 latitude, degrees, north positive
//  16 float64 longitude, degrees, west positive   24 float32 height above sea level, metres
//  28 int32 comments (text)
struct SiteRecord {
    int32_t id = -1;
    int32_t name = -1;
    double latitude = 0;
    double longitude = 0;
    float height = 0;
    int32_t comments = -1;
};

// 106 bytes:
//   0 int32 id   4 char[32] object name, NUL-terminated (at most 31 characters)
//  36 int16 object type   38 int16 magnitude x 100 (9999: none)
//  40 int32 right ascension, whole seconds of time (0..86399)
//  44 int32 declination, whole arcseconds, negative south
//  48 int16 altitude, tenths of a degree   50 int16 azimuth, tenths of a degree
//  52 int32 observer (text)   56 float64 Julian date as entered (UT or local time, no zone change)
//  64 int16 duration, minutes   66 int32 site (ref)   70 int32 weather (text)
//  74 int16 seeing, Antoniadi 1..5   76 int32 instrument (ref)   80 int32 eyepiece (ref)
//  84 int32 Barlow lens (ref)   88 float32 magnification   92 int16 field of view, arcminutes
//  94 int32 observing aids (text)   98 int32 notes (text)   102 int32 image file path (text)
struct ObservationRecord {
    int32_t id = -1;
    char name[32] = {};
    int16_t type = 0;
    int16_t magnitude = 9999;
    int32_t ra = 0;
    int32_t dec = 0;
    int16_t altitude = 0;
    int16_t azimuth = 0;
    int32_t observer = -1;
    double julianDate = 0;
    int16_t duration = 0;
    int32_t site = -1;
    int32_t weather = -1;
    int16_t seeing = 0;
    int32_t instrument = -1;
    int32_t eyepiece = -1;
    int32_t barlow = -1;
    float magnification = 0;
    int16_t fieldOfView = 0;
    int32_t aids = -1;
    int32_t notes = -1;
    int32_t image = -1;

    // Stores the name cut to 31 characters.
    void SetName(const std::string& text);
};

// On-disk sizes.
inline constexpr size_t kTypeListEntrySize = 8;
inline constexpr size_t kEyepieceRecordSize = 32;
inline constexpr size_t kBarlowRecordSize = 20;
inline constexpr size_t kInstrumentRecordSize = 32;
inline constexpr size_t kSiteRecordSize = 32;
inline constexpr size_t kObservationRecordSize = 106;

// One entry of the result set of the last observation query (memory only).
struct LogQueryResult {
    int32_t index = 0;  // observation index
    bool selected = false;
};

// Field-by-field readers (throw CFileFormatError when the data end early) and writers.
void ReadRecord(CBinaryReader& file, TypeListEntry& record);
void ReadRecord(CBinaryReader& file, EyepieceRecord& record);
void ReadRecord(CBinaryReader& file, BarlowRecord& record);
void ReadRecord(CBinaryReader& file, InstrumentRecord& record);
void ReadRecord(CBinaryReader& file, SiteRecord& record);
void ReadRecord(CBinaryReader& file, ObservationRecord& record);
void WriteRecord(CBinaryWriter& file, const TypeListEntry& record);
void WriteRecord(CBinaryWriter& file, const EyepieceRecord& record);
void WriteRecord(CBinaryWriter& file, const BarlowRecord& record);
void WriteRecord(CBinaryWriter& file, const InstrumentRecord& record);
void WriteRecord(CBinaryWriter& file, const SiteRecord& record);
void WriteRecord(CBinaryWriter& file, const ObservationRecord& record);
