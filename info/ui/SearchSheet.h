// The advanced object search's sheet (the eight pages of SearchPages.h in a tab widget) and its
// results window (316).
//
// The sheet opens on the page that was active when a search sheet was last left in this run (the
// first page at first). Leaving a page, or OK, takes the page's fields back; a value out of range
// is refused with the class library's message and the page stays. OK takes every page back into
// Criteria and CatalogRows.
//
// A sheet that would search no catalogue at all, as on a chart's first search, opens with the
// deep-sky database's sources ticked. OK refuses conditions that let no object through whatever
// the catalogues hold, saying which one it is, and shows its page.
#pragma once

#include "CatalogSearch.h"

#include <QDialog>

#include <vector>

class CSearchPage;
class CSearchPropCatalogDlg;
class QLabel;
class QPushButton;
class QTabWidget;

// A condition of the search that excludes every object by itself: the page that holds it (0..7)
// and the sentence that says so; page -1 when there is none.
struct SearchExclusion {
    int page = -1;
    QString message;
};
// The first such condition in page order: no catalogue ticked, no type ticked, the constellation
// filter with no constellation, a "between" range of magnitude, size or (when only galaxies are
// searched for) surface brightness whose ends are the wrong way round and that lets no object
// without a value through, or names to match with no name given.
SearchExclusion FindSearchExclusion(const DeepSkySearchCriteria& criteria,
                                    const std::vector<CatalogSearchSelection>& catalogRows);

// The catalogue rows that are the deep-sky database's sources; the data catalogs follow them.
inline constexpr size_t kDeepSkySourceRows = 5;

class CSearchSheet : public QDialog {
    Q_OBJECT
public:
    explicit CSearchSheet(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    DeepSkySearchCriteria Criteria;
    // The catalogue page's rows: the deep-sky sources, then the data catalogs.
    std::vector<CatalogSearchSelection> CatalogRows;

    // The page active when a sheet was last left (0..7), for the whole run.
    static int RememberedPage;

    QTabWidget* Tabs() const { return m_Tabs; }
    CSearchPage* Page(int index) const { return m_Pages[static_cast<size_t>(index)]; }

private:
    void OnPageChanging(int index);
    QTabWidget* m_Tabs = nullptr;
    std::vector<CSearchPage*> m_Pages;
    CSearchPropCatalogDlg* m_CatalogPage = nullptr;
    int m_CurrentPage = 0;
    bool m_Switching = false;
};

// "n objects match the specified search conditions." with Show (OK, the target list), Repeat
// (715, search again) and Cancel; when nothing was found Show is disabled.
class CSearchResultsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSearchResultsDlg(QWidget* parent = nullptr);
    int exec() override;

    QString Message;
    int Repeat = 0;
    int NothingFound = 0;

    QLabel* MessageLabel() const { return m_Message; }
    QPushButton* ShowButton() const { return m_Show; }

private:
    QLabel* m_Message = nullptr;
    QPushButton* m_Show = nullptr;
};
