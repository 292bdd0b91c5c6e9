// The chart's download dialog: fetches the comet, asteroid or satellite element file from the
// application's address, asks whether it becomes the default catalogue or goes to a file of the
// user's choice, puts it there and hands it to the chart, whose catalogue then reads it.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QRadioButton;

// What the chart does with a newly installed element file (each may be empty).
struct DownloadInstallers {
    std::function<void(const std::string& path)> comets;      // the comet catalogue takes the file
    std::function<void(const std::string& path)> asteroids;   // the asteroid catalogue takes it, type 0
    std::function<void(const std::string& path)> satellites;  // the satellite list loads it
    // Whether a downloaded comet or asteroid file holds a record its catalogue can read; a file
    // without one (a server's error page) replaces nothing. Empty: not checked.
    std::function<bool(const std::string& path)> cometsReadable;
    std::function<bool(const std::string& path)> asteroidsReadable;
};

// The save dialog the download dialog shows when the user does not want the default file.
struct SaveCatalogRequest {
    std::string title;
    std::string filter;  // "Description|patterns|...||"
    std::string defaultExtension;
    std::string folder;  // where the dialog starts
};

// Dialog 367: radio 160 whole asteroid catalogue, radio 161 only the first N (edit 935); buttons
// 933 comets, 934 asteroids, 936 satellites; 2 closes.
class CDownloadDataDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kComets = 933;
    static constexpr int kAsteroids = 934;
    static constexpr int kSatellites = 936;

    // The addresses are the application's (when there is one).
    explicit CDownloadDataDlg(DownloadInstallers installers, QWidget* parent = nullptr);

    // One of the three download buttons.
    void OnDownload(int button);
    // Closing stores the asteroid choice, whatever was downloaded.
    void reject() override;

    // ---- Data ----
    std::string URLComet, URLAsteroid, URLSatellite;
    int AsteroidSel = 1;  // 0 the whole catalogue, 1 only the first AsteroidCount
    int AsteroidCount = 1000;
    bool CometsInstalled = false, AsteroidsInstalled = false, SatellitesInstalled = false;

    // The save dialog; true with the chosen path. Replaceable (tests answer it).
    std::function<bool(const SaveCatalogRequest& request, std::string& path)> AskSavePath;
    static bool RunSaveDialog(QWidget* parent, const SaveCatalogRequest& request, std::string& path);

private:
    void UpdateData();

    DownloadInstallers m_Installers;
    QRadioButton* m_Whole = nullptr;
    QRadioButton* m_FirstN = nullptr;
    QLineEdit* m_Count = nullptr;
};
