// Test support: observing-log files assembled byte by byte from the documented Log.cdb layout
// with the independent byte builder of the observing tests, sharing no code with the log's writer.
#pragma once

#include "LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace log_fixture {

struct Observation {
    int32_t id = 0;
    std::string name;
    int type = 0;
    int magnitude = 9999;
    int32_t ra = 0, dec = 0;
    int altitude = 0, azimuth = 0;
    int32_t observer = -1;
    double jd = 0;
    int duration = 0;
    int32_t site = -1, weather = -1;
    int seeing = 0;
    int32_t instrument = -1, eyepiece = -1, barlow = -1;
    float magnification = 0;
    int fieldOfView = 0;
    int32_t aids = -1, notes = -1, image = -1;
};

inline LeBytes ObservationBytes(const Observation& f) {
    LeBytes r;
    r.i32(f.id)
        .fixed(f.name, 32)
        .i16(f.type)
        .i16(f.magnitude)
        .i32(f.ra)
        .i32(f.dec)
        .i16(f.altitude)
        .i16(f.azimuth);
    r.i32(f.observer).f64(f.jd).i16(f.duration).i32(f.site).i32(f.weather).i16(f.seeing).i32(f.instrument);
    r.i32(f.eyepiece)
        .i32(f.barlow)
        .f32(f.magnification)
        .i16(f.fieldOfView)
        .i32(f.aids)
        .i32(f.notes)
        .i32(f.image);
    return r;
}

// The nine tables, each already holding its count, records and next id, and the pool texts
// (ids 0, 1, 2, ... in order).
struct LogFile {
    LeBytes manufacturers = Empty(), instrumentTypes = Empty(), mountTypes = Empty(), eyepieceTypes = Empty();
    LeBytes eyepieces = Empty(), barlows = Empty(), instruments = Empty(), sites = Empty(),
            observations = Empty();
    std::vector<std::string> texts;
    int32_t nextTextId = -1;  // -1: the number of texts

    static LeBytes Empty() { return LeBytes().i32(0).i32(0); }

    std::vector<uint8_t> Bytes() const {
        LeBytes file;
        file.raw("CorvexLogDB").i32(1);
        for (const LeBytes* table : {&manufacturers, &instrumentTypes, &mountTypes, &eyepieceTypes,
                                     &eyepieces, &barlows, &instruments, &sites, &observations})
            file.append(*table);
        file.i32(static_cast<int32_t>(texts.size()));
        int32_t offset = 0;
        std::string block;
        for (size_t i = 0; i < texts.size(); ++i) {
            file.i32(static_cast<int32_t>(i)).i32(offset);
            offset += static_cast<int32_t>(texts[i].size() + 1);
            block += texts[i];
            block.push_back('\0');
        }
        file.i32(0).i32(nextTextId < 0 ? static_cast<int32_t>(texts.size()) : nextTextId);
        file.i32(static_cast<int32_t>(block.size())).raw(block);
        return file.data;
    }
};

// An empty notes database, and one with the given entries (key, text id) and texts.
inline std::vector<uint8_t> NotesBytes(const std::vector<std::pair<std::string, int32_t>>& entries,
                                       const std::vector<std::string>& texts) {
    LeBytes file;
    file.raw("CorvexNotesDB").i32(1).i32(static_cast<int32_t>(entries.size()));
    for (const auto& [key, text] : entries)
        file.fixed(key, 38).i32(text);
    file.i32(static_cast<int32_t>(texts.size()));
    int32_t offset = 0;
    std::string block;
    for (size_t i = 0; i < texts.size(); ++i) {
        file.i32(static_cast<int32_t>(i)).i32(offset);
        offset += static_cast<int32_t>(texts[i].size() + 1);
        block += texts[i];
        block.push_back('\0');
    }
    file.i32(0).i32(static_cast<int32_t>(texts.size())).i32(static_cast<int32_t>(block.size())).raw(block);
    return file.data;
}

}  // namespace log_fixture
