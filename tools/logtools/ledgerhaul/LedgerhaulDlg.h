// Ledgerhaul's window: imports the observing log of versions 6 to 8 into an observing-log database
// of the current format.
#pragma once

#include "ImportToolDlg.h"
#include "LogImport.h"
#include "ObservingLog.h"

class CLedgerhaulDlg : public CImportToolDlg {
    Q_OBJECT
public:
    explicit CLedgerhaulDlg(QWidget* parent = nullptr);

    const LogImportCounts& Counts() const { return m_Counts; }
    const CObservingLog& Log() const { return m_Log; }

protected:
    void RunImport(const std::string& oldPath, const std::string& newPath,
                   const OldDatabaseOpener& opener) override;
    void ShowAbout() override;

private:
    CObservingLog m_Log;
    LogImportCounts m_Counts;
};
