// The status-bar options: which panes the status bar shows after its message pane. The
// application fills the switches, runs the dialog and takes them after OK.
#pragma once

#include <QDialog>

class QCheckBox;

// Dialog 265: one check box per pane (178, 179, 184, 180, 235, 405, 237, 238, 240, 239, 181, 182,
// 183).
class CStatusBarOptionsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPaneCount = 13;

    explicit CStatusBarOptionsDlg(QWidget* parent = nullptr);
    void UpdateData(bool save);
    void accept() override;

    int PaneAltAz = 0, PaneRADec = 0, PaneLevel = 1, PaneSeparation = 1, PaneMagLimit = 1,
        PaneDeepSkyMagLimit = 1, PaneTimeDate = 1, PaneUTCTimeDate = 0, PaneJD = 0, PaneLSTTime = 0,
        PaneLMT = 0, PaneUTC = 0, PaneLST = 0;

    QCheckBox* Box(int index) const { return m_Boxes[index]; }

private:
    int* Value(int index);

    QCheckBox* m_Boxes[kPaneCount] = {};
};
