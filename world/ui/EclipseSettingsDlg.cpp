/*
 * Edits five numeric eclipse parameters, held in public members that the caller sets before exec()
 * and reads afterwards. The table kFields drives the rows: index i ties together a table entry,
 * its edit in m_Edits and a place in the values arrays of exec() and accept(), so a change of
 * order must be made in all of them.
 */
#include "EclipseSettingsDlg.h"

#include "DialogControls.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
struct Field {
    int id;
    const char* label;
    // The bounds accept() passes to TakeDouble for this row.
    double low, high;
};
constexpr Field kFields[5] = {{597, "Delta T (TDT - UT), seconds:", -999999, 999999},
                              {598, "Moon/Earth radius ratio, penumbra:", 0, 1},
                              {599, "Moon/Earth radius ratio, umbra:", 0, 1},
                              {600, "Moon longitude correction, arcseconds:", -999, 999},
                              {601, "Moon latitude correction, arcseconds:", -999, 999}};
}  // namespace

CEclipseSettingsDlg::CEclipseSettingsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("EclipseSettingsDlg");
    setWindowTitle(tr("Eclipse Settings"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        m_Edits[i] = MakeEdit(kFields[i].id, this, 96);
        grid->addWidget(new QLabel(tr(kFields[i].label), this), i, 0);
        grid->addWidget(m_Edits[i], i, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

int CEclipseSettingsDlg::exec() {
    const double values[5] = {DeltaT, KPenumbra, KUmbra, MoonLong, MoonLat};
    for (int i = 0; i < 5; ++i)
        ShowDouble(m_Edits[i], values[i]);
    return QDialog::exec();
}

// The edits are read into a local array first and the members are assigned after the fifth has
// passed. If the third is refused, the dialog stays open and the first two members keep their old
// values too.
void CEclipseSettingsDlg::accept() {
    double values[5] = {};
    for (int i = 0; i < 5; ++i)
        if (!TakeDouble(m_Edits[i], kFields[i].low, kFields[i].high, values[i])) return;
    DeltaT = values[0];
    KPenumbra = values[1];
    KUmbra = values[2];
    MoonLong = values[3];
    MoonLat = values[4];
    QDialog::accept();
}
