/*
 * Runs a tabbed sheet that edits search criteria, and the small window that reports a search's
 * outcome. exec copies the public Criteria and CatalogRows into the pages. Leaving a page stores
 * it into a throwaway copy merely to check its values, while accept stores all pages into a
 * working copy, has FindSearchExclusion judge the combination, and then writes the public members.
 * The tab handler, exec and accept share m_CurrentPage and m_Switching, so code that moves the
 * tabs itself has to keep both in step.
 */
#include "SearchSheet.h"

#include "DialogControls.h"
#include "MessageBox.h"
#include "SearchPages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// Static, so it outlives each sheet. Tab changes write it as well as accept, so a page reached
// before Cancel is remembered too.
int CSearchSheet::RememberedPage = 0;

namespace {

// The values index both m_Pages and the tabs, so this order, the page list and the titles in the
// constructor must change together.
enum SheetPage {
    kTypePage,
    kCatalogPage,
    kConstellationPage,
    kLocationPage,
    kMagnitudePage,
    kSizePage,
    kSurfacePage,
    kNamePage
};

// Criteria keep these values as whole hundredths: 1250 is shown as "12.5" and 600 as "6".
QString Hundredths(int value) {
    return QString::number(value / 100.0);
}

// True when at least one piece between separators has a character in it. ",;M" has empty pieces at
// 0 and 1, then "M" from 2 to the end, so it counts; "" and ",;" do not.
bool AnyPattern(const std::string& list) {
    size_t start = 0;
    // The <= lets start equal the size after a trailing separator; that last piece is empty and
    // ends the loop through the break.
    while (start <= list.size()) {
        const size_t stop = list.find_first_of(",;", start);
        if ((stop == std::string::npos ? list.size() : stop) > start) return true;
        if (stop == std::string::npos) break;
        start = stop + 1;
    }
    return false;
}

}  // namespace

// Works on its arguments alone, so accept can test a working copy before anything is committed to
// the sheet.
SearchExclusion FindSearchExclusion(const DeepSkySearchCriteria& c,
                                    const std::vector<CatalogSearchSelection>& catalogRows) {
    const QString nothing = QObject::tr(", so the search would find nothing.\n");
    if (c.TypeMask == 0)
        return {kTypePage, QObject::tr("No object type is ticked on the Type page") + nothing +
                               QObject::tr("Please tick the types to search for.")};
    // none_of is true for an empty list, so having no rows at all is reported just like having
    // none ticked.
    if (std::none_of(catalogRows.begin(), catalogRows.end(),
                     [](const CatalogSearchSelection& row) { return row.Include != 0; }))
        return {kCatalogPage, QObject::tr("No catalog is ticked on the Catalog page") + nothing +
                                  QObject::tr("Please tick the catalogs to search.")};
    if (c.ConstellationFilter && std::none_of(c.Constellations.begin(), c.Constellations.end(),
                                              [](uint8_t flag) { return flag != 0; }))
        return {kConstellationPage,
                QObject::tr("Neither \"All constellations\" nor any constellation is ticked on the "
                            "Constellation page") +
                    nothing + QObject::tr("Please tick the constellations to search in.")};
    // A range whose ends are the wrong way round holds no value; objects without one still pass
    // when they are asked for.
    if (c.MagnitudeMode == 2 && c.MagLower > c.MagUpper && !c.IncludeNoMagnitude && !c.IncludeDarkNebulae)
        return {kMagnitudePage, QObject::tr("On the Magnitude page no magnitude lies between %1 and %2")
                                        .arg(Hundredths(c.MagLower), Hundredths(c.MagUpper)) +
                                    nothing +
                                    QObject::tr("Please give the brighter (smaller) magnitude first.")};
    // Equal ends are let through, since 5 to 5 still holds the size 5; 10 to 5 is refused unless
    // objects without a size are asked for.
    if (c.SizeMode == 2 && c.SizeLower > c.SizeUpper && !c.IncludeNoSize)
        return {kSizePage, QObject::tr("On the Size page no size lies between %1 and %2 arcmin")
                                   .arg(c.SizeLower)
                                   .arg(c.SizeUpper) +
                               nothing + QObject::tr("Please give the smaller size first.")};
    // True when bit 1 is the sole bit set, a mask of 2. With another type also ticked, a reversed
    // surface brightness range is not reported.
    const bool galaxiesOnly = c.TypeMask == (1u << 1);
    if (galaxiesOnly && c.SurfaceBrightnessMode == 2 && c.SBLower > c.SBUpper &&
        !c.IncludeNoSurfaceBrightness)
        return {kSurfacePage,
                QObject::tr("Only galaxies are searched for, and on the Surface Brightness page no surface "
                            "brightness lies between %1 and %2")
                        .arg(Hundredths(c.SBLower), Hundredths(c.SBUpper)) +
                    nothing + QObject::tr("Please give the brighter (smaller) value first.")};
    if (c.NameFilterOn && !AnyPattern(c.NameList))
        return {kNamePage, QObject::tr("No name is given to match on the Name page") + nothing +
                               QObject::tr("Please type the beginnings of the names to search for, or "
                                           "choose \"All names\".")};
    // The default page of -1 tells accept that nothing stands in the way.
    return {};
}

