// The download addresses dialog: the five addresses the program downloads from (comet, asteroid
// and satellite elements, object pictures, background pictures). The three element addresses must
// be addresses a download accepts; the two picture addresses are templates with placeholders and
// are taken as they are.
#pragma once

#include <QDialog>

#include <string>

struct ProgramSettings;
class QLineEdit;

// Dialog 369: edits 937 to 941.
class CConfigureDownloadedDataDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConfigureDownloadedDataDlg(QWidget* parent = nullptr);

    // The application's download-addresses command: the dialog with the application's five
    // addresses; on OK they replace the application's and are written to the profile section
    // "Download". True on OK.
    static bool EditAddresses(ProgramSettings& app, QWidget* parent);

    // Data exchange: set before the dialog runs, read after OK.
    std::string URLComet, URLAsteroid, URLSatellite, URLImage, URLBGImage;

    int exec() override;
    void accept() override;

    QLineEdit* Edit(int id) const;

private:
    // False, with the message shown and the edit focused, when the address cannot be used.
    bool CheckAddress(QLineEdit* edit, const char* invalidMessage);

    QLineEdit* m_Comet = nullptr;
    QLineEdit* m_Asteroid = nullptr;
    QLineEdit* m_Satellite = nullptr;
    QLineEdit* m_Image = nullptr;
    QLineEdit* m_BGImage = nullptr;
};
