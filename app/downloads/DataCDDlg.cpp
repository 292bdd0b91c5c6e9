/*
 * Asks the user where the second data folder is, either because no location is known or because
 * the known one was not found. DialogDataCDPrompts wraps both dialogs in plain functions, so the
 * start-up check needs to know nothing of the widgets. Each call builds a new dialog, fills it
 * from the caller's variables, runs it and hands the edited values back, so nothing is remembered
 * here between two calls.
 */
#include "DataCDDlg.h"

#include "Codec.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCDPathDlg::CCDPathDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Second Data Folder"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        tr("The location of the second data folder, which holds the catalogues that are not in the "
           "program's own data folder, is missing from the program's settings. This usually means that "
           "something went wrong during installation.\n\n"
           "Please type the folder's location below and press OK, or press Cancel to quit.\n\n"
           "You may give a folder on this computer, on a mounted disc such as \"/media/cdrom\", or on "
           "a network share such as \"/mnt/server/corvex\"."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_Path = new QLineEdit(this);
    m_Path->setObjectName("edit183");
    m_Path->setMaxLength(kMaxPathLength);
    layout->addWidget(m_Path);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string CCDPathDlg::Path() const {
    return m_Path->text().toStdString();
}

void CCDPathDlg::SetPath(const std::string& path) {
    m_Path->setText(QString::fromStdString(path));
}

CCDNotFoundDlg::CCDNotFoundDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Second Data Folder Not Found"));
    auto* layout = new QVBoxLayout(this);
    m_Message = new QLabel(this);
    m_Message->setObjectName("static455");
    m_Message->setWordWrap(true);
    layout->addWidget(m_Message);
    auto* text = new QLabel(tr("If the catalogues are in another folder, type its location below and press "
                               "Retry; it will be used from now on.\n\n"
                               "If you continue without it, only the catalogues in the program's own data "
                               "folder will be available."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_Path = new QLineEdit(this);
    m_Path->setObjectName("edit183");
    m_Path->setMaxLength(kMaxPathLength);
    layout->addWidget(m_Path);
    m_DontPrompt = new QCheckBox(tr("&Do not show this message again"), this);
    m_DontPrompt->setObjectName("check459");
    layout->addWidget(m_DontPrompt);

    auto* row = new QHBoxLayout;
    // Makes a button that ends the dialog with its own id as the result of exec, in place of the
    // usual Accepted or Rejected.
    auto addButton = [&](const QString& text, int id) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString("button%1").arg(id));
        // The id is captured by value, because the click comes long after addButton has returned
        // and its parameter is gone.
        connect(b, &QPushButton::clicked, this, [this, id] { done(id); });
        row->addWidget(b);
        return b;
    };
    QPushButton* retry = addButton(tr("&Retry"), kRetry);
    addButton(tr("&Continue"), kContinue);
    addButton(tr("E&xit Program"), kExit);
    // Enter in the path edit thus means Retry, which suits a user who has just typed a new
    // location.
    retry->setDefault(true);
    layout->addLayout(row);
}

void CCDNotFoundDlg::SetMessage(const std::string& message) {
    m_Message->setText(QString::fromStdString(message));
}

std::string CCDNotFoundDlg::Path() const {
    return m_Path->text().toStdString();
}

void CCDNotFoundDlg::SetPath(const std::string& path) {
    m_Path->setText(QString::fromStdString(path));
}

bool CCDNotFoundDlg::DontPrompt() const {
    return m_DontPrompt->isChecked();
}

void CCDNotFoundDlg::SetDontPrompt(bool on) {
    m_DontPrompt->setChecked(on);
}

// The dialogs have no parent window, so the prompts can run before the program has one.
DataCDPrompts DialogDataCDPrompts() {
    DataCDPrompts prompts;
    // The caller's path is written only on OK; after Cancel it still holds what was passed in.
    prompts.askPath = [](std::string& path) {
        CCDPathDlg dlg;
        dlg.SetPath(path);
        if (dlg.exec() != QDialog::Accepted) return false;
        path = dlg.Path();
        return true;
    };
    // Unlike askPath, this writes the path and the check box back whichever way the dialog ends,
    // so the caller must look at the result before using them. Ticking the box and pressing
    // Continue gives 457 with dontPrompt true. Escape gives QDialog::Rejected, which is 0 and
    // matches none of the three ids.
    prompts.notFound = [](const std::string& message, std::string& path, bool& dontPrompt) {
        CCDNotFoundDlg dlg;
        dlg.SetMessage(message);
        dlg.SetPath(path);
        dlg.SetDontPrompt(dontPrompt);
        const int result = dlg.exec();
        path = dlg.Path();
        dontPrompt = dlg.DontPrompt();
        return result;
    };
    return prompts;
}
