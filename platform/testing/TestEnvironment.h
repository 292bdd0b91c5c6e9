// Test support: every test program runs with its own empty XDG folders (profile, user data,
// cache, session), the C locale and a fixed screen resolution, so results do not depend on the
// machine.
#pragma once

#include <string>

// Creates the temporary folders and sets the environment; called by the test mains before
// anything reads the profile. The folders are removed at the program's exit, once the objects with
// a static lifetime made since (the program's profile, which writes its pending settings as it is
// destroyed) are gone; a program that writes into them after that fails at its exit, naming the
// folder, rather than leave it behind in the temporary folder.
void SetUpTestEnvironment();
// Removes the temporary folders (at the exit; once).
void TearDownTestEnvironment();
// The temporary root of this test run (holds config/, data/ and scratch/).
const std::string& TestRoot();
// A fresh empty folder under the test root for one test's files.
std::string MakeScratchFolder(const std::string& name);
// The source tree's root (CORVEX_SOURCE_DIR), for tests that read committed data files.
std::string SourceRoot();
