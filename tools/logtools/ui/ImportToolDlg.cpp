#include "ImportToolDlg.h"

#include "MdbOldDatabase.h"
#include "ToolIcon.h"
#include "ToolPathGroup.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::string HomeFolderFile(const char* name) {
    return QDir::home().filePath(QString::fromUtf8(name)).toStdString();
}

CImportToolDlg::CImportToolDlg(const QString& title, const QString& intro, const std::string& oldPath,
                               const std::string& newPath, QWidget* parent)
    : QDialog(parent), m_Opener(&CMdbOldDatabase::Open) {
    setWindowTitle(title);
    setWindowIcon(ToolIcon());
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(intro, this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_Old = new CToolPathGroup(tr("Old database (versions 6, 7 and 8)"), this);
    m_Old->SetPath(oldPath);
    layout->addWidget(m_Old);
    m_New = new CToolPathGroup(tr("New database (version 10)"), this);
    m_New->SetPath(newPath);
    // The two groups' Browse buttons each keep a letter of their own.
    m_New->BrowseButton()->setText(tr("B&rowse..."));
    layout->addWidget(m_New);

    auto* buttons = new QHBoxLayout;
    m_Import = new QPushButton(tr("&Import Data"), this);
    m_Import->setObjectName("import");
    m_Import->setAutoDefault(false);
    m_About = new QPushButton(tr("&About..."), this);
    m_About->setObjectName("about");
    m_About->setAutoDefault(false);
    m_Close = new QPushButton(tr("Close"), this);
    m_Close->setObjectName("close");
    m_Close->setDefault(true);
    buttons->addWidget(m_Import);
    buttons->addStretch(1);
    buttons->addWidget(m_About);
    buttons->addWidget(m_Close);
    layout->addLayout(buttons);

    connect(m_Old->BrowseButton(), &QPushButton::clicked, this,
            [this] { Browse(m_Old, "MDB Databases (*.mdb);;All files (*)", "mdb"); });
    connect(m_New->BrowseButton(), &QPushButton::clicked, this,
            [this] { Browse(m_New, "CDB Databases (*.cdb);;All files (*)", "cdb"); });
    connect(m_Import, &QPushButton::clicked, this, &CImportToolDlg::OnImport);
    connect(m_About, &QPushButton::clicked, this, &CImportToolDlg::OnAbout);
    connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void CImportToolDlg::Browse(CToolPathGroup* group, const char* filters, const char* extension) {
    ToolFileRequest request;
    request.initialPath = group->Path();
    request.nameFilters = filters;
    request.defaultExtension = extension;
    request.owner = this;
    std::string path;
    if (m_Chooser(request, path)) group->SetPath(path);
}

void CImportToolDlg::OnImport() {
    // Every press opens the old database again: the paths may have changed.
    RunImport(m_Old->Path(), m_New->Path(), m_Opener);
}

void CImportToolDlg::OnAbout() {
    ShowAbout();
}
