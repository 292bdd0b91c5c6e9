/*
 * Passes the log's requests for list editors to whichever windows are installed. One shared set
 * holds them; the CObservingLog methods look up their slot in it on each call, and an empty slot
 * makes the call do nothing.
 */
#include "LogWindows.h"

#include "ObservingLog.h"

#include <utility>

namespace {

ObservingLogWindows& Installed() {
    // Built on the first call, so windows can be installed even while other static objects are
    // still being constructed.
    static ObservingLogWindows windows;
    return windows;
}

}  // namespace

ObservingLogWindows SetObservingLogWindows(ObservingLogWindows windows) {
    return std::exchange(Installed(), std::move(windows));
}

const ObservingLogWindows& InstalledObservingLogWindows() {
    return Installed();
}

std::string TypeListCaption(int code) {
    switch (code) {
        case kManufacturers:
            return "Manufacturers";
        case kMountTypes:
            return "Mount Types";
        case kInstrumentTypes:
            return "Instrument Types";
        case kEyepieceTypes:
            return "Eyepiece Types";
        default:
            return std::string();
    }
}

// ---- The list editors: every change is made in the log at once ----

void CObservingLog::EditSites(CObserverDoc& observer) {
    if (const auto& window = Installed().siteList) window(*this, observer);
}

void CObservingLog::EditTypeList(int code) {
    // A code without a type table returns before any window can open.
    if (!GetTypeTable(code)) return;
    if (const auto& window = Installed().typeList) window(*this, code);
}

void CObservingLog::EditInstruments() {
    if (const auto& window = Installed().instrumentList) window(*this);
}

void CObservingLog::EditEyepieces() {
    if (const auto& window = Installed().eyepieceList) window(*this);
}

void CObservingLog::EditBarlows() {
    if (const auto& window = Installed().barlowList) window(*this);
}
