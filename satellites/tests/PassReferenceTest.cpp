// The pass search against passes computed independently (tests/reference/pass_reference.py:
// satellite.js with the same refraction formula and root finding to 0.01 s, skyfield's events,
// astronomy-engine's Sun for the shadow), for twenty satellites of the 2018 element sets (low
// orbits, Molniya orbits, geostationary satellites) at three sites over three days.
#include "SatelliteConstants.h"
#include "SatelliteElements.h"
#include "SatellitePasses.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

struct RefPass {
    bool hasRise = false, hasSet = false;
    double rise = 0, set = 0, culmination = 0, altitude = 0;
    double peakTime = 0, peakAltitude = 0;
    std::vector<QJsonObject> shadow;
};

struct Reference {
    double start = 0;
    int days = 0;
    int step = 0;
    QJsonArray sites;
    QJsonArray results;
};

Reference LoadReference() {
    Reference ref;
    QFile file(QString::fromStdString(SourceRoot() + "/satellites/tests/data/pass_reference.json"));
    if (!file.open(QIODevice::ReadOnly)) return ref;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    ref.start = root["start"].toDouble();
    ref.days = root["days"].toInt();
    ref.step = root["step"].toInt();
    ref.sites = root["sites"].toArray();
    ref.results = root["results"].toArray();
    return ref;
}

std::vector<RefPass> Passes(const QJsonObject& entry) {
    std::vector<RefPass> passes;
    for (const QJsonValue& v : entry["passes"].toArray()) {
        const QJsonObject p = v.toObject();
        RefPass r;
        r.hasRise = !p["rise"].isNull();
        r.hasSet = !p["set"].isNull();
        r.rise = p["rise"].toDouble();
        r.set = p["set"].toDouble();
        r.culmination = p["culmination"].toDouble();
        r.altitude = p["altitude"].toDouble();
        r.peakTime = p["gridPeak"].toArray()[0].toDouble();
        r.peakAltitude = p["gridPeak"].toArray()[1].toDouble();
        for (const QJsonValue& s : p["shadow"].toArray())
            r.shadow.push_back(s.toObject());
        passes.push_back(r);
    }
    return passes;
}

struct OurPass {
    double first = 0, last = 0, highestTime = 0, highest = -10;
};

std::vector<OurPass> Summaries(const SatellitePassList& list) {
    std::vector<OurPass> out;
    for (size_t h : PassHeaders(list)) {
        const size_t n = static_cast<size_t>(-list[h].countOrState);
        OurPass p;
        p.first = list[h + 1].time;
        p.last = list[h + n].time;
        for (size_t i = h + 1; i <= h + n; ++i)
            if (list[i].altitude > p.highest) {
                p.highest = list[i].altitude;
                p.highestTime = list[i].time;
            }
        out.push_back(p);
    }
    return out;
}

class PassReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ref = LoadReference();
        ASSERT_GT(ref.results.size(), 0) << "pass_reference.json missing or empty";
        ASSERT_TRUE(ReadTleFile(SourceRoot() + "/satellites/tests/data/gpredict-2018.tle", satellites));
        for (size_t i = 0; i < satellites.size(); ++i)
            byName[satellites[i].name] = static_cast<int>(i);
        for (const QJsonValue& v : ref.sites) {
            const QJsonObject s = v.toObject();
            GeodeticPoint g;
            g.latitude = s["latitude"].toDouble() * kDeg;
            g.longitude = s["longitude"].toDouble() * kDeg;
            g.height = s["height"].toDouble() / 1000.0;
            sites[s["name"].toString().toStdString()] = g;
        }
    }

    SatellitePassList Search(const std::string& site, int satellite, bool visibleOnly) {
        CSgp4PassModel model(satellites, sites[site]);
        PassSearchSettings settings;
        settings.visibleOnly = visibleOnly;
        settings.minAltitudeFlag = false;
        settings.positionInterval = ref.step;
        CSatellitePassSearch search(model, satellites, settings);
        SatellitePassList list;
        EXPECT_EQ(search.SearchSelected(satellite, ref.start, ref.days, ElementAgeCheck(), list),
                  PassSearchStatus::Done);
        return list;
    }

    Reference ref;
    std::vector<SatelliteElements> satellites;
    std::map<std::string, int> byName;
    std::map<std::string, GeodeticPoint> sites;
};

