// The ephemeris display window (dialog 273): the rows of an ephemeris table as a report page,
// one row per entry and one column per chosen item, with Copy, Save and Print. It has no links.
// Its placement is kept under "WindowPos" / "EphDisplay".
#pragma once

#include "HtmlReportDlg.h"

class CEphemerisTable;

class CEphemerisDisplayDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    // The table's rows stay the table's; the page is written at once.
    explicit CEphemerisDisplayDlg(const CEphemerisTable& table, QWidget* parent = nullptr);

    void WriteBody(CHtmlPage& page) override;

private:
    const CEphemerisTable& m_Table;
};

// Hands a table the windows of its options and its display, owned by `parent`'s window.
void InstallEphemerisWindows(CEphemerisTable& table, QWidget* parent);
