// The advanced object search's sheet (the eight pages of SearchPages.h in a tab widget) and its
// results window (316).
//
// The sheet opens on the page that was active when a search sheet was last left in this run (the
// first page at first). Leaving a page, or OK, takes the page's fields back; a value out of range
// is refused with the class library's message and the page stays. OK takes every page back into
// Criteria and CatalogRows.
#pragma once

#include "CatalogSearch.h"

#include <QDialog>

#include <vector>

class CSearchPage;
class CSearchPropCatalogDlg;
class QLabel;
class QPushButton;
class QTabWidget;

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
