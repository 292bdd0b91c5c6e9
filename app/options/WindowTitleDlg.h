// The window-title dialog: the title of a chart or world-map window, edited. The caller puts the
// document's title in and gives the edited text to the document after OK.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

// Dialog 165: edit 183, at most 79 characters.
class CWindowTitleDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxTitleLength = 79;

    explicit CWindowTitleDlg(QWidget* parent = nullptr);

    // The title as the document keeps it (Windows-1252); characters that cannot be held become '?'.
    void SetTitle(const std::string& title);
    std::string Title() const;
    QLineEdit* Edit() const { return m_Edit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_Edit = nullptr;
};
