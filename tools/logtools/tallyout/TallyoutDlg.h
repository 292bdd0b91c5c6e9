// Tallyout's window: the observing-log database to export, a Browse button, Export (asks where to
// write the CSV file), About and Close.
#pragma once

#include "ObservingLog.h"
#include "ToolFileChooser.h"

#include <QDialog>

class CToolPathGroup;
class QPushButton;

class CTallyoutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTallyoutDlg(QWidget* parent = nullptr);

    // Replaces the file dialogs (tests).
    void SetFileChooser(ToolFileChooser chooser) { m_Chooser = std::move(chooser); }

    CToolPathGroup* DatabaseGroup() const { return m_Database; }
    QPushButton* ExportButton() const { return m_Export; }
    QPushButton* AboutButton() const { return m_About; }
    QPushButton* CloseButton() const { return m_Close; }
    const CObservingLog& Log() const { return m_Log; }

    void OnExport();
    void OnBrowse();
    void OnAbout();

private:
    CToolPathGroup* m_Database = nullptr;
    QPushButton* m_Export = nullptr;
    QPushButton* m_About = nullptr;
    QPushButton* m_Close = nullptr;
    CObservingLog m_Log;
    ToolFileChooser m_Chooser = ChooseFileWithQt;
};
