#include "PictureOptionsPages.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "DirectoryPicker.h"
#include "MessageBox.h"
#include "SaveFileDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

int PicturesSheetPage = 0;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The JPEG quality choices with the picture library's flags.
const struct {
    const char* name;
    int flag;
} kQualities[] = {{"Excellent", 128}, {"Good", 256}, {"Normal", 512}, {"Average", 1024}, {"Bad", 2048}};

// The folder picker's title when a picture folder is added to the search list.
constexpr const char* kAddFolderTitle =
    "Choose a folder that holds picture files; it will be added to the folders searched for pictures";

QWidget* WithButton(QLineEdit* edit, QPushButton* button, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return box;
}

}  // namespace

// ---- View ----

CConfigurePicturesViewPage::CConfigurePicturesViewPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* method = new QGroupBox(tr("Show pictures in"), this);
    auto* methodLayout = new QVBoxLayout(method);
    m_BuiltIn = MakeRadio(958, tr("The &built-in picture viewer"), method);
    m_External = MakeRadio(959, tr("An &external viewer program"), method);
    auto* group = new QButtonGroup(this);
    group->addButton(m_BuiltIn, 0);
    group->addButton(m_External, 1);
    methodLayout->addWidget(m_BuiltIn);
    methodLayout->addWidget(m_External);
    layout->addWidget(method);
    auto* form = new QFormLayout;
    m_Program = MakeEdit(960, this, 300);
    QPushButton* browse = MakeButton(348, tr("B&rowse..."), this);
    form->addRow(tr("Viewer &program:"), WithButton(m_Program, browse, this));
    m_Command = MakeEdit(961, this, 300);
    form->addRow(tr("Viewer command &line (%f% is the picture):"), m_Command);
    m_Thumbnail = MakeEdit(957, this, 60);
    form->addRow(tr("&Thumbnail height (points, 0 none):"), m_Thumbnail);
    layout->addLayout(form);
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, &CConfigurePicturesViewPage::Browse);
}

void CConfigurePicturesViewPage::showEvent(QShowEvent* event) {
    PicturesSheetPage = 0;
    QWidget::showEvent(event);
}

void CConfigurePicturesViewPage::Browse() {
    // Programs on this system carry no extension: every file is offered.
    // A program named without its folder is the one the system finds on its search path.
    const QString program = m_Program->text();
    const QString found = program.isEmpty() ? QString() : QStandardPaths::findExecutable(program);
    QFileDialog dialog(this, tr("Viewer Program"), FileDialogStart(found.isEmpty() ? program : found),
                       tr("All Files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_Program->setText(dialog.selectedFiles().first());
}

bool CConfigurePicturesViewPage::UpdateData(bool save) {
    if (save) {
        int thumbnail = 0;
        if (!TakeInt(m_Thumbnail, 0, 10000, thumbnail)) return false;
        DisplayMethod = m_External->isChecked() ? 1 : 0;
        ViewerProgram = m_Program->text().toStdString();
        ViewerCommand = m_Command->text().toStdString();
        ThumbnailHeight = thumbnail;
    } else {
        (DisplayMethod == 1 ? m_External : m_BuiltIn)->setChecked(true);
        m_Program->setText(Q(ViewerProgram));
        m_Command->setText(Q(ViewerCommand));
        m_Thumbnail->setText(QString::number(ThumbnailHeight));
    }
    return true;
}

// ---- Search ----

CConfigurePicturesSearchPage::CConfigurePicturesSearchPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_Folders = MakeEdit(961, this, 300);
    QPushButton* add = MakeButton(461, tr("&Add..."), this);
    form->addRow(tr("Picture &folders:"), WithButton(m_Folders, add, this));
    m_Extensions = MakeEdit(368, this, 200);
    form->addRow(tr("File &extensions:"), m_Extensions);
    layout->addLayout(form);
    m_Download = MakeCheck(938, tr("&Download missing pictures from the internet"), this);
    layout->addWidget(m_Download);
    auto* downloadForm = new QFormLayout;
    m_DownloadFolder = MakeEdit(189, this, 300);
    QPushButton* browse = MakeButton(370, tr("B&rowse..."), this);
    downloadForm->addRow(tr("Folder for downloaded &pictures:"), WithButton(m_DownloadFolder, browse, this));
    m_Quality = new QComboBox(this);
    m_Quality->setObjectName("combo936");
    for (const auto& q : kQualities)
        m_Quality->addItem(tr(q.name), q.flag);
    downloadForm->addRow(tr("JPEG &quality:"), m_Quality);
    layout->addLayout(downloadForm);
    layout->addStretch();
    connect(add, &QPushButton::clicked, this, &CConfigurePicturesSearchPage::AddFolder);
    connect(browse, &QPushButton::clicked, this, &CConfigurePicturesSearchPage::BrowseDownloadFolder);
}

void CConfigurePicturesSearchPage::showEvent(QShowEvent* event) {
    PicturesSheetPage = 1;
    QWidget::showEvent(event);
}

void CConfigurePicturesSearchPage::AddFolder() {
    QString chosen;
    if (!DirectoryPicker(this, tr(kAddFolderTitle), chosen, FileDialogStart(QString()))) return;
    const QString list = m_Folders->text();
    m_Folders->setText(list.isEmpty() ? chosen : list + ";" + chosen);
}

void CConfigurePicturesSearchPage::BrowseDownloadFolder() {
    QString chosen;
    if (DirectoryPicker(this, tr("Directory for Downloaded Pictures"), chosen,
                        FileDialogStart(m_DownloadFolder->text())))
        m_DownloadFolder->setText(chosen);
}

bool CConfigurePicturesSearchPage::UpdateData(bool save) {
    if (save) {
        if (m_Quality->currentIndex() < 0) {
            ShowMessage("Please select a JPEG quality factor.", MsgIcon::Error);
            m_Quality->setFocus();
            return false;
        }
        PictureFolders = m_Folders->text().toStdString();
        Extensions = m_Extensions->text().toStdString();
        DownloadMissing = m_Download->isChecked() ? 1 : 0;
        DownloadFolder = m_DownloadFolder->text().toStdString();
        QualityJPEG = m_Quality->currentData().toInt();
    } else {
        m_Folders->setText(Q(PictureFolders));
        m_Extensions->setText(Q(Extensions));
        m_Download->setChecked(DownloadMissing != 0);
        m_DownloadFolder->setText(Q(DownloadFolder));
        // No entry is selected when the setting is none of the five flags.
        m_Quality->setCurrentIndex(m_Quality->findData(QualityJPEG));
    }
    return true;
}
