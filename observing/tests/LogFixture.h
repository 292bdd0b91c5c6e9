// Log.cdb fixtures assembled byte by byte with the independent writer (LeBytes.h) from the
// documented layout, so that the queries and windows under test read logs that the log's own
// writer did not make. Observations are written in the order given (the tests give them in name
// order, as the file keeps them); texts go to the pool block in the order they are first used.
#pragma once

#include "LeBytes.h"
#include "ObservingLog.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The time of an observation a test logs, as the editor stores it: each call a minute after the
// one before, from the evening of 1 January 2025 on. A log holds one observation under one id at
// one time; two copies' merges tell their records apart by it, so a test's observations must not
// all share one.
inline double NextObservationTime() {
    static int minutes = 0;
    return 2460677.25 + (++minutes) / 1440.0;
}

struct FixtureObservation {
    FixtureObservation() = default;
    FixtureObservation(std::string name_, int type_ = 1, double jd_ = 2451545.0, int32_t site_ = -1,
                       int32_t instrument_ = -1, int32_t eyepiece_ = -1, int32_t barlow_ = -1,
                       std::string observer_ = "", std::string notes_ = "", std::string weather_ = "")
        : name(std::move(name_)),
          type(type_),
          jd(jd_),
          site(site_),
          instrument(instrument_),
          eyepiece(eyepiece_),
          barlow(barlow_),
          observer(std::move(observer_)),
          notes(std::move(notes_)),
          weather(std::move(weather_)) {}

    std::string name;
    int type = 1;
    double jd = 2451545.0;
    int32_t site = -1, instrument = -1, eyepiece = -1, barlow = -1;
    std::string observer, notes, weather, aids, image;
    int32_t ra = 0, dec = 0;
    int magnitude = 9999, altitude = 0, azimuth = 0, duration = 0, seeing = 0;
    float magnification = 0;
    int fieldOfView = 0;
};

class LogFixture {
public:
    struct Site {
        Site(std::string n, double lat = 0, double lon = 0, float h = 0, std::string c = "")
            : name(std::move(n)), latitude(lat), longitude(lon), height(h), comments(std::move(c)) {}
        std::string name;
        double latitude, longitude;
        float height;
        std::string comments;
    };
    struct Instrument {
        Instrument(std::string n, int32_t maker = -1, int32_t kind = -1, int32_t mount = -1, float a = 0,
                   float f = 0, std::string c = "")
            : name(std::move(n)),
              manufacturer(maker),
              instrumentType(kind),
              mountType(mount),
              aperture(a),
              focalRatio(f),
              comments(std::move(c)) {}
        std::string name;
        int32_t manufacturer, instrumentType, mountType;
        float aperture, focalRatio;
        std::string comments;
    };
    struct Eyepiece {
        Eyepiece(std::string n, int32_t maker = -1, int32_t kind = -1, float focal = 0, float field = 0,
                 float b = 0, std::string c = "")
            : name(std::move(n)),
              manufacturer(maker),
              eyepieceType(kind),
              focalLength(focal),
              apparentField(field),
              barrel(b),
              comments(std::move(c)) {}
        std::string name;
        int32_t manufacturer, eyepieceType;
        float focalLength, apparentField, barrel;
        std::string comments;
    };
    struct Barlow {
        Barlow(std::string n, int32_t maker = -1, float p = 0, std::string c = "")
            : name(std::move(n)), manufacturer(maker), power(p), comments(std::move(c)) {}
        std::string name;
        int32_t manufacturer;
        float power;
        std::string comments;
    };

    // The four type lists in file order: manufacturers, instrument types, mount types, eyepiece
    // types; ids from 0 in the order given.
    std::vector<std::string> manufacturers, instrumentTypes, mountTypes, eyepieceTypes;
    std::vector<Eyepiece> eyepieces;
    std::vector<Barlow> barlows;
    std::vector<Instrument> instruments;
    std::vector<Site> sites;
    std::vector<FixtureObservation> observations;

