// The about box of the log tools: the program's icon, a line with its name and version, a second
// line of text and an OK button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CToolAboutDlg : public QDialog {
    Q_OBJECT
public:
    CToolAboutDlg(const QString& title, const QString& versionLine, const QString& secondLine,
                  QWidget* parent = nullptr);

    QLabel* VersionLabel() const { return m_Version; }
    QLabel* TextLabel() const { return m_Text; }
    QPushButton* OkButton() const { return m_Ok; }

private:
    QLabel* m_Version = nullptr;
    QLabel* m_Text = nullptr;
    QPushButton* m_Ok = nullptr;
};
