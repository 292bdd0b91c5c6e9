// Installs the observing log's windows (LogWindows.h): the observation editor, the search dialog,
// the results window and the list editors, each run modally over the active window. program gives
// the editor its notes font and shows pictures; it must outlive the installation (or be null).
#pragma once

class CProgramHost;

void InstallObservingLogWindows(CProgramHost* program);
// Removes them again (tests, shut-down).
void RemoveObservingLogWindows();
