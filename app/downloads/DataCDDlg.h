// The two dialogs of the start-up data check. The installed data folder stands for the program's
// data CD; a second folder may be named for it. One dialog asks for that folder when the profile
// names none and the data folder lacks the catalogues; the other says the folder cannot be found
// and lets the user try another, go on without it, or quit.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

// Dialog 254: the data CD's location. OK (1) or Cancel (2).
class CCDPathDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxPathLength = 64;

    explicit CCDPathDlg(QWidget* parent = nullptr);

    std::string Path() const;
    void SetPath(const std::string& path);
    QLineEdit* PathEdit() const { return m_Path; }

private:
    QLineEdit* m_Path = nullptr;
};

// Dialog 255: the data CD was not found. Ends with the pressed button's id.
class CCDNotFoundDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRetry = 456;
    static constexpr int kContinue = 457;
    static constexpr int kExit = 458;
    static constexpr int kMaxPathLength = 64;

    explicit CCDNotFoundDlg(QWidget* parent = nullptr);

    void SetMessage(const std::string& message);
    std::string Path() const;
    void SetPath(const std::string& path);
    bool DontPrompt() const;
    void SetDontPrompt(bool on);
    QLineEdit* PathEdit() const { return m_Path; }
    QCheckBox* DontPromptBox() const { return m_DontPrompt; }

private:
    QLabel* m_Message = nullptr;
    QLineEdit* m_Path = nullptr;
    QCheckBox* m_DontPrompt = nullptr;
};

// How the start-up check asks. askPath: true with the typed location on OK. notFound: the button
// id (456 retry, 457 continue, 458 exit; anything else shows the dialog again), with the edited
// location and the check box.
struct DataCDPrompts {
    std::function<bool(std::string& path)> askPath;
    std::function<int(const std::string& message, std::string& path, bool& dontPrompt)> notFound;
};

// The prompts that run the two dialogs.
DataCDPrompts DialogDataCDPrompts();
