/*
 * Converts the log's records between their in-memory structs and the packed layout on disk, with
 * one reader and one writer overload per record type. The type of the record argument picks the
 * layout, and the order of the statements fixes the order of the fields. Nothing in the bytes
 * marks a record's type or length, so a reader, its writer and the header's size constant must
 * change together. Values pass through as they stand, without range checks or look-ups of
 * references.
 */
#include "ObservingLogRecords.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <algorithm>
#include <cstring>

// Clearing all 32 bytes first and copying at most 31 leaves a NUL in the last byte and no remains
// of a longer earlier name. A 40-byte text keeps its first 31 bytes; an empty one leaves the field
// all zero.
void ObservationRecord::SetName(const std::string& text) {
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), std::min(text.size(), sizeof name - 1));
}

void ReadRecord(CBinaryReader& file, TypeListEntry& record) {
    record.id = file.ReadI32();
    record.name = file.ReadI32();
}

// Eight 4-byte fields make 32 bytes, the same as an instrument or site record, so the byte count
// alone would not reveal a record read through the wrong overload.
void ReadRecord(CBinaryReader& file, EyepieceRecord& record) {
    record.id = file.ReadI32();
    record.name = file.ReadI32();
    record.manufacturer = file.ReadI32();
    record.eyepieceType = file.ReadI32();
    record.focalLength = file.ReadF32();
    record.apparentField = file.ReadF32();
    record.barrel = file.ReadF32();
    record.comments = file.ReadI32();
}

void ReadRecord(CBinaryReader& file, BarlowRecord& record) {
    record.id = file.ReadI32();
    record.name = file.ReadI32();
    record.manufacturer = file.ReadI32();
    record.power = file.ReadF32();
    record.comments = file.ReadI32();
}

void ReadRecord(CBinaryReader& file, InstrumentRecord& record) {
    record.id = file.ReadI32();
    record.name = file.ReadI32();
    record.manufacturer = file.ReadI32();
    record.instrumentType = file.ReadI32();
    record.mountType = file.ReadI32();
    record.aperture = file.ReadF32();
    record.focalRatio = file.ReadF32();
    record.comments = file.ReadI32();
}

void ReadRecord(CBinaryReader& file, SiteRecord& record) {
    record.id = file.ReadI32();
    record.name = file.ReadI32();
    // The two doubles fill bytes 8 to 23; a change of width here would shift the height and
    // comments behind them.
    record.latitude = file.ReadF64();
    record.longitude = file.ReadF64();
    record.height = file.ReadF32();
    record.comments = file.ReadI32();
}

// When the data end early, the exception leaves the fields read so far already changed, so the
// record is then a mix of new and old values.
void ReadRecord(CBinaryReader& file, ObservationRecord& record) {
    record.id = file.ReadI32();
    // The name field is terminated on read even when the file filled all 32 bytes.
    record.SetName(file.ReadFixedString(sizeof record.name));
    record.type = file.ReadI16();
    record.magnitude = file.ReadI16();
    record.ra = file.ReadI32();
    record.dec = file.ReadI32();
    record.altitude = file.ReadI16();
    record.azimuth = file.ReadI16();
    record.observer = file.ReadI32();
    record.julianDate = file.ReadF64();
    // Only two bytes on disk, so site follows at offset 66, where the struct in memory would
    // normally be padded to 68. That is why the record cannot be copied as one block.
    record.duration = file.ReadI16();
    record.site = file.ReadI32();
    record.weather = file.ReadI32();
    record.seeing = file.ReadI16();
    record.instrument = file.ReadI32();
    record.eyepiece = file.ReadI32();
    record.barlow = file.ReadI32();
    record.magnification = file.ReadF32();
    record.fieldOfView = file.ReadI16();
    record.aids = file.ReadI32();
    record.notes = file.ReadI32();
    record.image = file.ReadI32();
}

void WriteRecord(CBinaryWriter& file, const TypeListEntry& record) {
    file.WriteI32(record.id);
    file.WriteI32(record.name);
}

void WriteRecord(CBinaryWriter& file, const EyepieceRecord& record) {
    file.WriteI32(record.id);
    file.WriteI32(record.name);
    file.WriteI32(record.manufacturer);
    file.WriteI32(record.eyepieceType);
    file.WriteF32(record.focalLength);
    file.WriteF32(record.apparentField);
    file.WriteF32(record.barrel);
    file.WriteI32(record.comments);
}

void WriteRecord(CBinaryWriter& file, const BarlowRecord& record) {
    file.WriteI32(record.id);
    file.WriteI32(record.name);
    file.WriteI32(record.manufacturer);
    file.WriteF32(record.power);
    file.WriteI32(record.comments);
}

void WriteRecord(CBinaryWriter& file, const InstrumentRecord& record) {
    file.WriteI32(record.id);
    file.WriteI32(record.name);
    file.WriteI32(record.manufacturer);
    file.WriteI32(record.instrumentType);
    file.WriteI32(record.mountType);
    file.WriteF32(record.aperture);
    file.WriteF32(record.focalRatio);
    file.WriteI32(record.comments);
}

void WriteRecord(CBinaryWriter& file, const SiteRecord& record) {
    file.WriteI32(record.id);
    file.WriteI32(record.name);
    file.WriteF64(record.latitude);
    file.WriteF64(record.longitude);
    file.WriteF32(record.height);
    file.WriteI32(record.comments);
}

void WriteRecord(CBinaryWriter& file, const ObservationRecord& record) {
    file.WriteI32(record.id);
    // Zeros after the text, whatever the caller left in the field; 31 characters at most.
    file.WriteFixedString(std::string_view(record.name, strnlen(record.name, sizeof record.name - 1)),
                          sizeof record.name);
    // This is offset 36: 4 bytes of id plus the full 32 of the name, however short its text is.
    file.WriteI16(record.type);
    file.WriteI16(record.magnitude);
    file.WriteI32(record.ra);
    file.WriteI32(record.dec);
    file.WriteI16(record.altitude);
    file.WriteI16(record.azimuth);
    file.WriteI32(record.observer);
    file.WriteF64(record.julianDate);
    file.WriteI16(record.duration);
    file.WriteI32(record.site);
    file.WriteI32(record.weather);
    file.WriteI16(record.seeing);
    file.WriteI32(record.instrument);
    file.WriteI32(record.eyepiece);
    file.WriteI32(record.barlow);
    file.WriteF32(record.magnification);
    file.WriteI16(record.fieldOfView);
    file.WriteI32(record.aids);
    file.WriteI32(record.notes);
    file.WriteI32(record.image);
}
