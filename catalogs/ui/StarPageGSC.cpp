/*
 * Builds the page that decides which Guide Star Catalog objects appear, and copies two flags
 * between its buttons and a StarSettings. Whether the catalogue is present is checked once, in the
 * constructor; Show and Take work the same either way.
 */
#include "StarPageGSC.h"

#include "DataFolderCatalogs.h"
#include "DialogControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CStarPageGSC::CStarPageGSC(QWidget* parent) : QWidget(parent) {
    setObjectName("StarPageGSC");
    m_AllObjects = MakeRadio(540, tr("Show every object of the Guide Star Catalog"), this);
    m_StarsOnly = MakeRadio(161, tr("Show only objects classified as stars"), this);
    // Makes the two choices exclusive whatever parent the layouts give them.
    auto* group = new QButtonGroup(this);
    group->addButton(m_AllObjects);
    group->addButton(m_StarsOnly);
    m_HideTycho =
        MakeCheck(541, tr("Do not show Guide Star Catalog stars that are also Tycho-2 stars"), this);
    auto* box = new QVBoxLayout;
    box->addWidget(m_AllObjects);
    box->addWidget(m_StarsOnly);
    auto* objects = new QGroupBox(tr("Objects"), this);
    objects->setLayout(box);
    auto* layout = new QVBoxLayout(this);
    // Without the catalogue its settings change nothing on the chart: the page says so and keeps
    // them as they are.
    if (!GscInDataFolder()) {
        auto* missing = new QLabel(tr("The Guide Star Catalog is not in the data folder, so the chart "
                                      "cannot show its stars."),
                                   this);
        missing->setObjectName("staticNotInDataFolder");
        missing->setWordWrap(true);
        layout->addWidget(missing);
        objects->setEnabled(false);
        // This box lies outside the group box, so disabling that one does not reach it. Disabled
        // buttons keep their checked state, which is how Take can return the settings that Show
        // put in.
        m_HideTycho->setEnabled(false);
    }
    layout->addWidget(objects);
    layout->addWidget(m_HideTycho);
    layout->addStretch();
}

void CStarPageGSC::Show(const StarSettings& s) {
    m_AllObjects->setChecked(s.StarGSCShowAllObjects != 0);
    m_StarsOnly->setChecked(s.StarGSCShowAllObjects == 0);
    m_HideTycho->setChecked(s.GSCHideTycho != 0);
}

// Buttons hold nothing that could be refused, hence no result to test, unlike the pages with
// number fields.
void CStarPageGSC::Take(StarSettings& s) const {
    s.StarGSCShowAllObjects = m_AllObjects->isChecked() ? 1 : 0;
    s.GSCHideTycho = m_HideTycho->isChecked() ? 1 : 0;
}
