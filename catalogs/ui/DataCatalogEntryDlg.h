// The data catalog entry dialog (dialog 258): the path of one user data catalog file (edit 184,
// browse button 461) and the view levels at which the chart switches it on (edits 463 and 464
// with arrows 367 and 368, 0 to 10, shown 1-based: 0 for "never by level"). Its caption is the
// caller's ("Add New Catalog", "Edit Catalog").
//
// Paths are the file system's bytes. The catalog list file keeps a path in a 260-byte field, so a
// longer path is refused with a message, never cut.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class CUpDown;
class QLineEdit;

inline constexpr size_t kCatalogPathLimit = 259;  // bytes; the list file's field holds 260 with the NUL

class CDataCatalogEntryDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDataCatalogEntryDlg(const QString& caption, QWidget* parent = nullptr);

    int exec() override;
    // Checks in order: a path is given, it fits the list file, the two levels lie in 0..10 and
    // the minimum is not above the maximum; each refusal names the field and keeps the dialog open.
    void accept() override;
    // The browse button: an open-file dialog for an existing .cvd file, starting in the profile's
    // "Paths", "DataCatalog" folder when no path is typed; the chosen file's folder is written back.
    void OnBrowse();

    std::string Path;  // the file system's bytes
    int MinLevel = 1, MaxLevel = 10;

    // The open-file dialog (tests replace it): the starting folder in, the chosen file out; false
    // when cancelled.
    std::function<bool(const QString& folder, QString& path)> ChooseFile;

private:
    QLineEdit* m_Path = nullptr;
    QLineEdit* m_Min = nullptr;
    QLineEdit* m_Max = nullptr;
    CUpDown* m_MinSpin = nullptr;
    CUpDown* m_MaxSpin = nullptr;
};
