#include "DataCatalogEntryDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SaveFileDialog.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLowest = 0, kHighest = 10;
constexpr const char* kNoPath = "Please enter the pathname of the Corvex Data Catalog (CVD) file.";
constexpr const char* kPathTooLong =
    "Please choose a file whose pathname is at most 259 bytes long:\nthe catalog list cannot keep a longer "
    "one.";

}  // namespace

CDataCatalogEntryDlg::CDataCatalogEntryDlg(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName("DataCatalogEntryDlg");
    setWindowTitle(caption);
    m_Path = MakeEdit(184, this, 360);
    QPushButton* browse = MakeButton(461, tr("&Browse..."), this);
    m_Min = MakeEdit(463, this);
    m_Max = MakeEdit(464, this);
    m_MinSpin = MakeSpin(367, m_Min, kLowest, kHighest, this);
    m_MaxSpin = MakeSpin(368, m_Max, kLowest, kHighest, this);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_Path);
    pathRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(tr("Catalog file"), pathRow);
    form->addRow(tr("Minimum activation level"), EditWithSpin(m_Min, m_MinSpin, this));
    form->addRow(tr("Maximum activation level"), EditWithSpin(m_Max, m_MaxSpin, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDataCatalogEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDataCatalogEntryDlg::reject);
    connect(browse, &QPushButton::clicked, this, &CDataCatalogEntryDlg::OnBrowse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    ChooseFile = [this](const QString& folder, QString& path) {
        QFileDialog dialog(this, tr("Open Data Catalog"), FileDialogStart(folder),
                           QStringLiteral("Corvex Data Catalog files(*.cvd);;All files (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("cvd"));
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        path = dialog.selectedFiles().first();
        return true;
    };
}

int CDataCatalogEntryDlg::exec() {
    m_Path->setText(QFile::decodeName(QByteArray::fromStdString(Path)));
    ShowInt(m_Min, m_MinSpin, MinLevel);
    ShowInt(m_Max, m_MaxSpin, MaxLevel);
    return QDialog::exec();
}

void CDataCatalogEntryDlg::OnBrowse() {
    // The catalogue in the field, else the folder last used.
    QString folder = m_Path->text();
    if (folder.isEmpty())
        folder = QFile::decodeName(QByteArray::fromStdString(GetProfileString("Paths", "DataCatalog", "")));
    QString chosen;
    if (!ChooseFile || !ChooseFile(folder, chosen)) return;
    m_Path->setText(chosen);
    WriteProfileString("Paths", "DataCatalog",
                       QFile::encodeName(QFileInfo(chosen).absolutePath()).toStdString());
}

void CDataCatalogEntryDlg::accept() {
    const std::string path = QFile::encodeName(m_Path->text()).toStdString();
    if (path.empty()) return RefuseField(m_Path, kNoPath);
    if (path.size() > kCatalogPathLimit) return RefuseField(m_Path, kPathTooLong);
    int low = 0, high = 0;
    if (!ParseEditInt(m_Min, low)) return RefuseField(m_Min, "Please enter an integer.");
    if (!ParseEditInt(m_Max, high)) return RefuseField(m_Max, "Please enter an integer.");
    if (low < kLowest || low > kHighest)
        return RefuseField(m_Min, "The minimum activation level must be\nbetween 0 and 10.");
    if (high < kLowest || high > kHighest)
        return RefuseField(m_Max, "The maximum activation level must be\nbetween 0 and 10.");
    if (high < low)
        return RefuseField(m_Min, "The minimum activation level cannot be\nhigher than the maximum level!");
    Path = path;
    MinLevel = low;
    MaxLevel = high;
    QDialog::accept();
}
