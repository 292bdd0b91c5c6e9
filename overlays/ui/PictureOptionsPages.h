// The two pages of the "Pictures" options sheet. The sheet fills the fields before it opens and
// reads them after OK; UpdateData moves them between the fields and the controls.
#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QCheckBox;

class CConfigurePicturesViewPage : public QWidget {
    Q_OBJECT
public:
    explicit CConfigurePicturesViewPage(QWidget* parent = nullptr);
    // save: controls to fields; otherwise fields to controls.
    void UpdateData(bool save);

    int DisplayMethod = 0;  // 0 the picture window, 1 an external viewer
    std::string ViewerProgram;
    std::string ViewerCommand;
    int ThumbnailHeight = 150;

private:
    QComboBox* m_Method;
    QLineEdit* m_Program;
    QLineEdit* m_Command;
    QSpinBox* m_Thumbnail;
};

class CConfigurePicturesSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit CConfigurePicturesSearchPage(QWidget* parent = nullptr);
    void UpdateData(bool save);

    std::string PictureFolders;
    std::string Extensions;
    int DownloadMissing = 0;
    std::string DownloadFolder;
    int QualityJPEG = 256;

private:
    QLineEdit* m_Folders;
    QLineEdit* m_Extensions;
    QCheckBox* m_Download;
    QLineEdit* m_DownloadFolder;
    QSpinBox* m_Quality;
};
