// The about box: the program's picture, its version, and links to its web site and to its
// support address.
#pragma once

#include <QDialog>

class CPictureControl;
class CStaticLink;
class QLabel;

// Dialog 118: picture 146, version text 219, link 486 (the web site, its own text), link 487
// (the support address, "mailto:" and the address).
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kWebAddress = "https://www.corvex.example/";
    static constexpr const char* kSupportAddress = "support@corvex.example";

    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* VersionLabel() const { return m_Version; }
    CStaticLink* WebLink() const { return m_Web; }
    CStaticLink* MailLink() const { return m_Mail; }
    CPictureControl* PictureControl() const { return m_Picture; }

private:
    CPictureControl* m_Picture = nullptr;
    QLabel* m_Version = nullptr;
    CStaticLink* m_Web = nullptr;
    CStaticLink* m_Mail = nullptr;
};
