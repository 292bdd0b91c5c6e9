// The data catalog information dialog (dialog 323): a catalogue's title (static 253) and its notes
// (read-only edit 183), as read from its file (Windows-1252).
#pragma once

#include <QDialog>

#include <string>

class CDataCatalogInfoDlg : public QDialog {
    Q_OBJECT
public:
    CDataCatalogInfoDlg(const std::string& name, const std::string& description, QWidget* parent = nullptr);
};
