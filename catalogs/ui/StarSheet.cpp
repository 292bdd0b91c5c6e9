/*
 * Gathers the five star pages in one tabbed dialog and links it to the star layer. Configure fills
 * Settings from the layer and calls exec, which hands them to every page; accept collects the
 * pages into a copy and replaces Settings only when no page refuses. Configure then applies the
 * result to the layer.
 */
#include "StarSheet.h"

#include "StarLayer.h"
#include "StarPageColour.h"
#include "StarPageDisplay.h"
#include "StarPageGSC.h"
#include "StarPageLabel.h"
#include "StarPageOptions.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Shared by all sheets, so the next one opens on the tab last used in this run of the program.
int CStarSheet::s_ActivePage = 0;

CStarSheet::CStarSheet(QWidget* parent) : QDialog(parent) {
    setObjectName("StarSheet");
    setWindowTitle(tr("Stars"));
    m_Tabs = new QTabWidget(this);
    m_Display = new CStarPageDisplay(m_Tabs);
    m_Label = new CStarPageLabel(m_Tabs);
    m_Options = new CStarPageOptions(m_Tabs);
    m_Gsc = new CStarPageGSC(m_Tabs);
    m_Colour = new CStarPageColour(m_Tabs);
    m_Tabs->addTab(m_Display, tr("Display"));
    m_Tabs->addTab(m_Label, tr("Labels"));
    m_Tabs->addTab(m_Options, tr("Options"));
    m_Tabs->addTab(m_Gsc, tr("GSC"));
    m_Tabs->addTab(m_Colour, tr("Colour"));
    // Connected after the tabs are added, because adding the first one already signals index 0 and
    // would overwrite the remembered page.
    connect(m_Tabs, &QTabWidget::currentChanged, this, [](int index) { s_ActivePage = index; });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStarSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CStarSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    layout->addWidget(buttons);
}

int CStarSheet::exec() {
    m_Display->Show(Settings);
    m_Label->Show(Settings);
    m_Options->Show(Settings);
    m_Gsc->Show(Settings);
    m_Colour->Show(Settings);
    m_Tabs->setCurrentIndex(s_ActivePage);
    return QDialog::exec();
}

void CStarSheet::accept() {
    // Every page into a copy first, each shown while it is read so that a refused field can take
    // the focus; a refusal keeps its page up and changes nothing.
    StarSettings taken = Settings;
    const int shown = m_Tabs->currentIndex();
    m_Tabs->setCurrentWidget(m_Display);
    if (!m_Display->Take(taken)) return;
    m_Tabs->setCurrentWidget(m_Label);
    if (!m_Label->Take(taken)) return;
    m_Tabs->setCurrentWidget(m_Options);
    if (!m_Options->Take(taken)) return;
    // Cannot refuse, so its tab need not be shown.
    m_Gsc->Take(taken);
    m_Tabs->setCurrentWidget(m_Colour);
    if (!m_Colour->Take(taken)) return;
    // The switches above also changed s_ActivePage; going back restores it. Without this, a sheet
    // accepted on tab 0 would reopen on tab 4.
    m_Tabs->setCurrentIndex(shown);
    Settings = taken;
    QDialog::accept();
}

bool CStarLayer::Configure(const CMapProjection& projection, CStarCatalog& catalog, CObserverDoc& observer,
                           CSolarSystem* solarSystem, QWidget* parent) {
    CStarSheet sheet(parent);
    sheet.Settings = StarSettingsOf(*this);
    // Cancel leaves here with the layer untouched.
    if (sheet.exec() != QDialog::Accepted) return false;
    ApplyStarSettings(sheet.Settings, *this, projection, catalog, observer, solarSystem);
    return true;
}
