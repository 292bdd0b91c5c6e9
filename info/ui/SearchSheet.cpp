#include "SearchSheet.h"

#include "DialogControls.h"
#include "SearchPages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

int CSearchSheet::RememberedPage = 0;

CSearchSheet::CSearchSheet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Search Objects"));
    m_Tabs = new QTabWidget(this);
    m_Tabs->setObjectName("tabs");
    m_CatalogPage = new CSearchPropCatalogDlg(this);
    m_Pages = {new CSearchPropTypeDlg(this),      m_CatalogPage,
               new CSearchPropConstDlg(this),     new CSearchPropLocationDlg(this),
               new CSearchPropMagnitudeDlg(this), new CSearchPropSizeDlg(this),
               new CSearchPropSurfDlg(this),      new CSearchPropNameDlg(this)};
    const QString titles[8] = {tr("Type"),      tr("Catalog"), tr("Constellation"),      tr("Location"),
                               tr("Magnitude"), tr("Size"),    tr("Surface Brightness"), tr("Name")};
    for (size_t i = 0; i < m_Pages.size(); ++i)
        m_Tabs->addTab(m_Pages[i], titles[i]);
    connect(m_Tabs, &QTabWidget::currentChanged, this, &CSearchSheet::OnPageChanging);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName("buttonOK");
    box->button(QDialogButtonBox::Cancel)->setObjectName("buttonCancel");
    connect(box, &QDialogButtonBox::accepted, this, &CSearchSheet::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs, 1);
    layout->addWidget(box);
    resize(520, 440);
}

int CSearchSheet::exec() {
    m_CatalogPage->Rows = CatalogRows;
    for (CSearchPage* page : m_Pages)
        page->Load(Criteria);
    m_Switching = true;
    m_CurrentPage = std::clamp(RememberedPage, 0, static_cast<int>(m_Pages.size()) - 1);
    m_Tabs->setCurrentIndex(m_CurrentPage);
    m_Switching = false;
    return QDialog::exec();
}

void CSearchSheet::OnPageChanging(int index) {
    if (m_Switching) return;
    // The page being left takes its fields back first; a refused value keeps it in front.
    DeepSkySearchCriteria probe = Criteria;
    if (index != m_CurrentPage && !m_Pages[static_cast<size_t>(m_CurrentPage)]->Store(probe)) {
        m_Switching = true;
        m_Tabs->setCurrentIndex(m_CurrentPage);
        m_Switching = false;
        return;
    }
    m_CurrentPage = index;
    RememberedPage = index;
}

void CSearchSheet::accept() {
    DeepSkySearchCriteria criteria = Criteria;
    // The page in front first, as its fields are the ones the user sees; then the others.
    std::vector<int> order{m_CurrentPage};
    for (int i = 0; i < static_cast<int>(m_Pages.size()); ++i)
        if (i != m_CurrentPage) order.push_back(i);
    for (int i : order) {
        if (!m_Pages[static_cast<size_t>(i)]->Store(criteria)) {
            if (i != m_CurrentPage) {
                m_Switching = true;
                m_Tabs->setCurrentIndex(i);
                m_Switching = false;
                m_CurrentPage = RememberedPage = i;
            }
            return;
        }
    }
    Criteria = criteria;
    CatalogRows = m_CatalogPage->Rows;
    RememberedPage = m_CurrentPage;
    QDialog::accept();
}

// ---- Results ----

CSearchResultsDlg::CSearchResultsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Search Results"));
    m_Message = new QLabel(this);
    m_Message->setObjectName("static716");
    m_Message->setWordWrap(true);
    m_Show = MakeButton(1, tr("&Show"), this);
    m_Show->setDefault(true);
    QPushButton* repeat = MakeButton(715, tr("&Repeat"), this);
    QPushButton* cancel = MakeButton(2, tr("Cancel"), this);
    connect(m_Show, &QPushButton::clicked, this, [this] {
        Repeat = 0;
        accept();
    });
    connect(repeat, &QPushButton::clicked, this, [this] {
        Repeat = 1;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_Show);
    buttons->addWidget(repeat);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Message);
    layout->addLayout(buttons);
}

int CSearchResultsDlg::exec() {
    m_Message->setText(Message);
    m_Show->setEnabled(!NothingFound);
    if (NothingFound) m_Show->setDefault(false);
    Repeat = 0;
    return QDialog::exec();
}
