/*
 * Provides one options dialog for coordinate grids and three thin variants that supply its
 * captions, control ids and upper limits. The caller sets the public values and calls exec, which
 * shows them; OK checks the fields and writes them back. Six number fields are handled by
 * position: two line intervals, then two pairs of activation levels. The same order is used by the
 * id table, m_High and both value arrays, so a change to one must be made in all.
 */
#include "GridDialogs.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CGridOptionsDlg::CGridOptionsDlg(const Layout& layout, QWidget* parent) : QDialog(parent) {
    setWindowTitle(layout.title);
    m_Automatic = MakeRadio(259, tr("Automatic"), this);
    m_Manual = MakeRadio(260, tr("Manual"), this);
    m_Labels = MakeCheck(233, tr("Show labels"), this);
    const int ids[6][2] = {{layout.edit1, layout.spin1},
                           {layout.edit2, layout.spin2},
                           {463, 401},
                           {464, 403},
                           {465, 402},
                           {466, 404}};
    // Kept as a member because accept checks the typed numbers against the same limits as the
    // arrows use.
    m_High = {layout.high1, layout.high2, 10, 10, 10, 10};
    for (size_t i = 0; i < 6; ++i) {
        m_Edits[i] = MakeEdit(ids[i][0], this);
        // The two intervals start at 1, since lines cannot be spaced by zero; the levels start at
        // 0. accept repeats these lower limits.
        m_Spins[i] = MakeSpin(ids[i][1], m_Edits[i], i < 2 ? 1 : 0, m_High[i], this);
    }

    auto* spacing = new QGroupBox(tr("Line spacing"), this);
    auto* spacingForm = new QFormLayout(spacing);
    auto* methods = new QHBoxLayout;
    // Both buttons end up under the same group box, where Qt lets only one radio button be checked
    // at a time.
    methods->addWidget(m_Automatic);
    methods->addWidget(m_Manual);
    methods->addStretch();
    spacingForm->addRow(methods);
    spacingForm->addRow(layout.interval1, EditWithSpin(m_Edits[0], m_Spins[0], this));
    spacingForm->addRow(layout.interval2, EditWithSpin(m_Edits[1], m_Spins[1], this));

    auto* levels = new QGroupBox(tr("Activation levels"), this);
    auto* levelsForm = new QFormLayout(levels);
    // Puts two neighbouring fields side by side as one form row: pair(2) holds fields 2 and 3, the
    // low and high level of the whole grid.
    auto pair = [this](size_t first) {
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(EditWithSpin(m_Edits[first], m_Spins[first], box));
        row->addWidget(EditWithSpin(m_Edits[first + 1], m_Spins[first + 1], box));
        return box;
    };
    levelsForm->addRow(tr("Whole grid from, to"), pair(2));
    levelsForm->addRow(layout.secondRange, pair(4));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGridOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGridOptionsDlg::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(spacing);
    column->addWidget(m_Labels);
    column->addWidget(levels);
    column->addWidget(buttons);
}

// Shows the public values, which must be set beforehand. A Method other than 1 selects Automatic.
int CGridOptionsDlg::exec() {
    (Method == 1 ? m_Manual : m_Automatic)->setChecked(true);
    m_Labels->setChecked(LabelVisible != 0);
    const int values[6] = {Interval1, Interval2, LevelLow, LevelHigh, LevelLow2, LevelHigh2};
    for (size_t i = 0; i < 6; ++i)
        ShowInt(m_Edits[i], m_Spins[i], values[i]);
    return QDialog::exec();
}

void CGridOptionsDlg::accept() {
    // All six numbers are read into a local array first, so a field that fails leaves every public
    // value unchanged and the dialog open.
    int values[6] = {};
    for (size_t i = 0; i < 6; ++i)
        if (!TakeInt(m_Edits[i], i < 2 ? 1 : 0, m_High[i], values[i])) return;
    Method = m_Manual->isChecked() ? 1 : 0;
    LabelVisible = m_Labels->isChecked() ? 1 : 0;
    Interval1 = values[0];
    Interval2 = values[1];
    LevelLow = values[2];
    LevelHigh = values[3];
    LevelLow2 = values[4];
    LevelHigh2 = values[5];
    QDialog::accept();
}

// Right ascension is spaced in minutes of time, up to 1439, one short of the 1440 in 24 hours;
// declination goes up to 90 degrees.
CRADecGridDlg::CRADecGridDlg(QWidget* parent)
    : CGridOptionsDlg(
          {tr("RA/Dec Coordinate Grid"), tr("Right ascension (minutes)"), tr("Declination (degrees)"), 261,
           387, 1439, 184, 389, 90, tr("Equator only from, to")},
          parent) {
    setObjectName("RADecGridDlg");
}

CAltAzGridDlg::CAltAzGridDlg(QWidget* parent)
    : CGridOptionsDlg({tr("Alt-Azimuth Coordinate Grid"), tr("Azimuth (degrees)"), tr("Altitude (degrees)"),
                       392, 396, 360, 393, 398, 180, tr("Horizon scale only from, to")},
                      parent) {
    setObjectName("AltAzGridDlg");
}

// The title comes from the caller, while captions, ids and limits are fixed. Ids and limits match
// those of CAltAzGridDlg.
CLongLatGridDlg::CLongLatGridDlg(const QString& title, QWidget* parent)
    : CGridOptionsDlg({title, tr("Longitude (degrees)"), tr("Latitude (degrees)"), 392, 396, 360, 393, 398,
                       180, tr("Centre line only from, to")},
                      parent) {
    setObjectName("LongLatGridDlg");
}
