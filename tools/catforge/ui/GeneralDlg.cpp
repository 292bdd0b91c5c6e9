/*
 * Edits the catalogue's title, data file path, record length and notes. The opening texts are kept
 * beside the edits, because each reading back compares with them to return untouched text in its
 * stored bytes. Browse and Detect only fill edits of this dialog, so Cancel drops their results
 * too. On OK, accept() checks the record length and the size of the path and keeps the number;
 * ApplyTo then converts the three texts from the edits, which the closed dialog still holds.
 */
#include "GeneralDlg.h"

#include "DataFileRecords.h"
#include "DialogHelpers.h"
#include "Format.h"
#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CGeneralDlg::CGeneralDlg(const CatalogDefinition& definition, QWidget* parent)
    : QDialog(parent),
      m_OriginalTitle(definition.Title),
      m_OriginalPath(definition.DataFilePath),
      m_OriginalNotes(definition.Notes),
      m_RecordLengthValue(definition.RecordLength),
      m_ChooseFile(ChooseFileWithQt) {
    setObjectName("GeneralDlg");
    setWindowTitle(tr("General"));
    auto* grid = new QGridLayout(this);
    // The row number moves on only with the last widget of a row, through row++; the widgets
    // before it share the same number.
    int row = 0;
    grid->addWidget(new QLabel(tr("Catalog title:"), this), row, 0);
    m_Title = new QLineEdit(FileTextToEdit(definition.Title), this);
    grid->addWidget(m_Title, row++, 1, 1, 2);

    grid->addWidget(new QLabel(tr("Data file:"), this), row, 0);
    m_Path = new QLineEdit(FilePathToEdit(definition.DataFilePath), this);
    m_Path->setMinimumWidth(360);
    grid->addWidget(m_Path, row, 1);
    m_Browse = new QPushButton(tr("&Browse..."), this);
    m_Browse->setAutoDefault(false);
    grid->addWidget(m_Browse, row++, 2);

    grid->addWidget(new QLabel(tr("Record length:"), this), row, 0);
    m_RecordLength = new QLineEdit(QString::number(definition.RecordLength), this);
    m_RecordLength->setMaximumWidth(100);
    grid->addWidget(m_RecordLength, row, 1, Qt::AlignLeft);
    m_Detect = new QPushButton(tr("&Detect"), this);
    m_Detect->setAutoDefault(false);
    m_Detect->setToolTip(tr("Find the record length from the data file's first line"));
    grid->addWidget(m_Detect, row++, 2);

    grid->addWidget(new QLabel(tr("Notes:"), this), row, 0, Qt::AlignTop);
    m_Notes = new QPlainTextEdit(FileTextToEdit(definition.Notes), this);
    // Tab moves to the next control instead of putting a tab character into the notes.
    m_Notes->setTabChangesFocus(true);
    grid->addWidget(m_Notes, row++, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    grid->addWidget(buttons, row, 0, 1, 3);
    connect(m_Ok, &QPushButton::clicked, this, &CGeneralDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CGeneralDlg::reject);
    connect(m_Browse, &QPushButton::clicked, this, &CGeneralDlg::OnBrowseDataFile);
    connect(m_Detect, &QPushButton::clicked, this, &CGeneralDlg::OnDetectRecordLength);
}

void CGeneralDlg::OnBrowseDataFile() {
    ToolFileRequest request;
    request.save = false;
    // The chooser starts from the path now in the edit, which may differ from the one the dialog
    // opened with.
    request.initialPath = EditPathToFile(m_Path->text(), m_OriginalPath);
    // Text catalogues come as .dat files and, as often, as .txt files.
    request.nameFilters = "Data files (*.dat);;Text files (*.txt);;All files (*)";
    request.defaultExtension = "dat";
    request.owner = this;
    std::string chosen;
    // A false result, or no chooser at all, leaves the edit as it was.
    if (!m_ChooseFile || !m_ChooseFile(request, chosen)) return;
    m_Path->setText(FilePathToEdit(chosen));
}

void CGeneralDlg::OnDetectRecordLength() {
    // The path is taken from the edit, so a file just typed or browsed can be measured before OK.
    const std::string path = EditPathToFile(m_Path->text(), m_OriginalPath);
    if (path.empty()) {
        ShowMessage("Please choose a data file before pressing this button.", MsgIcon::Warning);
        return;
    }
    int32_t length = 0;
    if (!DetectRecordLengthOfFile(path, length)) {
        ShowMessage(StrFormat("Unable to open file\n\"%s\"", path.c_str()), MsgIcon::Error);
        return;
    }
    // Success with a length of 0 is a case of its own: the file could be read, but no line end
    // turned up in the part examined. The edit then keeps its number.
    if (length == 0) {
        ShowMessage(StrFormat("No line end was found within the first %d bytes of file\n\"%s\".\n"
                              "The data file should be an ASCII data file.",
                              static_cast<int>(kRecordLengthProbeBytes), path.c_str()),
                    MsgIcon::Information);
        return;
    }
    m_RecordLength->setText(QString::number(length));
}

void CGeneralDlg::accept() {
    int32_t length = 0;
    // Zero and negative numbers pass here; the places that use the length test it themselves, as
    // CCatforgeView::OnBrowseData does.
    if (!ReadIntegerEdit(m_RecordLength, length)) return;
    // The definition file keeps 259 bytes of the path; a longer one is refused rather than cut.
    const std::string path = EditPathToFile(m_Path->text(), m_OriginalPath);
    // The constant is one more than the longest path allowed: 259 bytes pass and 260 are refused.
    // Bytes are counted, not characters, so an accented letter in UTF-8 takes two or more.
    if (path.size() >= kDataFilePathSize) {
        RefuseEntry(m_Path,
                    StrFormat("The data file path is %d bytes long; a catalog definition keeps at most "
                              "%d bytes of it.\nPlease move the data file to a folder with a shorter path.",
                              static_cast<int>(path.size()), static_cast<int>(kDataFilePathSize - 1)));
        return;
    }
    // Stored only after both checks, so a refused OK leaves the opening value in place.
    m_RecordLengthValue = length;
    QDialog::accept();
}

void CGeneralDlg::ApplyTo(CatalogDefinition& definition) const {
    definition.Title = EditTextToFile(m_Title->text(), m_OriginalTitle);
    definition.DataFilePath = EditPathToFile(m_Path->text(), m_OriginalPath);
    definition.RecordLength = m_RecordLengthValue;
    // toPlainText() parts lines with "\n", the same form FileTextToEdit gives, so untouched notes
    // compare equal and keep their bytes.
    definition.Notes = EditTextToFile(m_Notes->toPlainText(), m_OriginalNotes);
}