TEST_F(PassReferenceTest, SamePassesAsTheIndependentComputation) {
    const double step = ref.step * kSecond;
    const double end = ref.start + ref.days;
    int compared = 0;
    for (const QJsonValue& v : ref.results) {
        const QJsonObject entry = v.toObject();
        const std::string site = entry["site"].toString().toStdString();
        const std::string name = entry["satellite"].toString().toStdString();
        ASSERT_TRUE(byName.count(name)) << name;
        const std::vector<RefPass> theirs = Passes(entry);
        const std::vector<OurPass> ours = Summaries(Search(site, byName[name], false));
        const std::string what = site + " " + name;

        // Every pass of ours is one of theirs, and theirs that last a minute or more (the search
        // looks once a minute) are ours.
        size_t j = 0;
        for (const RefPass& r : theirs) {
            const double a = r.hasRise ? r.rise : ref.start, b = r.hasSet ? r.set : end;
            while (j < ours.size() && ours[j].last < a - step) {
                ADD_FAILURE() << what << ": a pass of ours at " << ours[j].first
                              << " is not in the reference";
                ++j;
            }
            const bool found = j < ours.size() && ours[j].first <= b + step;
            if (!found) {
                EXPECT_LT(b - a, 60 * kSecond) << what << ": missing the pass rising at " << a;
                continue;
            }
            const OurPass& o = ours[j++];
            ++compared;
            const double tolerance = step + 1.0 * kSecond;
            if (r.hasRise) {
                EXPECT_GE(o.first, r.rise - kSecond) << what << " rise " << r.rise;
                EXPECT_LE(o.first, r.rise + tolerance) << what << " rise " << r.rise;
            } else {
                EXPECT_GE(o.first, ref.start - step - 1e-9) << what;
                EXPECT_LE(o.first, ref.start) << what;
            }
            if (r.hasSet) {
                EXPECT_LE(o.last, r.set + kSecond) << what << " set " << r.set;
                EXPECT_GE(o.last, r.set - tolerance) << what << " set " << r.set;
            } else {
                EXPECT_LE(o.last, end + step + 1e-9) << what;
                EXPECT_GE(o.last, end) << what;
            }
            // The highest position of a whole pass: within a step of the culmination, and the
            // same position of the grid of steps as the reference's, to 0.01 degree. (A pass cut
            // by the window has positions beyond it, which the reference does not look at.)
            if (r.hasRise && r.hasSet) {
                EXPECT_NEAR(o.highestTime, r.culmination, tolerance) << what << " culmination";
                EXPECT_NEAR(o.highest / kDeg, r.peakAltitude, 0.01) << what << " at " << o.highestTime;
                EXPECT_LE(o.highest / kDeg, r.altitude + 0.01) << what;
            }
        }
        for (; j < ours.size(); ++j)
            ADD_FAILURE() << what << ": a pass of ours at " << ours[j].first << " is not in the reference";
    }
    EXPECT_GT(compared, 700);
}

