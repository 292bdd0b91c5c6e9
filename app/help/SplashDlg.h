// The splash screen: the program's picture and version, shown over the main window while the
// program starts. The main frame closes it when its 3-second timer fires; it deletes itself when
// closed.
#pragma once

#include <QDialog>

class CPictureControl;
class QLabel;

// Dialog 117: picture 146, version text 219.
class CSplashDlg : public QDialog {
    Q_OBJECT
public:
    // Creates the window at once (shown by the caller).
    explicit CSplashDlg(QWidget* parent);

    QLabel* VersionLabel() const { return m_Version; }
    CPictureControl* PictureControl() const { return m_Picture; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CPictureControl* m_Picture = nullptr;
    QLabel* m_Version = nullptr;
};
