// The windows of the observing log, as the log reaches them: the observation editor, the search
// dialog and its results window, and the list editors of the reference tables. The program
// installs the real dialogs (InstallObservingLogWindows of observing_ui); tests install functions
// that answer as a user would. Without a window nothing is shown and nothing changes.
#pragma once

#include <functional>
#include <string>

class CObservingLog;
class CObserverDoc;
struct LogSearchForm;
struct ObservationForm;

struct ObservingLogWindows {
    // The observation editor on the form. True when the user confirmed it (OK, "<<" or ">>"),
    // with the form holding the checked values and navigation 0 (OK), 1 ("<<") or 2 (">>").
    std::function<bool(CObservingLog& log, ObservationForm& form, int& navigation)> observationEditor;
    // The search dialog on the form; true, with the form as confirmed, on OK.
    std::function<bool(CObservingLog& log, LogSearchForm& form)> searchDialog;
    // The results window over the selected entries of the log's result set (modal).
    std::function<void(CObservingLog& log)> resultsWindow;
    // The list editors (modal); the site list offers new sites at the observer's place.
    std::function<void(CObservingLog& log, CObserverDoc& observer)> siteList;
    std::function<void(CObservingLog& log, int code)> typeList;
    std::function<void(CObservingLog& log)> instrumentList;
    std::function<void(CObservingLog& log)> eyepieceList;
    std::function<void(CObservingLog& log)> barlowList;
};

// Installs the windows and returns those they replace.
ObservingLogWindows SetObservingLogWindows(ObservingLogWindows windows);
const ObservingLogWindows& InstalledObservingLogWindows();

// The caption of a type list's editor: "Manufacturers", "Mount Types", "Instrument Types",
// "Eyepiece Types"; empty for another code.
std::string TypeListCaption(int code);
