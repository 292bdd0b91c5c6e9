/*
 * Shows report rows in a list and writes the same rows out as text. The rows are kept here as well
 * as handed to the list table, and the text is built from the kept copy. Copying and saving both
 * go through that one text, differing in their line ends.
 */
#include "SatelliteReportTable.h"

#include "FontConvert.h"
#include "Format.h"
#include "ListTable.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SatelliteUiSupport.h"
#include "SaveFileDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

CSatelliteReportTable::CSatelliteReportTable(QWidget* page, const char* name, const QStringList& titles,
                                             const QStringList& samples, const FontTable& fonts, int dpiY,
                                             std::string keyFormat)
    : m_List(new QTreeWidget(page)), m_KeyFormat(std::move(keyFormat)) {
    m_List->setObjectName(name);
    m_List->setRootIsDecorated(false);
    m_List->setMinimumSize(560, 300);
    // The rows keep the order they are given in: no column sorts them.
    m_Table = new CListTable(m_List, titles, [](int a, int b, int) { return a - b; });
    m_List->header()->setSectionsClickable(false);
    m_List->header()->setSortIndicatorShown(false);
    m_Table->SetWidthsFromSamples(FontFromLogFont(fonts[kFontReportText], dpiY), samples, true);
    // Must follow the sample widths, so that a stored layout can replace them.
    m_Table->ReadLayout("EarthSat", m_KeyFormat);
}

void CSatelliteReportTable::SetRows(std::vector<QStringList> rows) {
    m_Rows = std::move(rows);
    m_Table->SetRows(m_Rows);
    m_List->header()->setSortIndicatorShown(false);
}

QString CSatelliteReportTable::Text(const QString& caption, const QString& lineEnd) const {
    return FixedColumnText(caption + lineEnd + lineEnd, m_Table->Titles(), m_Rows, lineEnd);
}

void CSatelliteReportTable::CopyToClipboard(const QString& caption) const {
    // The clipboard gets carriage return and line feed; the file route passes plain line feeds.
    QApplication::clipboard()->setText(Text(caption, "\r\n"));
}

bool CSatelliteReportTable::SaveToFile(const std::string& path, const QString& caption) const {
    return WriteReportFile(path, Text(caption, "\n"));
}

void CSatelliteReportTable::AskAndSave(QWidget* parent, const QString& caption) const {
    const std::string path = AskReportFile(parent);
    // An empty path means the dialog was cancelled. The result can be ignored because SaveToFile
    // reports its own failures.
    if (!path.empty()) SaveToFile(path, caption);
}

void CSatelliteReportTable::SaveLayout() const {
    m_Table->WriteLayout("EarthSat", m_KeyFormat);
}

// The title is read at the click, not now, so it follows later changes. Both this object and the
// sheet must live as long as the buttons, whose handlers keep pointers to them.
void CSatelliteReportTable::AddCopyAndSave(QHBoxLayout* row, QWidget* page, QWidget* sheet) const {
    AddRowButton(row, page, QObject::tr("Cop&y"), "copy",
                 [this, sheet] { CopyToClipboard(sheet->windowTitle()); });
    AddRowButton(row, page, QObject::tr("Sa&ve..."), "save",
                 [this, sheet] { AskAndSave(sheet, sheet->windowTitle()); });
}

// ---- Report files ----

bool WriteReportFile(const std::string& path, const QString& text) {
    return SaveChosenFile(QString::fromStdString(path), text.toUtf8());
}

std::string AskReportFile(QWidget* parent) {
    const std::string folder = GetProfileString("Paths", "Reports");
    CSaveFileDialog dialog(parent, QObject::tr("Save As"), FileDialogStart(folder),
                           QObject::tr("Text Files (*.txt);;All Files (*)"), QStringLiteral("txt"));
    dialog.setObjectName("ReportFileDlg");
    const QString file = dialog.Choose();
    // Returning here leaves the remembered folder unchanged on Cancel.
    if (file.isEmpty()) return std::string();
    WriteProfileString("Paths", "Reports", QFileInfo(file).absolutePath().toStdString());
    return file.toStdString();
}
