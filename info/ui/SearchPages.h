// The eight pages of the advanced object search's sheet, each showing and taking its part of the
// search criteria: Type (106), Catalog (3028), Constellation (3029), Location (3031), Magnitude
// (3030), Size (3032), Surface brightness (3033) and Name (3034). Load shows the criteria; Store
// takes the page's fields back, or refuses a value out of its range with the class library's
// message (the field gets the focus, the page stays) and returns false.
#pragma once

#include "CatalogSearch.h"
#include "SearchCriteriaValues.h"

#include <QWidget>

#include <vector>

class CUpDown;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class CSearchPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Load(const DeepSkySearchCriteria& criteria) = 0;
    virtual bool Store(DeepSkySearchCriteria& criteria) = 0;
};

// A list of check boxes (453): one column, full-row selection, the first item selected; a click on
// an item's box or Space on the selected item ticks or clears it.
QListWidget* MakeCheckList(QWidget* parent);
void SetChecked(QListWidget* list, int row, bool checked);
// Makes the first row the selected one, as a page opens.
void SelectFirstRow(QListWidget* list);
bool IsChecked(const QListWidget* list, int row);

class CSearchPropTypeDlg : public CSearchPage {
    Q_OBJECT
public:
    explicit CSearchPropTypeDlg(QWidget* parent = nullptr);
    void Load(const DeepSkySearchCriteria& criteria) override;
    bool Store(DeepSkySearchCriteria& criteria) override;
    QListWidget* List() const { return m_List; }

private:
    QListWidget* m_List;
};

// The catalogue rows: the deep-sky database's five sources, then every user data catalog.
class CSearchPropCatalogDlg : public CSearchPage {
    Q_OBJECT
public:
    explicit CSearchPropCatalogDlg(QWidget* parent = nullptr);
    void Load(const DeepSkySearchCriteria& criteria) override;
    bool Store(DeepSkySearchCriteria& criteria) override;
    std::vector<CatalogSearchSelection> Rows;  // in before Load, out after Store
    QListWidget* List() const { return m_List; }

private:
    QListWidget* m_List;
};

// "All constellations", then the 88 full names by constellation index.
class CSearchPropConstDlg : public CSearchPage {
    Q_OBJECT
public:
    explicit CSearchPropConstDlg(QWidget* parent = nullptr);
    void Load(const DeepSkySearchCriteria& criteria) override;
    bool Store(DeepSkySearchCriteria& criteria) override;
    QListWidget* List() const { return m_List; }

private:
    QListWidget* m_List;
};

class CSearchPropLocationDlg : public CSearchPage {
    Q_OBJECT
public:
    explicit CSearchPropLocationDlg(QWidget* parent = nullptr);
    void Load(const DeepSkySearchCriteria& criteria) override;
    bool Store(DeepSkySearchCriteria& criteria) override;
    // Shows the fields the chosen mode uses.
    void ShowModeFields();

private:
    QRadioButton* m_Mode[6];
    QLineEdit* m_Altitude;
    QLineEdit* m_Radius;
    QLineEdit* m_RAFromHours;
    QLineEdit* m_RAFromMinutes;
    QLineEdit* m_RAToHours;
    QLineEdit* m_RAToMinutes;
    QLineEdit* m_DecFrom;
    QLineEdit* m_DecTo;
    CUpDown* m_DecFromSign;
    CUpDown* m_DecToSign;
    QLabel* m_DecFromSignText;
    QLabel* m_DecToSignText;
    std::vector<QWidget*> m_AltitudeRow, m_RadiusRow, m_RAFromRow, m_RAToRow, m_DecFromRow, m_DecToRow;
};

// The magnitude, size and surface-brightness pages share their shape: all, larger/brighter than,
// between, smaller/fainter than, and a switch for objects without a value.
class CSearchRangePage : public CSearchPage {
    Q_OBJECT
public:
    struct Ids {
        int radios[4];
        int edits[4];
        int includeWithout;
        int includeDark;  // 0: no such box
    };
    CSearchRangePage(const Ids& ids, const QString& unit, bool integers, double low, double high,
                     const QString& note, QWidget* parent);

protected:
    void Show(const RangePageValues& values);
    bool Take(RangePageValues& values);

private:
    bool m_Integers;
    double m_Low, m_High;
    QRadioButton* m_Radios[4];
    QLineEdit* m_Edits[4];
    QCheckBox* m_IncludeWithout;
    QCheckBox* m_IncludeDark = nullptr;
};

class CSearchPropMagnitudeDlg : public CSearchRangePage {
    Q_OBJECT
public:
    explicit CSearchPropMagnitudeDlg(QWidget* parent = nullptr);
    void Load(const DeepSkySearchCriteria& criteria) override;
    bool Store(DeepSkySearchCriteria& criteria) override;
};

class CSearchPropSizeDlg : public CSearchRangePage {
    Q_OBJECT
public:
    explicit CSearchPropSizeDlg(QWidget* parent = nullptr);
    void Load(const DeepSkySearchCriteria& criteria) override;
    bool Store(DeepSkySearchCriteria& criteria) override;
};

class CSearchPropSurfDlg : public CSearchRangePage {
    Q_OBJECT
public:
    explicit CSearchPropSurfDlg(QWidget* parent = nullptr);
    void Load(const DeepSkySearchCriteria& criteria) override;
    bool Store(DeepSkySearchCriteria& criteria) override;
};

class CSearchPropNameDlg : public CSearchPage {
    Q_OBJECT
public:
    explicit CSearchPropNameDlg(QWidget* parent = nullptr);
    void Load(const DeepSkySearchCriteria& criteria) override;
    bool Store(DeepSkySearchCriteria& criteria) override;

private:
    QRadioButton* m_All;
    QRadioButton* m_Matching;
    QLineEdit* m_Patterns;
};
