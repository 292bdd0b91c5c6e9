/*
 * Runs the commands on the document's one definition, m_Definition, through modal dialogs that
 * live on the stack of their handler. A definition handler builds its dialog from the current
 * values and passes it to Edit, so the document keeps the old values until OK. Browse checks the
 * data file against the record length first and settles how many records can be shown. Compile
 * leaves the work to m_Compiler and supplies a callback that asks where to save. Both file
 * questions go through m_ChooseFile.
 */
#include "CatforgeView.h"

#include "BrowseDataDlg.h"
#include "CatforgeCommands.h"
#include "CatforgeDoc.h"
#include "DataFileRecords.h"
#include "FieldsDlg.h"
#include "Format.h"
#include "GeneralDlg.h"
#include "LabelsDlg.h"
#include "MagnitudesDlg.h"
#include "MessageBox.h"
#include "ObjectTypesDlg.h"
#include "RADecDlg.h"
#include "SizeDlg.h"
#include "UserSymbolsDlg.h"

CCatforgeView::CCatforgeView(CCatforgeDoc& doc, QWidget* parent)
    : QWidget(parent), m_Doc(doc), m_ChooseFile(ChooseFileWithQt) {
    setObjectName("CatforgeView");
    setAutoFillBackground(true);
    using namespace catforge_cmd;
    OnCommand(General, [this](int) { OnGeneral(); });
    OnCommand(Fields, [this](int) { OnFields(); });
    OnCommand(RADec, [this](int) { OnRADec(); });
    OnCommand(Labels, [this](int) { OnLabels(); });
    OnCommand(ObjectSize, [this](int) { OnObjectSize(); });
    OnCommand(Magnitudes, [this](int) { OnMagnitudes(); });
    OnCommand(ObjectTypes, [this](int) { OnObjectTypes(); });
    OnCommand(UserSymbols, [this](int) { OnUserSymbols(); });
    OnCommand(BrowseData, [this](int) { OnBrowseData(); });
    OnCommand(Compile, [this](int) { OnCompile(); });
}

// A dialog class needs only exec() and ApplyTo(CatalogDefinition&) to be used here. The definition
// is written and the document marked before the signal goes out, so a slot that reads the document
// finds the new values. Every OK counts as a change, even when nothing was altered in the dialog.
template <class Dialog>
void CCatforgeView::Edit(Dialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.ApplyTo(m_Doc.m_Definition);
    m_Doc.SetModifiedFlag();
    emit definitionChanged();
}

void CCatforgeView::OnGeneral() {
    CGeneralDlg dialog(m_Doc.m_Definition, this);
    // The dialog starts with the Qt chooser of its own; without this call a chooser set by
    // SetFileChooser would not reach its Browse button.
    dialog.SetFileChooser(m_ChooseFile);
    Edit(dialog);
}

void CCatforgeView::OnFields() {
    CFieldsDlg dialog(m_Doc.m_Definition.Fields, m_Doc.m_Definition.RecordLength, this);
    Edit(dialog);
}

void CCatforgeView::OnRADec() {
    CRADecDlg dialog(m_Doc.m_Definition, this);
    Edit(dialog);
}

void CCatforgeView::OnLabels() {
    CLabelsDlg dialog(m_Doc.m_Definition, this);
    Edit(dialog);
}

void CCatforgeView::OnObjectSize() {
    CSizeDlg dialog(m_Doc.m_Definition, this);
    Edit(dialog);
}

void CCatforgeView::OnMagnitudes() {
    CMagnitudesDlg dialog(m_Doc.m_Definition, this);
    Edit(dialog);
}

void CCatforgeView::OnObjectTypes() {
    CObjectTypesDlg dialog(m_Doc.m_Definition, this);
    Edit(dialog);
}

void CCatforgeView::OnUserSymbols() {
    CUserSymbolsDlg dialog(m_Doc.m_Definition.UserSymbols, this);
    Edit(dialog);
}

void CCatforgeView::OnBrowseData() {
    const CatalogDefinition& d = m_Doc.m_Definition;
    // The length is the divisor of the remainder taken below, so zero must not get past this
    // point.
    if (d.RecordLength <= 0) {
        ShowMessage("Please enter the correct record length in the General dialog before browsing.",
                    MsgIcon::Error);
        return;
    }
    DataFileLines lines;
    if (!CheckDataFileLines(d.DataFilePath, d.RecordLength, lines)) {
        ShowMessage(StrFormat("Unable to open file\n\"%s\"", d.DataFilePath.c_str()), MsgIcon::Error);
        return;
    }
    // Records are read as blocks of the record length: past a line of another length they would
    // be cut from the wrong bytes, so only the records before it are shown.
    const int64_t total = lines.Records;
    if (lines.BadLine > 0) {
        ShowMessage(
            StrFormat("Line %lld of the data file %s\nThe file may be damaged: all records must have the "
                      "same length, and the last line must end with a line end.\n"
                      "Only the records before line %lld are shown.",
                      static_cast<long long>(lines.BadLine), DescribeBadLine(lines, d.RecordLength).c_str(),
                      static_cast<long long>(lines.BadLine)),
            MsgIcon::Warning);
    } else if (!lines.HasLineEnds && lines.Bytes % d.RecordLength != 0) {
        // Without line ends there are no lines to compare, so the size is tested instead: with
        // records of 80 bytes, a file of 8050 bytes leaves a remainder of 50 and is reported.
        ShowMessage(
            StrFormat("The data file is not a whole number of records of %d bytes: it may be damaged.\n"
                      "All records must have the same length, and the last line must end with a line end.",
                      d.RecordLength),
            MsgIcon::Warning);
    }
    // Both warnings come through to here and browsing goes on. The dialog bypasses Edit because it
    // has nothing to write back.
    CBrowseDataDlg dialog(d.Fields, d.DataFilePath, d.RecordLength, total, this);
    dialog.exec();
}

void CCatforgeView::OnCompile() {
    // Gives false when no chooser is set or when the chooser itself returns false; the chosen path
    // travels back through the second argument.
    const DataCatalogFileChooser chooseFile = [this](const std::string& proposed, std::string& chosen) {
        ToolFileRequest request;
        request.save = true;
        request.initialPath = proposed;
        request.nameFilters = "Corvex Data Catalog Files (*.cvd);;All Files (*)";
        request.defaultExtension = "cvd";
        request.title = "Where Should the Compiled Data Catalog Be Saved?";
        request.owner = window();
        return m_ChooseFile && m_ChooseFile(request, chosen);
    };
    m_Compiler.OnCompile(m_Doc, chooseFile);
}
