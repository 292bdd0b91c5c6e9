// Test support: every test program runs with its own empty XDG folders (profile, user data),
// the C locale and a fixed screen resolution, so results do not depend on the machine.
#pragma once

#include <string>

// Creates the temporary folders and sets the environment; called by the test mains before
// anything reads the profile.
void SetUpTestEnvironment();
// Removes the temporary folders.
void TearDownTestEnvironment();
// The temporary root of this test run (holds config/, data/ and scratch/).
const std::string& TestRoot();
// A fresh empty folder under the test root for one test's files.
std::string MakeScratchFolder(const std::string& name);
// The source tree's root (CORVEX_SOURCE_DIR), for tests that read committed data files.
std::string SourceRoot();
