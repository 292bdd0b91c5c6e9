// The settings tools and a running Corvex32: a tool holds the profile's lock (ProfileLock.h) from
// before it reads the settings file until it has written it. While Corvex32 runs on the settings
// it would write its own values back at its end, undoing part of what the tool did: the tool says
// so and changes nothing. Another settings tool at work is waited for a moment.
#pragma once

#include <string>

class CProfileLock;

// Takes the lock (of the settings file of Corvex Pro `version`) for a tool. When it
// cannot be had, says why (the copies of the program that run, or the tool at work), ending
// with nothingDone ("Nothing has been reset."), and returns false. A folder that takes no lock
// file holds no lock of anyone else either: the tool goes on.
bool TakeSettingsLock(CProfileLock& lock, int version, const std::string& nothingDone);

// The start of a tool's change of the settings file at path (of Corvex Pro `version`): the lock
// taken as TakeSettingsLock takes it, the file found changeable (before any backup is made, so that
// a file that cannot be changed leaves none behind) and its backup made beside it (backup names it).
// False, with the user told why and nothingDone closing the message, when any of them fails; the
// lock is then let go before the message is shown. The caller lets it go as soon as the file is
// written, before it says so: Corvex32 waits for a tool at work, and a start while the tool's
// message is open would wait for the user to close it. For the same reason the caller holds a
// CDeferredSaveReports (SaveReports.h), made before the lock, and ends it once the lock is let go:
// the backup's and the file's saves that the system could not confirm are said then.
bool BeginSettingsChange(CProfileLock& lock, const std::string& path, int version,
                         const std::string& nothingDone, std::string& backup);
