#include "DeepSkySheet.h"

#include "DeepSkyDisplayPage.h"
#include "DeepSkyLayer.h"
#include "DeepSkyNamesPage.h"
#include "DeepSkyObjectsPage.h"
#include "DeepSkyVisibilityPage.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

int CDeepSkySheet::s_ActivePage = 0;

CDeepSkySheet::CDeepSkySheet(QWidget* parent) : QDialog(parent) {
    setObjectName("DeepSkySheet");
    setWindowTitle(tr("Deep Sky Objects"));
    m_Tabs = new QTabWidget(this);
    m_Objects = new CConfigDeepSkyObjectsPage(m_Tabs);
    m_Display = new CConfigDeepSkyDisplayPage(m_Tabs);
    m_Visibility = new CConfigDeepSkyMagLimitPage(m_Tabs);
    m_Names = new CConfigDeepSkyNamesPage(m_Tabs);
    m_Tabs->addTab(m_Objects, tr("Objects"));
    m_Tabs->addTab(m_Display, tr("Display"));
    m_Tabs->addTab(m_Visibility, tr("Visibility"));
    m_Tabs->addTab(m_Names, tr("Names"));
    connect(m_Tabs, &QTabWidget::currentChanged, this, [](int index) { s_ActivePage = index; });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDeepSkySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDeepSkySheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    layout->addWidget(buttons);
}

int CDeepSkySheet::exec() {
    m_Objects->Show(Settings);
    m_Display->Show(Settings);
    m_Visibility->Show(Settings);
    m_Names->Show(Settings);
    m_Tabs->setCurrentIndex(s_ActivePage);
    return QDialog::exec();
}

void CDeepSkySheet::accept() {
    // Every page into a copy first, so that a refused number changes nothing.
    DeepSkySettings taken = Settings;
    m_Objects->Take(taken);
    const int shown = m_Tabs->currentIndex();
    m_Tabs->setCurrentWidget(m_Display);
    if (!m_Display->Take(taken)) return;
    m_Tabs->setCurrentIndex(shown);
    m_Visibility->Take(taken);
    m_Names->Take(taken);
    Settings = std::move(taken);
    QDialog::accept();
}

bool CDeepSkyCatalog::Configure(CDeepSkyLayer& layer, int& nameFilterChanged, int& levelsEdited,
                                QWidget* parent) {
    nameFilterChanged = 0;
    levelsEdited = 0;
    CDeepSkySheet sheet(parent);
    sheet.Settings = DeepSkySettingsOf(*this, layer);
    if (sheet.exec() != QDialog::Accepted) return false;
    levelsEdited = sheet.Settings.LevelsEdited;
    nameFilterChanged = ApplyDeepSkySettings(sheet.Settings, *this, layer) ? 1 : 0;
    return true;
}
