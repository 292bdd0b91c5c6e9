/*
 * Carries the asteroid settings between the chart's catalogue and layer objects and a sheet of two
 * pages. ConfigureDialog builds the sheet for one run, exec copies the live values into the pages
 * in display units, and accept has both pages check their input before it converts anything back.
 * The sheet works through references, so the catalogue and the layer must outlive it.
 */
#include "AsteroidSheet.h"

#include "AsterPageCatalog.h"
#include "AsterPageDisplay.h"
#include "AsteroidCatalog.h"
#include "AsteroidLayer.h"
#include "Utility.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

int CAsteroidSheet::s_ActivePage = 0;

CAsteroidSheet::CAsteroidSheet(CAsteroidCatalog& catalog, CAsteroidLayer& layer, QWidget* parent)
    : QDialog(parent), m_CatalogData(catalog), m_Layer(layer) {
    setObjectName("AsteroidSheet");
    setWindowTitle(tr("Asteroids"));
    m_Tabs = new QTabWidget(this);
    m_Display = new CAsterPageDisplay(m_Tabs);
    m_Catalog = new CAsterPageCatalog(m_Tabs);
    m_Tabs->addTab(m_Display, tr("Display"));
    m_Tabs->addTab(m_Catalog, tr("Catalog"));
    // Connected after the tabs are added, because adding the first tab makes it current and would
    // overwrite the remembered page with 0.
    connect(m_Tabs, &QTabWidget::currentChanged, this, [](int index) { s_ActivePage = index; });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAsteroidSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAsteroidSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    layout->addWidget(buttons);
}

int CAsteroidSheet::exec() {
    AsteroidDisplayValues v;
    v.SelectionMethod = m_CatalogData.SelectionMethod;
    v.NumberLimit = m_CatalogData.NumberLimit;
    v.ALow = m_CatalogData.ALow;
    v.AHigh = m_CatalogData.AHigh;
    v.Visible = m_Layer.Visible;
    v.MagFilter = m_Layer.MagFilter;
    v.MagLimit = m_Layer.MagLimit / 100.0;
    v.LabelNumber = m_Layer.LabelNumber;
    v.LabelName = m_Layer.LabelName;
    v.LabelMag = m_Layer.LabelMag;
    // The catalogue counts levels from 0 and the page from 1, so a stored -1 shows as 0; accept
    // takes the 1 off again.
    v.LevelLow = m_CatalogData.LevelLow + 1;
    v.LevelHigh = m_CatalogData.LevelHigh + 1;
    m_Display->Show(v);
    m_Catalog->Show(m_CatalogData.CatalogType, m_CatalogData.Catalog);
    m_Tabs->setCurrentIndex(s_ActivePage);
    return QDialog::exec();
}

void CAsteroidSheet::accept() {
    // Each page comes to the front before its check, so a refused field is in view; the user's own
    // page returns only when both pass.
    const int shown = m_Tabs->currentIndex();
    AsteroidDisplayValues v;
    m_Tabs->setCurrentIndex(0);
    if (!m_Display->Take(v)) return;
    m_Tabs->setCurrentIndex(1);
    if (!m_Catalog->Take()) return;
    m_Tabs->setCurrentIndex(shown);
    m_CatalogData.SelectionMethod = v.SelectionMethod;
    m_CatalogData.NumberLimit = v.NumberLimit;
    m_CatalogData.ALow = v.ALow;
    m_CatalogData.AHigh = v.AHigh;
    m_CatalogData.LevelLow = static_cast<int16_t>(v.LevelLow - 1);
    m_CatalogData.LevelHigh = static_cast<int16_t>(v.LevelHigh - 1);
    m_CatalogData.CatalogType = m_Catalog->CatalogType();
    m_CatalogData.Catalog = m_Catalog->Catalog();
    m_Layer.Visible = v.Visible;
    m_Layer.MagFilter = v.MagFilter;
    // Rounded before the cast: 0.29 * 100.0 is 28.999... in a double and would be cut to 28.
    m_Layer.MagLimit = static_cast<int16_t>(NearestInt(v.MagLimit * 100.0));
    m_Layer.LabelNumber = v.LabelNumber;
    m_Layer.LabelName = v.LabelName;
    m_Layer.LabelMag = v.LabelMag;
    m_ReloadNeeded = m_Display->SelectionChanged() || m_Catalog->Changed();
    QDialog::accept();
}

// False does not mean Cancel: after OK with only new labels, say, the layer already holds them and
// the loaded data stays.
bool CAsteroidLayer::ConfigureDialog(CAsteroidCatalog& catalog, QWidget* parent) {
    CAsteroidSheet sheet(catalog, *this, parent);
    if (sheet.exec() != QDialog::Accepted || !sheet.ReloadNeeded()) return false;
    catalog.Clear();
    m_Items.clear();
    return true;
}