CSearchSheet::CSearchSheet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Search Objects"));
    m_Tabs = new QTabWidget(this);
    m_Tabs->setObjectName("tabs");
    m_CatalogPage = new CSearchPropCatalogDlg(this);
    // The pages are held by base pointer for the common Load and Store; the catalog page is also
    // kept by its own type because its Rows travel outside the criteria.
    m_Pages = {new CSearchPropTypeDlg(this),      m_CatalogPage,
               new CSearchPropConstDlg(this),     new CSearchPropLocationDlg(this),
               new CSearchPropMagnitudeDlg(this), new CSearchPropSizeDlg(this),
               new CSearchPropSurfDlg(this),      new CSearchPropNameDlg(this)};
    const QString titles[8] = {tr("Type"),      tr("Catalog"), tr("Constellation"),      tr("Location"),
                               tr("Magnitude"), tr("Size"),    tr("Surface Brightness"), tr("Name")};
    for (size_t i = 0; i < m_Pages.size(); ++i)
        m_Tabs->addTab(m_Pages[i], titles[i]);
    // All eight tabs in sight, titles whole: the sheet's own messages send the user to the last
    // pages, which scroll arrows would hide. The sheet is at least as wide as its tabs.
    m_Tabs->setUsesScrollButtons(false);
    m_Tabs->setElideMode(Qt::ElideNone);
    // Connected after the tabs are added: the first addTab emits currentChanged(0), which would
    // otherwise reset RememberedPage to 0 whenever a sheet is built.
    connect(m_Tabs, &QTabWidget::currentChanged, this, &CSearchSheet::OnPageChanging);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName("buttonOK");
    box->button(QDialogButtonBox::Cancel)->setObjectName("buttonCancel");
    // Goes to the sheet's own accept, which may return with the sheet still open.
    connect(box, &QDialogButtonBox::accepted, this, &CSearchSheet::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs, 1);
    layout->addWidget(box);
    resize(520, 440);
}

int CSearchSheet::exec() {
    // A search of no catalogue finds nothing: the first one searches the whole deep-sky database,
    // as much of it as the data folder holds.
    if (std::none_of(CatalogRows.begin(), CatalogRows.end(), [](const CatalogSearchSelection& row) {
            // A ticked row whose data is not in the folder does not count, so a selection made up
            // of such rows alone also brings the default back. One usable data catalog is enough
            // to leave the rows as they are.
            return row.Include != 0 && !row.NotInDataFolder;
        }))
        for (size_t i = 0; i < CatalogRows.size() && i < kDeepSkySourceRows; ++i)
            CatalogRows[i].Include = CatalogRows[i].NotInDataFolder ? 0 : 1;
    // The rows must be in place before Load, which fills the catalog page from them.
    m_CatalogPage->Rows = CatalogRows;
    for (CSearchPage* page : m_Pages)
        page->Load(Criteria);
    // setCurrentIndex emits currentChanged at once; the flag keeps OnPageChanging from treating
    // this as the user leaving a page.
    m_Switching = true;
    m_CurrentPage = std::clamp(RememberedPage, 0, static_cast<int>(m_Pages.size()) - 1);
    m_Tabs->setCurrentIndex(m_CurrentPage);
    m_Switching = false;
    return QDialog::exec();
}

// The tabs have already moved when this runs, so m_CurrentPage still names the page being left and
// index the new one.
void CSearchSheet::OnPageChanging(int index) {
    if (m_Switching) return;
    // The page being left takes its fields back first; a refused value keeps it in front.
    DeepSkySearchCriteria probe = Criteria;
    // The probe is dropped afterwards: Criteria changes on OK alone, and a refusal here means
    // switching back to the old tab.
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
    // Pages write into this copy, so a refusal halfway through leaves Criteria untouched.
    DeepSkySearchCriteria criteria = Criteria;
    // The page in front first, as its fields are the ones the user sees; then the others.
    std::vector<int> order{m_CurrentPage};
    // With page 4 in front the order is 4, 0, 1, 2, 3, 5, 6, 7.
    for (int i = 0; i < static_cast<int>(m_Pages.size()); ++i)
        if (i != m_CurrentPage) order.push_back(i);
    for (int i : order) {
        if (!m_Pages[static_cast<size_t>(i)]->Store(criteria)) {
            // The refusing page is brought forward if it was hidden. m_CurrentPage is set by hand
            // because the handler returns early while m_Switching is set.
            if (i != m_CurrentPage) {
                m_Switching = true;
                m_Tabs->setCurrentIndex(i);
                m_Switching = false;
                m_CurrentPage = RememberedPage = i;
            }
            return;
        }
    }
    // The page's Rows are tested, not CatalogRows, since Store has just put the user's ticks
    // there.
    const SearchExclusion exclusion = FindSearchExclusion(criteria, m_CatalogPage->Rows);
    if (exclusion.page >= 0) {
        ShowMessage(exclusion.message.toStdString(), MsgIcon::Error);
        m_Switching = true;
        m_Tabs->setCurrentIndex(exclusion.page);
        m_Switching = false;
        m_CurrentPage = RememberedPage = exclusion.page;
        return;
    }
    // From here nothing can refuse, so criteria and rows are committed together.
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
    // Show and Repeat both close with Accepted; the caller tells them apart by Repeat, which is
    // therefore set before accept.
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

// Message and NothingFound must be set before this call, as they are applied to the widgets here.
int CSearchResultsDlg::exec() {
    m_Message->setText(Message);
    m_Show->setEnabled(!NothingFound);
    // Takes the Enter key's default role away from a button that is disabled.
    if (NothingFound) m_Show->setDefault(false);
    // Clears the answer of an earlier run, so Cancel leaves 0.
    Repeat = 0;
    return QDialog::exec();
}
