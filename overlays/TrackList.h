// Object tracks: the paths of bodies, comets and asteroids over a span of time, kept in the
// chart's document. Tracks are built by the track subsystem; so far a chart holds none, and the
// tracks of a map settings file are read past.
//
// Document block: i16 track count; per track (from version 10) a 100-byte record whose i16 at
// offset 84 is its point count, then the points (18 bytes each); versions 4 to 9 a 78-byte record
// whose i16 at offset 62 is the point count, then the points (18 bytes each); versions 2 and 3
// an i16 point count and that many 14-byte points per track; version 1 no block.
#pragma once

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;

class CTrackList {
public:
    int Count() const { return 0; }
    void ComputeAll(const CMapProjection& projection) {}
    void RemoveAll() {}
    // Every track is to be computed again (the time or the field changed).
    void Invalidate() {}

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short.
    void ReadMapFile(CBinaryReader& file, int version);
};
