// The Search menu's dialogs for a planet (132), a constellation (133), a deep-sky object by its
// common name (138) and a deep-sky object by its catalogue number (175). Each is modal and built
// for one command; the chart's command reads the pick after OK and acts on it. Every pick also
// goes to the search toolbar's history through ToolbarHistory (when the caller sets it), so the
// search box remembers dialog picks too.
//
// Names are Windows-1252 below the dialogs; the lists show them in UTF-8.
#pragma once

#include "SearchHistory.h"

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

// Puts a picked name at the top of the search toolbar's history.
using ToolbarHistoryHook = std::function<void(const std::string& name)>;

// The planet dialog: Mercury .. Pluto, then the Sun, then the Moon; the body picked last in this
// run is selected again. Go to (default), Information (324), Ephemeris (325); a double click is Go
// to.
class CFindPlanetDlg : public QDialog {
    Q_OBJECT
public:
    enum Action { kGoTo = 0, kInformation = 1, kEphemeris = 2 };
    explicit CFindPlanetDlg(QWidget* parent = nullptr);
    void accept() override;

    // The body picked (BodyIndex, -1 none) and what to do with it.
    int Body = -1;
    int ChosenAction = kGoTo;
    ToolbarHistoryHook ToolbarHistory;

    // The body picked last in this run; -1 selects the first entry.
    static int RememberedBody;

    QListWidget* List() const { return m_List; }
    int exec() override;

private:
    void Close(int action);
    QListWidget* m_List = nullptr;
    QPushButton* m_Information = nullptr;
};

// The constellation dialog: the 88 full names, sorted; the first selected. OK or a double click
// picks the selected one.
class CFindConstellationDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindConstellationDlg(QWidget* parent = nullptr);
    void accept() override;

    int Index = -1;  // 0..87, -1 none
    ToolbarHistoryHook ToolbarHistory;

    QListWidget* List() const { return m_List; }

private:
    QListWidget* m_List = nullptr;
};

// The common-name dialog: the common names of "DeepSky\PopName.dat" (the part of each line before
// its first "|"; comment lines starting with ";" and lines without "|" are left out), sorted. Go
// to (default) or Information (324); a double click is Go to. After OK, Designation holds what
// the file gives after the "|" of the first line with the picked name (empty when none).
class CFindCommonNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindCommonNameDlg(QWidget* parent = nullptr);
    void accept() override;

    std::string Designation;
    int ShowInformation = 0;
    ToolbarHistoryHook ToolbarHistory;

    QListWidget* List() const { return m_List; }
    int exec() override;

    // The (common name, designation) pairs of the file's text, in file order.
    static std::vector<std::pair<std::string, std::string>> ParsePopularNames(const std::string& text);

private:
    void Close(int information);
    QListWidget* m_List = nullptr;
    QPushButton* m_Information = nullptr;
    std::vector<std::pair<std::string, std::string>> m_Names;
};

// The deep-sky dialog: a catalogue number (804, an editable box with the history of
// "SrchDSCat.dat") and the object type to look for (466, the 13 types of the deep-sky search,
// the one chosen last in this run shown). Go to (default) or Information (324). Closing with a
// pick puts the text into the toolbar's history and (when not empty) the box's own history,
// whose file is written at once.
class CFindDeepSkyDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindDeepSkyDlg(QWidget* parent = nullptr);
    void accept() override;

    std::string Text;
    int Type = 0;  // ObjectType, 0 all
    int ShowInformation = 0;
    ToolbarHistoryHook ToolbarHistory;

    // The type chosen last in this run (0 all objects).
    static int RememberedType;

    QComboBox* NameBox() const { return m_Name; }
    QComboBox* TypeBox() const { return m_Type; }
    int exec() override;

private:
    void Close(int information);
    QComboBox* m_Name = nullptr;
    QComboBox* m_Type = nullptr;
    QPushButton* m_Information = nullptr;
    CSearchHistory m_History;
};

// The names of the 13 object types the deep-sky dialogs offer ("All objects", then ObjectType
// 1..12).
QString SearchTypeName(int type);
// Fills an editable box with a history's entries, newest first.
void ShowHistory(QComboBox* box, const CSearchHistory& history);
