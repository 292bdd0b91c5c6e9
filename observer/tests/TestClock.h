// Test support for the observer tests: a fixed computer clock and an empty "Observer" profile
// section, so that a new CObserverDoc starts from known values.
#pragma once

#include "ClockHolder.h"
#include "ObserverDoc.h"
#include "Profile.h"

#include <gtest/gtest.h>

// Gives every test a fresh profile section and the computer clock at 2000-01-01 12:00:00 UTC
// (the default observer's zone).
class ObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteSection("Observer");
        HoldComputerClock({2000, 1, 1, 12, 0, 0});
    }
    void TearDown() override {
        ReleaseComputerClock();
        AppProfile().DeleteSection("Observer");
    }
};
