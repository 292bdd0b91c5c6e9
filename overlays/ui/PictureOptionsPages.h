// The two pages of the "Pictures" options sheet: how pictures are shown (page 3086) and where they
// are found and downloaded to (page 3087). The sheet fills the fields, UpdateData(false) shows
// them; after OK UpdateData(true) takes them back, false (with a message) when a value cannot be
// taken. Each page remembers for the rest of the run that it was shown last.
#pragma once

#include <QWidget>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The index of the page shown last (0 View, 1 Search); kept for the whole run.
extern int PicturesSheetPage;

class CConfigurePicturesViewPage : public QWidget {
    Q_OBJECT
public:
    explicit CConfigurePicturesViewPage(QWidget* parent = nullptr);
    // save: controls to fields; otherwise fields to controls.
    bool UpdateData(bool save);

    int DisplayMethod = 0;  // 0 the picture window, 1 an external viewer
    std::string ViewerProgram;
    std::string ViewerCommand;
    int ThumbnailHeight = 150;  // points, 0..10000

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Browse();

    QRadioButton* m_BuiltIn;
    QRadioButton* m_External;
    QLineEdit* m_Program;
    QLineEdit* m_Command;
    QLineEdit* m_Thumbnail;
};

class CConfigurePicturesSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit CConfigurePicturesSearchPage(QWidget* parent = nullptr);
    // Refuses an unselected JPEG quality ("Please select a JPEG quality factor.").
    bool UpdateData(bool save);

    std::string PictureFolders;  // separated by ';'
    std::string Extensions;
    int DownloadMissing = 0;
    std::string DownloadFolder;
    int QualityJPEG = 256;  // the picture library's JPEG flag: 128, 256, 512, 1024 or 2048

    QComboBox* QualityCombo() const { return m_Quality; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddFolder();
    void BrowseDownloadFolder();

    QLineEdit* m_Folders;
    QLineEdit* m_Extensions;
    QCheckBox* m_Download;
    QLineEdit* m_DownloadFolder;
    QComboBox* m_Quality;
};
