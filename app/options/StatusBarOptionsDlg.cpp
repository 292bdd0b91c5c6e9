/*
 * Builds a dialog of check boxes from one constant table and carries their state to and from a set
 * of public int switches. The table, the box array and the pointer list in Value share one index,
 * so a pane must keep the same position in all three. The constructor leaves the boxes unchecked:
 * after filling the switches, a caller needs UpdateData(false) to show them, and accept copies the
 * boxes back.
 */
#include "StatusBarOptionsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The id goes into the box's object name (178 gives "check178"), and the & in text marks its Alt
// key, so a new text needs a letter that is still free.
struct PaneBox {
    int id;
    const char* text;
    bool chart;  // a pane of the chart (else of the computer's clock)
};

// In the order the panes are stored and shown.
constexpr PaneBox kBoxes[CStatusBarOptionsDlg::kPaneCount] = {
    {178, "Cursor &altitude and azimuth", true},
    {179, "Cursor &right ascension and declination", true},
    {184, "View &level", true},
    {180, "&Separation and angle", true},
    {235, "Star &magnitude limit", true},
    {405, "&Deep-sky magnitude limit", true},
    {237, "Chart local &time and date", true},
    {238, "Chart &UTC time and date", true},
    {240, "Chart &Julian date", true},
    {239, "C&hart local sidereal time", true},
    {181, "Local clock t&ime", false},
    {182, "UTC cloc&k time", false},
    {183, "Local sid&ereal clock time", false},
};

}  // namespace

CStatusBarOptionsDlg::CStatusBarOptionsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("StatusBarOptionsDlg");
    setWindowTitle(tr("Status Bar"));
    auto* layout = new QVBoxLayout(this);
    auto* chart = new QGroupBox(tr("Chart"), this);
    auto* chartLayout = new QVBoxLayout(chart);
    auto* clock = new QGroupBox(tr("Computer clock"), this);
    auto* clockLayout = new QVBoxLayout(clock);
    for (int i = 0; i < kPaneCount; ++i) {
        auto* box = new QCheckBox(tr(kBoxes[i].text), this);
        box->setObjectName(QString("check%1").arg(kBoxes[i].id));
        (kBoxes[i].chart ? chartLayout : clockLayout)->addWidget(box);
        m_Boxes[i] = box;
    }
    layout->addWidget(chart);
    layout->addWidget(clock);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStatusBarOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The order must follow kBoxes: index 5 is box 405 there and PaneDeepSkyMagLimit here. The index
// is not checked, so callers stay within 0 to kPaneCount - 1.
int* CStatusBarOptionsDlg::Value(int index) {
    int* const values[kPaneCount] = {&PaneAltAz,    &PaneRADec,           &PaneLevel,    &PaneSeparation,
                                     &PaneMagLimit, &PaneDeepSkyMagLimit, &PaneTimeDate, &PaneUTCTimeDate,
                                     &PaneJD,       &PaneLSTTime,         &PaneLMT,      &PaneUTC,
                                     &PaneLST};
    return values[index];
}

// A switch counts as on when it is not zero but is stored back as 1, so a 5 comes back from OK as
// 1.
void CStatusBarOptionsDlg::UpdateData(bool save) {
    for (int i = 0; i < kPaneCount; ++i) {
        if (save)
            *Value(i) = m_Boxes[i]->isChecked() ? 1 : 0;
        else
            m_Boxes[i]->setChecked(*Value(i) != 0);
    }
}

void CStatusBarOptionsDlg::accept() {
    UpdateData(true);
    QDialog::accept();
}
