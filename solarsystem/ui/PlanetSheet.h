// The sheet "Planets and Satellites" (command 32854): how the Sun, the Moon and the planets are
// drawn (page "Planets"), how the satellites are labelled and filtered ("Satellites"), and the
// System II longitude of Jupiter's Great Red Spot ("Miscellaneous"). It opens on the page that was
// last shown during the run. Numbers are checked on OK and when their page is left: a refused one
// names its range and its page stays open.
#pragma once

#include <QDialog>
#include <QWidget>

class CUpDown;
class QLineEdit;
class QRadioButton;
class QCheckBox;
class QTabWidget;

// The values the sheet edits, as the layer and the solar system keep them.
struct PlanetSheetValues {
    int PlanetAbbrev = 0, LabelOutline = 0, DrawOutlines = 0, OutlineLevel = 7, Visible = 1, MoonDarkLimb = 1,
        DrawFeatures = 1, LabelSatellites = 1, SatStarMagLimit = 0;
    double GRSLong = 80;
};

class CPlanetPagePlanet : public QWidget {
    Q_OBJECT
public:
    explicit CPlanetPagePlanet(QWidget* parent = nullptr);
    void Show(const PlanetSheetValues& v);
    // False, with the message shown and the field selected, when the level number is refused.
    bool Take(PlanetSheetValues& v);

private:
    QRadioButton* m_Labels[3] = {};
    QCheckBox* m_LabelOutline = nullptr;
    QRadioButton* m_Symbols = nullptr;
    QRadioButton* m_Outlines = nullptr;
    QLineEdit* m_Level = nullptr;
    CUpDown* m_LevelSpin = nullptr;
    QCheckBox* m_Visible = nullptr;
    QCheckBox* m_DarkLimb = nullptr;
    QCheckBox* m_Features = nullptr;
};

class CPlanetPageSatellite : public QWidget {
    Q_OBJECT
public:
    explicit CPlanetPageSatellite(QWidget* parent = nullptr);
    void Show(const PlanetSheetValues& v);
    bool Take(PlanetSheetValues& v);

private:
    QRadioButton* m_Labels[3] = {};
    QRadioButton* m_All = nullptr;
    QRadioButton* m_StarLimit = nullptr;
};

class CPlanetPageMisc : public QWidget {
    Q_OBJECT
public:
    explicit CPlanetPageMisc(QWidget* parent = nullptr);
    void Show(const PlanetSheetValues& v);
    bool Take(PlanetSheetValues& v);

private:
    QLineEdit* m_GRSLong = nullptr;
};

class CPlanetSheet : public QDialog {
    Q_OBJECT
public:
    explicit CPlanetSheet(QWidget* parent = nullptr);
    void Show(const PlanetSheetValues& v);
    const PlanetSheetValues& Values() const { return m_Values; }
    QTabWidget* Tabs() const { return m_Tabs; }
    CPlanetPagePlanet* PlanetPage() const { return m_Planet; }
    CPlanetPageSatellite* SatellitePage() const { return m_Satellite; }
    CPlanetPageMisc* MiscPage() const { return m_Misc; }
    // The page shown last during the run (0 Planets, 1 Satellites, 2 Miscellaneous).
    static int LastPage;

    void accept() override;

private:
    bool TakePage(int page);
    void OnPageChanged(int page);

    QTabWidget* m_Tabs = nullptr;
    CPlanetPagePlanet* m_Planet = nullptr;
    CPlanetPageSatellite* m_Satellite = nullptr;
    CPlanetPageMisc* m_Misc = nullptr;
    PlanetSheetValues m_Values;
    int m_Current = 0;
    bool m_Reverting = false;
};
