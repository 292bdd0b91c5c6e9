#include "TallyoutDlg.h"

#include "LogCsvExport.h"
#include "ToolAboutDlg.h"
#include "ToolIcon.h"
#include "ToolPathGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The user's own abbreviations of the month names.
CsvMonthNames LocaleMonthNames() {
    CsvMonthNames names;
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        names[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    return names;
}

}  // namespace

CTallyoutDlg::CTallyoutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TallyoutDlg");
    setWindowTitle(tr("Export the Observing Log to a CSV File"));
    setWindowIcon(ToolIcon());
    auto* layout = new QVBoxLayout(this);
    m_Database = new CToolPathGroup(tr("Observing log database"), this);
    m_Database->SetPath(CObservingLog::DefaultPath());
    layout->addWidget(m_Database);

    auto* buttons = new QHBoxLayout;
    m_Export = new QPushButton(tr("&Export to a CSV File..."), this);
    m_Export->setObjectName("export");
    m_About = new QPushButton(tr("&About..."), this);
    m_About->setObjectName("about");
    m_About->setAutoDefault(false);
    m_Close = new QPushButton(tr("Close"), this);
    m_Close->setObjectName("close");
    m_Close->setAutoDefault(false);
    buttons->addWidget(m_Export);
    buttons->addStretch(1);
    buttons->addWidget(m_About);
    buttons->addWidget(m_Close);
    layout->addLayout(buttons);

    connect(m_Database->BrowseButton(), &QPushButton::clicked, this, &CTallyoutDlg::OnBrowse);
    connect(m_Export, &QPushButton::clicked, this, &CTallyoutDlg::OnExport);
    connect(m_About, &QPushButton::clicked, this, &CTallyoutDlg::OnAbout);
    connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void CTallyoutDlg::OnBrowse() {
    ToolFileRequest request;
    request.initialPath = m_Database->Path();
    request.nameFilters = "CDB Databases (*.cdb);;All files (*)";
    request.defaultExtension = "cdb";
    request.owner = this;
    std::string path;
    if (m_Chooser(request, path)) m_Database->SetPath(path);
}

void CTallyoutDlg::OnExport() {
    const std::string logPath = m_Database->Path();
    ToolFileRequest request;
    request.save = true;
    request.nameFilters = "CSV Files (*.csv);;All files (*)";
    request.defaultExtension = "csv";
    request.owner = this;
    std::string outputPath;
    // Cancel ends the export: nothing is loaded or written.
    if (!m_Chooser(request, outputPath)) return;
    ExportLogToCsv(m_Log, logPath, outputPath, LocaleMonthNames());
}

void CTallyoutDlg::OnAbout() {
    CToolAboutDlg about(tr("About Tallyout"), tr("Tallyout Version 10.0"),
                        tr("Copyright \u00a9 Corvex Software"), this);
    about.exec();
}
