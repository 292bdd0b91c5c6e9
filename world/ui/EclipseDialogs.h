// The eclipse windows the chart opens: the local-circumstance reports of a solar and a lunar
// eclipse (filled by the caller), the eclipse lists (they return a chosen eclipse and what to do
// with it) and the eclipse search. The lists and the search belong to the eclipse subsystem and
// find no eclipse yet.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

// A report window: lines of text filled by the caller, shown modally.
class CEclipseReportDlg : public QDialog {
    Q_OBJECT
public:
    CEclipseReportDlg(const QString& title, QWidget* parent);
    std::vector<std::string> Lines;
    int exec() override;

private:
    QPlainTextEdit* m_Text;
};

class CInfoLocalCircumstancesDlg : public CEclipseReportDlg {
    Q_OBJECT
public:
    explicit CInfoLocalCircumstancesDlg(QWidget* parent = nullptr)
        : CEclipseReportDlg(tr("Local Circumstances"), parent) {}
};

class CInfoLunarCircumstancesDlg : public CEclipseReportDlg {
    Q_OBJECT
public:
    explicit CInfoLunarCircumstancesDlg(QWidget* parent = nullptr)
        : CEclipseReportDlg(tr("Lunar Eclipse Circumstances"), parent) {}
};

// An eclipse list. On OK: the chosen eclipse's Julian date and the action (solar: 1 local
// circumstances, 2 world map, 3 set the chart; lunar: 1 circumstances, 2 set the chart).
class CEclipseListDlg : public QDialog {
    Q_OBJECT
public:
    CEclipseListDlg(const QString& title, QWidget* parent);
    double ChosenJD = 0;
    int Action = 0;
};

class CSolarEclipseListDlg : public CEclipseListDlg {
    Q_OBJECT
public:
    explicit CSolarEclipseListDlg(QWidget* parent = nullptr)
        : CEclipseListDlg(tr("Solar Eclipses"), parent) {}
};

class CLunarEclipseListDlg : public CEclipseListDlg {
    Q_OBJECT
public:
    explicit CLunarEclipseListDlg(QWidget* parent = nullptr)
        : CEclipseListDlg(tr("Lunar Eclipses"), parent) {}
};

// The eclipse search: options, run, results window.
class CEclipseSearch {
public:
    // False when the options dialog was cancelled.
    bool RunDialog(QWidget* parent) { return false; }
    bool Run() { return false; }
    // True with a chosen Julian date when the user asks to go to an eclipse.
    bool ShowResults(QWidget* parent, double& jd) { return false; }
    // Whether a results file of an earlier search exists.
    bool HasResults() const { return false; }
};
