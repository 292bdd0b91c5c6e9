/*
 * Shows a list of satellites by name and lets the user replace it from an element file or look at
 * one entry's elements. The rows, m_Satellites and m_Path describe one loaded file, and each row
 * carries an index into m_Satellites instead of a copy of the record. OnOpen picks a file and
 * passes it to ReadTleFile, which swaps in the new records and rebuilds the rows. ShowElements
 * goes the other way, from the selected row through its index to the record.
 */
#include "SatelliteListDlg.h"

#include "Codec.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SatelliteElementsDlg.h"
#include "SatelliteUiSupport.h"
#include "SaveFileDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

CSatelliteListDlg::CSatelliteListDlg(std::string path, std::vector<SatelliteElements> satellites,
                                     const LogFont& headingFont, const LogFont& bodyFont, QWidget* parent)
    : QDialog(parent),
      m_Path(std::move(path)),
      m_Satellites(std::move(satellites)),
      m_HeadingFont(headingFont),
      m_BodyFont(bodyFont) {
    setObjectName("SatelliteListDlg");
    auto* layout = new QVBoxLayout(this);
    m_List = new QTreeWidget(this);
    m_List->setObjectName("satellites");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setHeaderLabels({tr("Name")});
    m_List->setMinimumSize(320, 360);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { ShowElements(); });
    layout->addWidget(m_List);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A button with ActionRole emits neither accepted nor rejected, so the dialog stays open after
    // a click and the button needs its own connection.
    QPushButton* open = buttons->addButton(tr("O&pen..."), QDialogButtonBox::ActionRole);
    open->setObjectName("open");
    connect(open, &QPushButton::clicked, this, &CSatelliteListDlg::OnOpen);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Here the names come from the records themselves; after a file is read they come from the
    // list that the reader fills.
    std::vector<std::string> names;
    for (const SatelliteElements& s : m_Satellites)
        names.push_back(s.name);
    FillList(names);
    UpdateTitle();
}

void CSatelliteListDlg::FillList(const std::vector<std::string>& names) {
    m_List->clear();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* item = new QTreeWidgetItem(m_List, QStringList{FromCp1252(names[i])});
        // The stored index leads ShowElements back to the record, so the names must be in the same
        // order as m_Satellites: the third row holds 2 and opens m_Satellites[2].
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
}

void CSatelliteListDlg::UpdateTitle() {
    if (m_Path.empty()) {
        setWindowTitle(tr("Satellite List"));
        return;
    }
    setWindowTitle(tr("Satellite List - ") + QFileInfo(QString::fromStdString(m_Path)).fileName());
}

void CSatelliteListDlg::OnOpen() {
    const std::string folder = GetProfileString("Paths", "SatelliteTLE");
    // Element sets come as .tle files (in either case) more often than as .txt files: they are
    // the files shown first.
    QFileDialog dialog(this, tr("Open"), FileDialogStart(folder),
                       tr("TLE Files (*.tle *.TLE);;Text Files (*.txt);;All Files (*)"));
    dialog.setObjectName(QStringLiteral("ElementFileDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("tle"));
    // Cancel returns here, before the path, the title or the remembered folder is touched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().first();
    m_Path = file.toStdString();
    // Only the folder is remembered: after /data/visual.tle the next dialog starts in /data.
    WriteProfileString("Paths", "SatelliteTLE", QFileInfo(file).absolutePath().toStdString());
    UpdateTitle();
    ReadTleFile(m_Path);
}

bool CSatelliteListDlg::ReadTleFile(const std::string& path) {
    std::vector<SatelliteElements> satellites;
    std::vector<std::string> names;
    // The leading :: is needed because the member of the same name hides the free function. The
    // results go into local vectors first, so a false return leaves m_Satellites and the rows
    // unchanged.
    if (!::ReadTleFile(path, satellites, &names)) return false;
    m_Path = path;
    m_Satellites = std::move(satellites);
    FillList(names);
    UpdateTitle();
    return true;
}

void CSatelliteListDlg::ShowElements() {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    if (selected.isEmpty()) {
        ShowMessage(kSelectSatellite, MsgIcon::Error);
        return;
    }
    const int index = selected.front()->data(0, Qt::UserRole).toInt();
    // The range check keeps an index without a matching record from reading past the end of
    // m_Satellites.
    if (index < 0 || static_cast<size_t>(index) >= m_Satellites.size()) return;
    CSatelliteElementsDlg dialog(m_Satellites[static_cast<size_t>(index)], m_HeadingFont, m_BodyFont, this);
    dialog.exec();
}
