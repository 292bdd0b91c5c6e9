// The two pages of the "Background Images" sheet: where background sky images come from, and the
// sky-survey plates they are cut from. The sheet fills the fields and reads them after OK.
#pragma once

#include <QWidget>

#include <string>

class QCheckBox;
class QLineEdit;
class QSpinBox;

class CBkImagePageGeneral : public QWidget {
    Q_OBJECT
public:
    explicit CBkImagePageGeneral(QWidget* parent = nullptr);
    void UpdateData(bool save);

    int DataSource = 2;
    int CacheImages = 1;
    std::string CacheFolder;
    int Level = 7;  // shown 1-based

private:
    QSpinBox* m_Source;
    QCheckBox* m_Cache;
    QLineEdit* m_Folder;
    QSpinBox* m_Level;
};

class CBkImagePageRealSky : public QWidget {
    Q_OBJECT
public:
    explicit CBkImagePageRealSky(QWidget* parent = nullptr);
    void UpdateData(bool save);

    int Volume = 0;
    int Overlap = 0;
    int DontShareCD = 0;
    std::string CDPath;
    int ImageWidth = 20;
    int ImageHeight = 20;
    int Subsample = 0;

private:
    QSpinBox* m_Volume;
    QSpinBox* m_Overlap;
    QCheckBox* m_DontShare;
    QLineEdit* m_CDPath;
    QSpinBox* m_Width;
    QSpinBox* m_Height;
    QSpinBox* m_Subsample;
};
