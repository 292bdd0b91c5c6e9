// The two pages of the "Background Images" sheet: where background sky images come from (page
// 3082), and the sky-survey plates they are cut from (page 3083). The sheet fills the fields,
// UpdateData(false) shows them; after OK UpdateData(true) takes them back, false (with the class
// library's message) when a number is out of its range. Each page remembers for the rest of the
// run that it was the one shown last, and the sheet opens on it the next time.
#pragma once

#include <QWidget>

#include <string>

class CUpDown;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The index of the page shown last (0 General, 1 the survey plates); kept for the whole run.
extern int BkImageSheetPage;

class CBkImagePageGeneral : public QWidget {
    Q_OBJECT
public:
    explicit CBkImagePageGeneral(QWidget* parent = nullptr);
    bool UpdateData(bool save);

    int DataSource = 2;  // radios 554, 161, 163
    int CacheImages = 1;
    std::string CacheFolder;
    int Level = 7;  // shown 1-based (0: never)

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Browse();

    QRadioButton* m_Source[3];
    QCheckBox* m_Cache;
    QLineEdit* m_Folder;
    QLineEdit* m_Level;
    CUpDown* m_LevelSpin;
};

class CBkImagePageRealSky : public QWidget {
    Q_OBJECT
public:
    explicit CBkImagePageRealSky(QWidget* parent = nullptr);
    bool UpdateData(bool save);

    int Volume = 0;       // 0 the northern part, 1 the southern, 2 both
    int Overlap = 0;      // the part used where both cover the sky: 0 northern, 1 southern
    int DontShareCD = 0;  // 0 the program CD's drive, 1 the folder below
    std::string CDPath;
    int ImageWidth = 20;  // arcminutes
    int ImageHeight = 20;
    int Subsample = 0;  // index of the compression factor

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_Volume;
    QComboBox* m_Overlap;
    QRadioButton* m_Share;
    QRadioButton* m_Folder;
    QLineEdit* m_CDPath;
    QLineEdit* m_Width;
    QLineEdit* m_Height;
    CUpDown* m_WidthSpin;
    CUpDown* m_HeightSpin;
    QComboBox* m_Subsample;
};
