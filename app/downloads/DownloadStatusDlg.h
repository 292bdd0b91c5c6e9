// The small modeless window that shows how a download is getting on: one centred line of text.
// The download runs on the UI thread, so every new text is painted at once.
#pragma once

#include <QDialog>

#include <string>

class QLabel;

// Dialog 371: the status text is control 939.
class CDownloadStatusDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDownloadStatusDlg(QWidget* parent = nullptr);

    // Shows the window centred on its parent (or the screen) and paints it.
    void Create();
    // Puts a new text in the window and paints it before returning.
    void SetStatusText(const std::string& text);
    QString StatusText() const;

private:
    QLabel* m_Text = nullptr;
};