    std::vector<uint8_t> Bytes() {
        m_texts.clear();
        LeBytes f;
        f.raw("CorvexLogDB").i32(1);
        for (const auto* list : {&manufacturers, &instrumentTypes, &mountTypes, &eyepieceTypes}) {
            f.i32(static_cast<int64_t>(list->size()));
            for (size_t i = 0; i < list->size(); ++i)
                f.i32(static_cast<int64_t>(i)).i32(Text((*list)[i]));
            f.i32(static_cast<int64_t>(list->size()));
        }
        f.i32(static_cast<int64_t>(eyepieces.size()));
        for (size_t i = 0; i < eyepieces.size(); ++i) {
            const Eyepiece& e = eyepieces[i];
            f.i32(static_cast<int64_t>(i)).i32(Text(e.name)).i32(e.manufacturer).i32(e.eyepieceType);
            f.f32(e.focalLength).f32(e.apparentField).f32(e.barrel).i32(Text(e.comments));
        }
        f.i32(static_cast<int64_t>(eyepieces.size()));
        f.i32(static_cast<int64_t>(barlows.size()));
        for (size_t i = 0; i < barlows.size(); ++i) {
            const Barlow& b = barlows[i];
            f.i32(static_cast<int64_t>(i))
                .i32(Text(b.name))
                .i32(b.manufacturer)
                .f32(b.power)
                .i32(Text(b.comments));
        }
        f.i32(static_cast<int64_t>(barlows.size()));
        f.i32(static_cast<int64_t>(instruments.size()));
        for (size_t i = 0; i < instruments.size(); ++i) {
            const Instrument& s = instruments[i];
            f.i32(static_cast<int64_t>(i)).i32(Text(s.name)).i32(s.manufacturer).i32(s.instrumentType);
            f.i32(s.mountType).f32(s.aperture).f32(s.focalRatio).i32(Text(s.comments));
        }
        f.i32(static_cast<int64_t>(instruments.size()));
        f.i32(static_cast<int64_t>(sites.size()));
        for (size_t i = 0; i < sites.size(); ++i) {
            const Site& s = sites[i];
            f.i32(static_cast<int64_t>(i)).i32(Text(s.name)).f64(s.latitude).f64(s.longitude);
            f.f32(s.height).i32(Text(s.comments));
        }
        f.i32(static_cast<int64_t>(sites.size()));
        f.i32(static_cast<int64_t>(observations.size()));
        for (size_t i = 0; i < observations.size(); ++i) {
            const FixtureObservation& o = observations[i];
            f.i32(static_cast<int64_t>(i)).fixed(o.name.substr(0, 31), 32).i16(o.type).i16(o.magnitude);
            f.i32(o.ra).i32(o.dec).i16(o.altitude).i16(o.azimuth).i32(Text(o.observer)).f64(o.jd);
            f.i16(o.duration).i32(o.site).i32(Text(o.weather)).i16(o.seeing).i32(o.instrument);
            f.i32(o.eyepiece).i32(o.barlow).f32(o.magnification).i16(o.fieldOfView).i32(Text(o.aids));
            f.i32(Text(o.notes)).i32(Text(o.image));
        }
        f.i32(static_cast<int64_t>(observations.size()));
        // The pool: entries {id, offset}, no reserved values, the next id, the block.
        f.i32(static_cast<int64_t>(m_texts.size()));
        int64_t offset = 0;
        std::string block;
        for (size_t i = 0; i < m_texts.size(); ++i) {
            f.i32(static_cast<int64_t>(i)).i32(offset);
            offset += static_cast<int64_t>(m_texts[i].size() + 1);
            block += m_texts[i];
            block.push_back('\0');
        }
        f.i32(0).i32(static_cast<int64_t>(m_texts.size())).i32(static_cast<int64_t>(block.size())).raw(block);
        return f.data;
    }

    // Writes the file into a scratch folder and loads it into log.
    void Load(CObservingLog& log, const std::string& folderName = "fixture") {
        const std::string path = MakeScratchFolder(folderName) + "/Log.cdb";
        WriteFileBytes(path, Bytes());
        log.SetPath(path);
        ASSERT_TRUE(log.Load());
    }

private:
    int64_t Text(const std::string& text) {
        if (text.empty()) return -1;
        m_texts.push_back(text);
        return static_cast<int64_t>(m_texts.size() - 1);
    }

    std::vector<std::string> m_texts;
};

// The Julian date of 0h UT of a Gregorian calendar date plus hours (Meeus, ch. 7, written out
// here independently of the calendar routines under test).
inline double FixtureJulianDate(int year, int month, int day, double hours = 0) {
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int a = year / 100;
    const int b = 2 - a + a / 4;
    return static_cast<int64_t>(365.25 * (year + 4716)) + static_cast<int64_t>(30.6001 * (month + 1)) + day +
           b - 1524.5 + hours / 24.0;
}

// A new observer's first entry: an object typed by name only (no magnitude, no place), no
// observer, seeing, weather, notes or picture, the chart's place (48 51' 24" N, 2 21' 8" E) as the
// site and a new log's naked eye, "None" eyepiece and "None" Barlow lens.
inline LogFixture FirstObservationFixture() {
    LogFixture f;
    f.sites = {
        {"Site at 48\xB0"
         "51' N, 2\xB0"
         "21' E",
         48.8567, -2.3522, 35}};
    f.instruments = {{"Naked eye", -1, -1, -1, 7, 0}};
    f.eyepieces = {{"None"}};
    f.barlows = {{"None", -1, 1}};
    FixtureObservation o("M 13", 4, FixtureJulianDate(2024, 6, 1, 22.5), 0, 0, 0, 0);
    o.duration = 10;
    f.observations = {o};
    return f;
}
