// The observing log's windows replaced by a recorder, for the tests of what the chart's commands
// ask of the log: the observation editor's form (answered with Cancel, so nothing is stored) and,
// for every results window, the name and type of each observation it lists.
#pragma once

#include "LogWindows.h"
#include "ObservationForm.h"
#include "ObservingLog.h"

#include <string>
#include <utility>
#include <vector>

class CLogWindowsRecorder {
public:
    using Listed = std::vector<std::pair<std::string, int>>;

    CLogWindowsRecorder() {
        ObservingLogWindows windows;
        windows.observationEditor = [this](CObservingLog&, ObservationForm& form, int&) {
            forms.push_back(form);
            return false;
        };
        windows.resultsWindow = [this](CObservingLog& log) {
            Listed shown;
            for (const LogQueryResult& result : log.GetQueryResults()) {
                ObservationRecord record;
                if (result.selected && log.GetObservationAt(result.index, record))
                    shown.emplace_back(record.name, record.type);
            }
            lists.push_back(std::move(shown));
        };
        m_Replaced = SetObservingLogWindows(std::move(windows));
    }
    ~CLogWindowsRecorder() { SetObservingLogWindows(std::move(m_Replaced)); }
    CLogWindowsRecorder(const CLogWindowsRecorder&) = delete;
    CLogWindowsRecorder& operator=(const CLogWindowsRecorder&) = delete;

    // Adds an observation of that name and type to the log.
    static void AddObservation(CObservingLog& log, const std::string& name, int type) {
        ObservationRecord record;
        record.SetName(name);
        record.type = static_cast<int16_t>(type);
        record.julianDate = 2461000.5;
        log.AddObservation(record);
    }

    std::vector<ObservationForm> forms;
    std::vector<Listed> lists;

private:
    ObservingLogWindows m_Replaced;
};
