// The target-list tour: a small modeless tool window of a chart view that steps through the
// current target list at the telescope (Back, Next, Goto), opens an object's information window,
// queries the observing log for it and marks it observed, without opening the target list window.
//
// Profile section "TargetList": TourDlgPos ("left top expanded"), TourSelName, TourSelType,
// TourShowOnlyUnobserved (0/1). A stored position that is not three integers, or that lies off
// every screen, is ignored.
//
// Goto puts each target at the centre of the chart, so the window must not sit there: without a
// stored position it first opens beside the chart's centre, in the chart's lower right corner
// (or, on a chart too small for that, just outside the chart), and from then on stays where the
// user leaves it.
//
// Opened or chosen again, it takes the keyboard, in its list. While it has the keyboard, its buttons' Alt
// letters are its own, ahead of the menus of the chart window it floats over: Qt offers a tool window's keys
// to its main window's menu bar as well, and a letter both have would open the menu on the first press and
// only focus the button on the second. Esc closes the tour as its close box does, and the keys go back to its
// chart.
#pragma once

#include "TargetList.h"
#include "TargetListLayer.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

// What the tour asks of its chart view and the program.
struct TargetTourServices {
    CTargetList* list = nullptr;
    // Right ascension and declination of date (radians) of a named object; false when unknown.
    std::function<bool(const std::string& name, int type, double& ra, double& dec)> findPosition;
    std::function<void(double ra, double dec)> centreOn;
    // The name an information window shows an object under (the type may be corrected).
    std::function<std::string(const std::string& name, int& type)> displayName;
    std::function<void(const std::string& name, int type)> showInfo;
    std::function<bool()> logLoaded;
    std::function<std::vector<std::string>(const std::string& name, int& type)> alternativeNames;
    std::function<void(const std::vector<std::string>& names, int type)> queryLog;
    // The date of an observation; false when cancelled.
    std::function<bool(int& day, int& month, int& year)> askDate;
};

class CTargetTourDlg : public QDialog, public CTargetTourWindow {
    Q_OBJECT
public:
    enum : int {
        IDC_BACK = 331,
        IDC_NEXT = 332,
        IDC_EXPAND = 333,
        IDC_TARGETS = 804,
        IDC_GOTO = 455,
        IDC_DATE = 915,
        IDC_MARK = 633,
        IDC_INFO = 324,
        IDC_QUERY = 632,
        IDC_OPTIONS = 308
    };

    CTargetTourDlg(QWidget* parent, TargetTourServices services);

    // The error beep at the ends of the list (tests count it).
    static std::function<void()> Beep;

    // CTargetTourWindow
    void ShowTour() override;
    void HideTour() override;
    void RefreshTour() override { Refresh(); }
    void SaveTourState() override { SaveState(); }

    void Fill();
    void Refresh();
    void UpdateStatus();
    void SaveState() const;

    void OnBack();
    void OnNext();
    void OnGoto();
    void OnInfo();
    void OnQuery();
    void OnMark();
    void ToggleExpanded();
    // The options dialog's answer: show only targets not yet observed.
    void SetShowOnlyUnobserved(bool on);
    void OnOptions();

    QComboBox* Targets() const { return m_Combo; }
    QPushButton* Button(int id) const;
    const TargetListEntry* SelectedEntry() const;
    bool Expanded() const { return m_Expanded; }
    bool ShowOnlyUnobserved() const { return m_ShowOnlyUnobserved; }

    // Esc: as the close box.
    void reject() override;

signals:
    // The window was closed with its close box (the view hides it).
    void closing();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool SelectEntry(const std::string& name, int type);
    // Moves the window off the centre of its chart (the parent widget), fully expanded size
    // included, and onto the chart's screen.
    void PlaceBesideChartCentre();
    // The shown button whose Alt letter the key is (Alt and nothing else), greyed or not; null when none.
    QPushButton* MnemonicButton(const QEvent* event) const;
    // Claims the key of a button's Alt letter (ShortcutOverride) and presses the button (KeyPress).
    bool TakeMnemonic(QEvent* event);

    TargetTourServices m_Services;
    std::vector<TargetListEntry> m_Entries;
    QComboBox* m_Combo = nullptr;
    QLineEdit* m_Date = nullptr;
    QWidget* m_SecondRow = nullptr;
    bool m_ShowOnlyUnobserved = false;
    bool m_Expanded = false;
};
