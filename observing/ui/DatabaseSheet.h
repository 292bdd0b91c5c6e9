// The database settings (command 33060): a sheet of three pages, the default time of new
// observations (UT or local mean time), the file of the observing log and the file of the notes.
// The sheet opens on the page last shown in this run. On OK the choices are stored and the two
// databases switched to the chosen files (DatabaseSettings.h); Cancel changes nothing.
#pragma once

#include "DatabaseSettings.h"

#include <QDialog>
#include <QWidget>

class CObjectNotes;
class CObservingLog;
class QLineEdit;
class QRadioButton;
class QTabWidget;

class CPropdbGeneralDlg : public QWidget {
    Q_OBJECT
public:
    enum Control { IDC_UT = 723, IDC_LMT = 161 };
    explicit CPropdbGeneralDlg(int timeOption, QWidget* parent = nullptr);
    int TimeOption() const;

private:
    QRadioButton* m_UT = nullptr;
    QRadioButton* m_LMT = nullptr;
};

// A database file: its path (edit 183) and "..." (635), which browses for an existing file.
class CDatabaseFilePage : public QWidget {
    Q_OBJECT
public:
    enum Control { IDC_PATH = 183, IDC_BROWSE = 635 };
    static constexpr int kMaxPathLength = 255;
    CDatabaseFilePage(const QString& label, const std::string& path, QWidget* parent = nullptr);
    std::string Path() const;
    QLineEdit* PathEdit() const { return m_Path; }
    void OnBrowse();

private:
    QLineEdit* m_Path = nullptr;
};

class CPropDatabaseDlg : public CDatabaseFilePage {
    Q_OBJECT
public:
    explicit CPropDatabaseDlg(const std::string& path, QWidget* parent = nullptr);
};

class CPropdbNotesDlg : public CDatabaseFilePage {
    Q_OBJECT
public:
    explicit CPropdbNotesDlg(const std::string& path, QWidget* parent = nullptr);
};

class CDatabaseSheet : public QDialog {
    Q_OBJECT
public:
    explicit CDatabaseSheet(const DatabaseSettings& settings, QWidget* parent = nullptr);
    DatabaseSettings Settings() const;
    QTabWidget* Pages() const { return m_Pages; }
    // The page shown first: the one last shown in this run (0 at the start).
    static int LastPage();

private:
    QTabWidget* m_Pages = nullptr;
    CPropdbGeneralDlg* m_General = nullptr;
    CPropDatabaseDlg* m_Log = nullptr;
    CPropdbNotesDlg* m_Notes = nullptr;
};

// Runs the sheet over the log and the notes; true when it was confirmed (and applied).
bool RunDatabaseSheet(QWidget* parent, CObservingLog& log, CObjectNotes& notes);

// Asks for another file to save a database to, when its own file could not be written (the end
// of the run): a save dialog over parent, titled "Save <title> As", starting beside current.
// The chosen file, or empty when cancelled.
std::string ChooseDatabaseFile(QWidget* parent, const std::string& title, const std::string& current);
