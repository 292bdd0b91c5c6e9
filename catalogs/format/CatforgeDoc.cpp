#include "CatforgeDoc.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "FileLoad.h"
#include "Format.h"
#include "MessageBox.h"
#include "SaveReports.h"
#include "SymbolLanguage.h"

namespace {

void ShowError(const std::string& text) {
    ShowMessage(text, MsgIcon::Error);
}

}  // namespace

bool CCatforgeDoc::OnNewDocument() {
    DeleteContents();
    return true;
}

void CCatforgeDoc::DeleteContents() {
    m_Definition = CatalogDefinition();
    m_RecordCount = 0;
    m_RecordSize = 0;
    m_Records.clear();
    m_Records.shrink_to_fit();
    m_FirstRA = 0;
    m_LastRA = 0;
    m_HourIndex.fill(0);
}

bool CCatforgeDoc::OnOpenDocument(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (const FileLoad load = ReadUserFile(path, bytes); !load.Read()) {
        // The system's reason on a line of its own: "No such file or directory", "Permission denied".
        ShowError(
            StrFormat("Unable to open file \"%s\"\nfor reading.\n%s", path.c_str(), load.Reason().c_str()));
        return false;
    }
    DeleteContents();
    CatalogDefinition definition;
    switch (DecodeCatalogDefinition(bytes, definition)) {
        case DefinitionReadStatus::WrongMagic:
            ShowError(StrFormat("File \"%s\"\nis not a Catforge catalog definition file.", path.c_str()));
            return false;
        case DefinitionReadStatus::Damaged:
            ShowError(StrFormat("File \"%s\"\nis damaged: it ends before its catalog definition is complete.",
                                path.c_str()));
            return false;
        case DefinitionReadStatus::Ok:
            break;
    }
    m_Definition = std::move(definition);
    m_PathName = path;
    m_Modified = false;
    return true;
}

bool CCatforgeDoc::OnSaveDocument(const std::string& path) {
    FileSaveError saved;
    if (!SaveFileAtomically(path, EncodeCatalogDefinition(m_Definition), &saved)) {
        ShowError(SaveFailureText(StrFormat("Unable to open file \"%s\"\nfor writing.", path.c_str()), path,
                                  saved));
        return false;
    }
    m_PathName = path;
    m_Modified = false;
    ReportUnconfirmedSave("catalog definition", path, saved);
    return true;
}

bool CCatforgeDoc::CompileSymbol(std::string_view drawingText, std::vector<int16_t>& codes) {
    return CompileSymbolText(drawingText, codes);
}

std::string CCatforgeDoc::ProposedDataCatalogName() const {
    if (m_PathName.empty()) return "Untitled.cvd";
    const size_t nameStart = m_PathName.find_last_of('/') + 1;  // npos + 1 == 0
    const size_t dot = m_PathName.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return m_PathName + ".cvd";
    return m_PathName.substr(0, dot) + ".cvd";
}

bool CCatforgeDoc::WriteDataCatalog(const DataCatalogFileChooser& chooseFile) {
    std::string path;
    if (!chooseFile || !chooseFile(ProposedDataCatalogName(), path) || path.empty()) return false;
    return WriteDataCatalogFile(path);
}

bool CCatforgeDoc::WriteDataCatalogFile(const std::string& path) {
    DataCatalogHeader header;
    header.Layout = m_Definition;
    // The records were cut with the record length of the compilation; the header describes them.
    header.Layout.RecordLength = m_RecordSize - static_cast<int32_t>(kDataCatalogRecordHeaderSize);
    header.Layout.DataFilePath.clear();
    header.Layout.UserSymbols.clear();
    header.Layout.TypeRules.clear();
    for (const UserSymbol& symbol : m_Definition.UserSymbols) {
        std::vector<int16_t> codes;
        if (!CompileSymbol(symbol.DrawingText, codes)) {
            ShowError(
                StrFormat("User symbol \"%s\" holds a number outside -327.68 to 327.67,\n"
                          "which a data catalog file cannot store.\n"
                          "Please correct its drawing text.",
                          Cp1252ToUtf8(symbol.Name).c_str()));
            return false;
        }
        header.UserSymbolCodes.push_back(std::move(codes));
    }
    header.FirstRA = m_FirstRA;
    header.LastRA = m_LastRA;
    header.HourIndex = m_HourIndex;
    header.RecordCount = m_RecordCount;
    header.RecordSize = m_RecordSize;

    std::vector<uint8_t> bytes = EncodeDataCatalogHeader(header);
    bytes.insert(bytes.end(), m_Records.begin(), m_Records.end());
    FileSaveError saved;
    if (!SaveFileAtomically(path, bytes, &saved)) {
        ShowError(SaveFailureText(StrFormat("Unable to open file \"%s\"\nfor writing.", path.c_str()), path,
                                  saved));
        return false;
    }
    ReportUnconfirmedSave("data catalog file", path, saved);
    ShowMessage(StrFormat("The data catalog file\n\"%s\"\nwas created with %d data records.", path.c_str(),
                          m_RecordCount),
                MsgIcon::Information);
    return true;
}
