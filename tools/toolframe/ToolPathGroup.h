// A group box holding a path field and its Browse button, as the log tools show them.
#pragma once

#include <QGroupBox>

class QLineEdit;
class QPushButton;

class CToolPathGroup : public QGroupBox {
    Q_OBJECT
public:
    CToolPathGroup(const QString& title, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_Edit; }
    QPushButton* BrowseButton() const { return m_Browse; }
    std::string Path() const;
    void SetPath(const std::string& path);

private:
    QLineEdit* m_Edit = nullptr;
    QPushButton* m_Browse = nullptr;
};