TEST_F(PassReferenceTest, RiseAndSetAgreeWithSkyfield) {
    const double step = ref.step * kSecond;
    int compared = 0;
    for (const QJsonValue& v : ref.results) {
        const QJsonObject entry = v.toObject();
        const std::string site = entry["site"].toString().toStdString();
        const std::string name = entry["satellite"].toString().toStdString();
        const QJsonObject sky = entry["skyfield"].toObject();
        const std::vector<OurPass> ours = Summaries(Search(site, byName[name], false));
        const auto nearest = [&](const char* key, double t) {
            double best = 1e9;
            for (const QJsonValue& e : sky[key].toArray())
                best = std::min(best, std::fabs(e.toDouble() - t));
            return best;
        };
        for (const RefPass& r : Passes(entry)) {
            // A rise or set is well defined on a pass that climbs a few degrees.
            if (r.altitude < 5.0) continue;
            for (const OurPass& o : ours) {
                if (o.last < r.culmination || o.first > r.culmination) continue;
                // skyfield's coarse scan misses some events of eccentric orbits; compare those it
                // found.
                const double rise = nearest("rise", o.first), set = nearest("set", o.last);
                if (r.hasRise && rise < 600 * kSecond) {
                    EXPECT_LE(rise, step + 8 * kSecond) << site << " " << name;
                    ++compared;
                }
                if (r.hasSet && set < 600 * kSecond) {
                    EXPECT_LE(set, step + 8 * kSecond) << site << " " << name;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

// Visible passes only: a pass that enters the Earth's shadow ends within a step of the shadow's
// edge, one that leaves it starts within a step of it.
TEST_F(PassReferenceTest, VisiblePassesEndAtTheShadow) {
    const double step = ref.step * kSecond;
    int atShadow = 0;
    for (const QJsonValue& v : ref.results) {
        const QJsonObject entry = v.toObject();
        const std::string site = entry["site"].toString().toStdString();
        const std::string name = entry["satellite"].toString().toStdString();
        const std::vector<RefPass> theirs = Passes(entry);
        bool anyShadow = false;
        for (const RefPass& r : theirs)
            anyShadow = anyShadow || !r.shadow.empty();
        if (!anyShadow) continue;
        const SatellitePassList list = Search(site, byName[name], true);
        for (size_t h : PassHeaders(list)) {
            const size_t n = static_cast<size_t>(-list[h].countOrState);
            for (size_t i = h + 1; i <= h + n; ++i)
                EXPECT_EQ(list[i].countOrState, SatSunlit);
        }
        for (const OurPass& o : Summaries(list)) {
            const RefPass* pass = nullptr;
            for (const RefPass& r : theirs)
                if ((!r.hasRise || r.rise <= o.last + step) && (!r.hasSet || r.set >= o.first - step))
                    pass = &r;
            ASSERT_NE(pass, nullptr) << site << " " << name << " " << o.first;
            // Ended before setting: the shadow's edge (leaving sunlight) lies in the next step,
            // and the umbra follows within half a minute.
            if (pass->hasSet && o.last < pass->set - step - kSecond) {
                bool found = false;
                for (size_t k = 0; k < pass->shadow.size(); ++k) {
                    const QJsonObject& s = pass->shadow[k];
                    if (s["from"].toInt() != 0) continue;
                    const double t = s["time"].toDouble();
                    if (t < o.last - kSecond || t > o.last + step + kSecond) continue;
                    double umbra = t;
                    for (size_t u = k; u < pass->shadow.size(); ++u)
                        if (pass->shadow[u]["to"].toInt() == 2) {
                            umbra = pass->shadow[u]["time"].toDouble();
                            break;
                        }
                    EXPECT_LT(umbra - t, 30 * kSecond);
                    EXPECT_LE(umbra - o.last, step + 30 * kSecond);
                    found = true;
                }
                EXPECT_TRUE(found) << site << " " << name << ": the pass ending at " << o.last
                                   << " ends neither at the horizon nor at the shadow";
                ++atShadow;
            }
            // Started after rising: the shadow's exit lies in the step before.
            if (pass->hasRise && o.first > pass->rise + step + kSecond) {
                bool found = false;
                for (const QJsonObject& s : pass->shadow)
                    if (s["to"].toInt() == 0) {
                        const double t = s["time"].toDouble();
                        if (t <= o.first + kSecond && t >= o.first - step - kSecond) found = true;
                    }
                EXPECT_TRUE(found) << site << " " << name << ": the pass starting at " << o.first;
            }
        }
    }
    EXPECT_GT(atShadow, 10);
}

}  // namespace

namespace {

bool SameLists(const SatellitePassList& a, const SatellitePassList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].time != b[i].time || a[i].altitude != b[i].altitude || a[i].azimuth != b[i].azimuth ||
            a[i].ra != b[i].ra || a[i].dec != b[i].dec || a[i].range != b[i].range ||
            a[i].rangeRate != b[i].rangeRate || a[i].satellite != b[i].satellite ||
            a[i].countOrState != b[i].countOrState)
            return false;
    return true;
}

// The shortcuts (skipping the minutes in which a satellite surely stays below the horizon, for
// geostationary satellites too; the Sun's darkness known for minutes around each evaluation; the
// meridian and the Sun shared between satellites at the same instants) give the very pass lists
// of the plain minute walk, to the last digit of every field.
TEST_F(PassReferenceTest, SkippingGivesThePlainWalksLists) {
    std::vector<SatelliteElements> subset;
    for (size_t i = 0; i < satellites.size(); i += 12)
        subset.push_back(satellites[i]);
    for (const char* name : {"MOLNIYA 1-53", "GOES 16", "ISS (ZARYA)", "TIANGONG 1"})
        subset.push_back(satellites[static_cast<size_t>(byName[name])]);
    for (const auto& [site, place] : sites) {
        for (bool visible : {false, true}) {
            PassSearchSettings settings;
            settings.visibleOnly = visible;
            settings.minAltitudeFlag = false;
            CSgp4PassModel fast(subset, place), plain(subset, place);
            plain.SetSkipping(false);
            CSatellitePassSearch quick(fast, subset, settings), walk(plain, subset, settings);
            SatellitePassList a, b;
            size_t passes = 0, deepSpaceSkipped = 0;
            for (size_t i = 0; i < subset.size(); ++i) {
                // Three days: the deep-space model's lunar-solar terms are worked out anew every
                // half hour of the walk, and the Sun crosses -6 degrees six times.
                quick.SearchSelected(static_cast<int>(i), ref.start, 3, ElementAgeCheck(), a);
                walk.SearchSelected(static_cast<int>(i), ref.start, 3, ElementAgeCheck(), b);
                EXPECT_TRUE(SameLists(a, b)) << site << " " << subset[i].name << " " << visible;
                passes += PassHeaders(a).size();
                if (subset[i].period >= SatDeepSpacePeriodMin && quick.ModelCalls() < walk.ModelCalls())
                    ++deepSpaceSkipped;
            }
            EXPECT_GT(passes, 50u);
            EXPECT_GT(deepSpaceSkipped, 0u) << site << " " << visible;
            quick.SearchAll(ref.start, ref.start, ref.start + 1, ElementAgeCheck(), a);
            walk.SearchAll(ref.start, ref.start, ref.start + 1, ElementAgeCheck(), b);
            EXPECT_TRUE(SameLists(a, b)) << site << " all " << visible;
            EXPECT_LT(quick.ModelCalls(), walk.ModelCalls());
        }
    }
}

// Every minute a sample calls surely below the horizon is below it: for a sixth of the element
// sets (low, Molniya and geostationary orbits) at each site, a sample every minute of a day, and
// for each minute it leaves out, the position itself, propagated without shortcuts.
TEST_F(PassReferenceTest, MinutesSurelyBelowAreBelow) {
    constexpr double kMinute = 1.0 / 1440.0;
    size_t checked = 0, samples = 0;
    for (const auto& [site, place] : sites) {
        CSgp4PassModel fast(satellites, place), plain(satellites, place);
        plain.SetSkipping(false);
        for (size_t i = 0; i < satellites.size(); i += 6) {
            const int satellite = static_cast<int>(i);
            fast.Select(satellite);
            plain.Select(satellite);
            for (int k = 0; k < 1440; ++k) {
                const double t = ref.start + k * kMinute;
                const PassSample s = fast.At(t);
                ++samples;
                for (int m = 1; m <= s.belowMinutes; ++m) {
                    const PassSample later = plain.At(t + m * kMinute);
                    ASSERT_TRUE(!later.valid || later.elevation < 0.0)
                        << site << " " << satellites[i].name << " minute " << k << " + " << m << " of "
                        << s.belowMinutes;
                    ++checked;
                }
            }
        }
    }
    // Most minutes of most low orbits are left out.
    EXPECT_GT(checked, samples);
}

}  // namespace
