/*
 * Lets the user set the default observation time and the two database files on a tabbed sheet. The
 * pages hold the entries in their own widgets; CDatabaseSheet::Settings gathers them into one
 * DatabaseSettings, and RunDatabaseSheet applies that only after OK. The two file pages share one
 * base class and one remembered folder. A separate save dialog at the end asks for a new database
 * file and does not touch these settings.
 */
#include "DatabaseSheet.h"

#include "DialogControls.h"
#include "Profile.h"
#include "SaveFileDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
int g_LastPage = 0;  // for the whole run
}

// timeOption 1 selects LMT and any other value UT, so one button is checked from the start and the
// group keeps it that way. TimeOption therefore needs to look at only one of them.
CPropdbGeneralDlg::CPropdbGeneralDlg(int timeOption, QWidget* parent) : QWidget(parent) {
    auto* text =
        new QLabel(tr("The observation form starts new observations at this time of the chart:"), this);
    text->setWordWrap(true);
    m_UT = MakeRadio(IDC_UT, tr("UT"), this);
    m_LMT = MakeRadio(IDC_LMT, tr("LMT"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(m_UT);
    group->addButton(m_LMT);
    (timeOption == 1 ? m_LMT : m_UT)->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_UT);
    layout->addWidget(m_LMT);
    layout->addStretch();
}

int CPropdbGeneralDlg::TimeOption() const {
    return m_LMT->isChecked() ? 1 : 0;
}

CDatabaseFilePage::CDatabaseFilePage(const QString& label, const std::string& path, QWidget* parent)
    : QWidget(parent) {
    m_Path = MakeEdit(IDC_PATH, this, 320);
    // QLineEdit cuts longer text to this length, and that goes for the path set on the next line
    // as well as for typing.
    m_Path->setMaxLength(kMaxPathLength);
    m_Path->setText(QString::fromStdString(path));
    auto* browse = MakeButton(IDC_BROWSE, QStringLiteral("..."), this);
    connect(browse, &QPushButton::clicked, this, &CDatabaseFilePage::OnBrowse);
    auto* row = new QHBoxLayout;
    row->addWidget(m_Path, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(label, this));
    layout->addLayout(row);
    layout->addStretch();
}

std::string CDatabaseFilePage::Path() const {
    return m_Path->text().toStdString();
}

void CDatabaseFilePage::OnBrowse() {
    // The file in the field, else the folder last used, else the user's documents folder.
    const QString current = m_Path->text();
    const QString folder = QString::fromStdString(GetProfileString("Paths", "Database", ""));
    QFileDialog files(this, tr("Database"), FileDialogStart(current, folder));
    files.setObjectName(QStringLiteral("DatabaseFileDlg"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    // Browsing can only pick a file that exists. A path typed into the field is not checked on
    // this page.
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setNameFilters({tr("Databases (*.cdb)"), tr("All files (*)")});
    files.setDefaultSuffix(QStringLiteral("cdb"));
    // On cancel both the field and the remembered folder keep their values.
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    const QString chosen = files.selectedFiles().first();
    m_Path->setText(chosen);
    // Remembers the folder alone: choosing /data/logs/night.cdb stores "/data/logs/", the closing
    // slash marking it as a folder. Both file pages use this entry, so a choice on one sets where
    // the other starts when its field gives no place.
    WriteProfileString("Paths", "Database", QFileInfo(chosen).absolutePath().toStdString() + "/");
}

CPropDatabaseDlg::CPropDatabaseDlg(const std::string& path, QWidget* parent)
    : CDatabaseFilePage(tr("Observing log database file:"), path, parent) {}

CPropdbNotesDlg::CPropdbNotesDlg(const std::string& path, QWidget* parent)
    : CDatabaseFilePage(tr("Notes database file:"), path, parent) {}

CDatabaseSheet::CDatabaseSheet(const DatabaseSettings& settings, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Configure Databases"));
    m_Pages = new QTabWidget(this);
    m_Pages->setObjectName(QStringLiteral("pages"));
    m_General = new CPropdbGeneralDlg(settings.timeOption, m_Pages);
    m_Log = new CPropDatabaseDlg(settings.logPath, m_Pages);
    m_Notes = new CPropdbNotesDlg(settings.notesPath, m_Pages);
    m_Pages->addTab(m_General, tr("General"));
    m_Pages->addTab(m_Log, tr("Observing Log"));
    m_Pages->addTab(m_Notes, tr("Notes"));
    m_Pages->setCurrentIndex(g_LastPage);
    // Connected only after the tabs are added and the page is restored. The first tab added to an
    // empty tab widget becomes current and signals page 0, which would overwrite g_LastPage before
    // it was read.
    connect(m_Pages, &QTabWidget::currentChanged, this, [](int page) { g_LastPage = page; });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Pages);
    layout->addWidget(buttons);
}

// Reads the widgets as they are now, whether or not the sheet was confirmed; the caller has to
// check the result of exec first.
DatabaseSettings CDatabaseSheet::Settings() const {
    DatabaseSettings settings;
    settings.timeOption = m_General->TimeOption();
    settings.logPath = m_Log->Path();
    settings.notesPath = m_Notes->Path();
    return settings;
}

int CDatabaseSheet::LastPage() {
    return g_LastPage;
}

bool RunDatabaseSheet(QWidget* parent, CObservingLog& log, CObjectNotes& notes) {
    CDatabaseSheet sheet(CurrentDatabaseSettings(log, notes), parent);
    if (sheet.exec() != QDialog::Accepted) return false;
    // The sheet is a local object that outlives exec, so its fields can still be read here. On
    // cancel the function has already returned, with the log and the notes untouched.
    ApplyDatabaseSettings(log, notes, sheet.Settings());
    return true;
}

// Starts from the current file alone; the folder remembered by the file pages is neither used nor
// changed.
std::string ChooseDatabaseFile(QWidget* parent, const std::string& title, const std::string& current) {
    CSaveFileDialog dialog(parent, QObject::tr("Save %1 As").arg(QString::fromStdString(title)),
                           FileDialogStart(current), QObject::tr("Databases (*.cdb);;All Files (*)"),
                           QStringLiteral("cdb"));
    dialog.setObjectName(QStringLiteral("DatabaseSaveAsDlg"));
    return dialog.Choose().toStdString();
}
