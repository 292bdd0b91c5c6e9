/*
 * Builds a three-tab dialog that edits one PlanetSheetValues. Show copies the caller's values into
 * m_Values and the pages' controls; each page's Take checks its fields and writes them back into
 * m_Values, returning false on a refused number. Take runs for the page being left and for all
 * pages on OK, so m_Current must name the page really on screen. Pages left before a Cancel have
 * already written to m_Values, so a caller should use Values() only after the dialog was accepted.
 * Show has to come first, since the constructors leave the controls unfilled.
 */
#include "PlanetSheet.h"

#include "DialogControls.h"
#include "DialogSupport.h"
#include "UpDown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Shown levels are one above the stored OutlineLevel, so 0 to 11 on screen stands for -1 to 10 in
// the values.
constexpr int kLowestLevel = 0, kHighestLevel = 11;  // level numbers as shown
// The upper limit stops short of 360, which is the same longitude as 0.
constexpr double kLongestGRSLong = 359.999;

// Adding a radio to the box's layout makes it a child of the box, and the button group keeps one
// of them checked at a time. The page constructor counts on the layout being a QVBoxLayout: it
// adds further rows to it through a cast.
QGroupBox* RadioGroup(const QString& title, std::initializer_list<QRadioButton*> radios, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (QRadioButton* radio : radios) {
        layout->addWidget(radio);
        group->addButton(radio);
    }
    return box;
}
}  // namespace

// Shared by all sheets and held in memory only, so it starts at the first page with each run.
int CPlanetSheet::LastPage = 0;

// ---- Planets ----

