// Test support for the observer tests: a fixed computer clock and an empty "Observer" profile
// section, so that a new CObserverDoc starts from known values.
#pragma once

#include "ObserverDoc.h"
#include "Profile.h"

#include <gtest/gtest.h>

inline LocalClockTime FixedClock(int year, int month, int day, int hour, int minute, int second) {
    LocalClockTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// Gives every test a fresh profile section and the computer clock at 2000-01-01 12:00:00.
class ObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteSection("Observer");
        CObserverDoc::SetLocalClock([] { return FixedClock(2000, 1, 1, 12, 0, 0); });
    }
    void TearDown() override {
        CObserverDoc::SetLocalClock({});
        AppProfile().DeleteSection("Observer");
    }
};