CPlanetPagePlanet::CPlanetPagePlanet(QWidget* parent) : QWidget(parent) {
    setObjectName("PlanetPagePlanet");
    // The position in m_Labels is the value stored in PlanetAbbrev: 0 full, 1 abbreviated, 2 none.
    // Reordering the buttons changes the meaning of stored values.
    m_Labels[0] = MakeRadio(233, tr("Full name"), this);
    m_Labels[1] = MakeRadio(234, tr("Abbreviated name"), this);
    m_Labels[2] = MakeRadio(235, tr("None"), this);
    m_LabelOutline = MakeCheck(488, tr("Label planet outlines"), this);
    auto* labels = RadioGroup(tr("Labels"), {m_Labels[0], m_Labels[1], m_Labels[2]}, this);
    labels->layout()->addWidget(m_LabelOutline);

    m_Symbols = MakeRadio(483, tr("As a star of the same magnitude"), this);
    m_Outlines = MakeRadio(161, tr("As an outline of true size"), this);
    auto* display = RadioGroup(tr("Display"), {m_Symbols, m_Outlines}, this);
    m_Level = MakeEdit(484, this);
    m_LevelSpin = MakeSpin(485, m_Level, kLowestLevel, kHighestLevel, this);
    auto* levelRow = new QFormLayout;
    levelRow->addRow(tr("Draw outlines when level >="), EditWithSpin(m_Level, m_LevelSpin, this));
    static_cast<QVBoxLayout*>(display->layout())->addLayout(levelRow);

    m_Visible = MakeCheck(475, tr("Show planets on the chart"), this);
    m_DarkLimb = MakeCheck(542, tr("Draw the dark part when showing phases"), this);
    m_Features = MakeCheck(179, tr("Mark axis, poles, equator and so on"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labels);
    layout->addWidget(display);
    layout->addWidget(m_Visible);
    layout->addWidget(m_DarkLimb);
    layout->addWidget(m_Features);
    layout->addStretch();
}

void CPlanetPagePlanet::Show(const PlanetSheetValues& v) {
    // A value outside 0 to 2 selects the first button instead of indexing past the array.
    const int label = v.PlanetAbbrev >= 0 && v.PlanetAbbrev <= 2 ? v.PlanetAbbrev : 0;
    m_Labels[label]->setChecked(true);
    m_LabelOutline->setChecked(v.LabelOutline != 0);
    (v.DrawOutlines ? m_Outlines : m_Symbols)->setChecked(true);
    // A stored 7 appears as 8; Take subtracts the one again.
    ShowInt(m_Level, m_LevelSpin, v.OutlineLevel + 1);
    m_Visible->setChecked(v.Visible != 0);
    m_DarkLimb->setChecked(v.MoonDarkLimb != 0);
    m_Features->setChecked(v.DrawFeatures != 0);
}

bool CPlanetPagePlanet::Take(PlanetSheetValues& v) {
    int level = 0;
    // The only check that can fail comes before any write, so a refusal leaves v untouched.
    if (!ReadIntegerField(m_Level, kLowestLevel, kHighestLevel, level)) return false;
    for (int i = 0; i < 3; ++i)
        if (m_Labels[i]->isChecked()) v.PlanetAbbrev = i;
    v.LabelOutline = m_LabelOutline->isChecked() ? 1 : 0;
    v.DrawOutlines = m_Outlines->isChecked() ? 1 : 0;
    v.OutlineLevel = level - 1;
    v.Visible = m_Visible->isChecked() ? 1 : 0;
    v.MoonDarkLimb = m_DarkLimb->isChecked() ? 1 : 0;
    v.DrawFeatures = m_Features->isChecked() ? 1 : 0;
    return true;
}

// ---- Satellites ----

CPlanetPageSatellite::CPlanetPageSatellite(QWidget* parent) : QWidget(parent) {
    setObjectName("PlanetPageSatellite");
    m_Labels[0] = MakeRadio(233, tr("Roman numerals"), this);
    m_Labels[1] = MakeRadio(162, tr("Abbreviated name"), this);
    m_Labels[2] = MakeRadio(163, tr("None"), this);
    m_All = MakeRadio(543, tr("Show all satellites"), this);
    m_StarLimit = MakeRadio(165, tr("Use the star limiting magnitude"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup(tr("Labels"), {m_Labels[0], m_Labels[1], m_Labels[2]}, this));
    layout->addWidget(RadioGroup(tr("Display"), {m_All, m_StarLimit}, this));
    layout->addStretch();
}

// An unknown label value falls back to Roman numerals.
void CPlanetPageSatellite::Show(const PlanetSheetValues& v) {
    const int label = v.LabelSatellites >= 0 && v.LabelSatellites <= 2 ? v.LabelSatellites : 0;
    m_Labels[label]->setChecked(true);
    (v.SatStarMagLimit ? m_StarLimit : m_All)->setChecked(true);
}

// Radio buttons hold nothing to refuse, so this page can always be left.
bool CPlanetPageSatellite::Take(PlanetSheetValues& v) {
    for (int i = 0; i < 3; ++i)
        if (m_Labels[i]->isChecked()) v.LabelSatellites = i;
    v.SatStarMagLimit = m_StarLimit->isChecked() ? 1 : 0;
    return true;
}

// ---- Miscellaneous ----

CPlanetPageMisc::CPlanetPageMisc(QWidget* parent) : QWidget(parent) {
    setObjectName("PlanetPageMisc");
    m_GRSLong = MakeEdit(922, this, 80);
    auto* row = new QHBoxLayout;
    row->addWidget(m_GRSLong);
    row->addWidget(new QLabel(QString::fromUtf8("\u00b0"), this));
    row->addStretch();
    auto* form = new QFormLayout;
    form->addRow(tr("System II longitude of Jupiter's Great Red Spot"), row);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
}

void CPlanetPageMisc::Show(const PlanetSheetValues& v) {
    ShowDouble(m_GRSLong, v.GRSLong);
}

bool CPlanetPageMisc::Take(PlanetSheetValues& v) {
    double value = 0;
    // Read into a local first: when 360 is typed, GRSLong keeps its previous value.
    if (!TakeDouble(m_GRSLong, 0, kLongestGRSLong, value)) return false;
    v.GRSLong = value;
    return true;
}

// ---- The sheet ----

CPlanetSheet::CPlanetSheet(QWidget* parent) : QDialog(parent) {
    setObjectName("PlanetSheet");
    setWindowTitle(tr("Planets and Satellites"));
    m_Tabs = new QTabWidget(this);
    m_Planet = new CPlanetPagePlanet(m_Tabs);
    m_Satellite = new CPlanetPageSatellite(m_Tabs);
    m_Misc = new CPlanetPageMisc(m_Tabs);
    m_Tabs->addTab(m_Planet, tr("Planets"));
    m_Tabs->addTab(m_Satellite, tr("Satellites"));
    m_Tabs->addTab(m_Misc, tr("Miscellaneous"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPlanetSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPlanetSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    layout->addWidget(buttons);
    // LastPage is public and writable, so it is checked against the real tab count before use.
    const int start = LastPage >= 0 && LastPage < m_Tabs->count() ? LastPage : 0;
    m_Tabs->setCurrentIndex(start);
    m_Current = start;
    // Connected last, because adding the tabs and choosing the start page also change the current
    // index. Connected earlier, OnPageChanged would take values from pages that Show has not
    // filled yet.
    connect(m_Tabs, &QTabWidget::currentChanged, this, &CPlanetSheet::OnPageChanged);
}

void CPlanetSheet::Show(const PlanetSheetValues& v) {
    m_Values = v;
    m_Planet->Show(v);
    m_Satellite->Show(v);
    m_Misc->Show(v);
}

bool CPlanetSheet::TakePage(int page) {
    switch (page) {
        case 0:
            return m_Planet->Take(m_Values);
        case 1:
            return m_Satellite->Take(m_Values);
        case 2:
            return m_Misc->Take(m_Values);
        // An index with no page behind it has nothing to check and counts as accepted.
        default:
            return true;
    }
}

// A page is left only with its values accepted, as its data exchange required.
void CPlanetSheet::OnPageChanged(int page) {
    // setCurrentIndex emits currentChanged before it returns, so the switch back re-enters here.
    // Without this flag the refused page would be taken, and its refusal reported, a second time.
    if (m_Reverting) return;
    // The tab has already changed when the signal arrives, so a refusal must switch back. With 400
    // typed as the longitude and tab 0 clicked, page 2 refuses, the sheet returns to it and
    // m_Current stays 2.
    if (!TakePage(m_Current)) {
        m_Reverting = true;
        m_Tabs->setCurrentIndex(m_Current);
        m_Reverting = false;
        return;
    }
    m_Current = page;
    LastPage = page;
}

void CPlanetSheet::accept() {
    // The visible page goes first, so its own error is reported before one on a hidden page. It is
    // taken again in its turn, which writes the same values: with page 1 open the order is 1, 0,
    // 1, 2.
    for (int page : {m_Current, 0, 1, 2}) {
        if (!TakePage(page)) {
            if (page != m_Current) {
                // The refusing page is brought forward under the flag; otherwise OnPageChanged
                // would take the page being left and could stop the switch.
                m_Reverting = true;
                m_Tabs->setCurrentIndex(page);
                m_Reverting = false;
                m_Current = page;
                LastPage = page;
            }
            // Returning without QDialog::accept keeps the sheet open for correction.
            return;
        }
    }
    LastPage = m_Current;
    QDialog::accept();
}
