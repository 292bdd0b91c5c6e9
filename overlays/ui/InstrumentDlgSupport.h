// What the instrument dialogs share: the line style box (the screen colour shown on the sky's
// colour in label 515, the printer colour on white in label 517, buttons 516 and 518 opening the
// colour dialog for a solid colour, the thickness edit 529 with its arrows 528, 0..999), names
// typed into the dialogs, the list of names with its selection, the finder and frame lists'
// layout, and saving a list and its style.
#pragma once

#include "ColourTables.h"
#include "InstrumentFiles.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CUpDown;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CInstrumentStyleBox : public QWidget {
    Q_OBJECT
public:
    explicit CInstrumentStyleBox(QWidget* parent = nullptr);
    void Set(int thickness, ColourRef screen, ColourRef printer, ColourRef sky);
    // The thickness typed, 0..999 (otherwise the class library's message and false).
    bool TakeThickness(int& thickness);
    ColourRef Screen() const { return m_Screen; }
    ColourRef Printer() const { return m_Printer; }

private:
    void Choose(bool screen);
    void Paint();

    ColourRef m_Screen = 0, m_Printer = 0, m_Sky = 0;
    QLabel* m_ScreenLabel;
    QLabel* m_PrinterLabel;
    QLineEdit* m_Thickness;
    CUpDown* m_Spin;
};

// A name field of a details dialog: at most 31 characters.
QLineEdit* MakeNameEdit(QWidget* parent);
// The text of a name field in the program's character set, and back.
std::string NameFromEdit(const QLineEdit* edit);
void ShowName(QLineEdit* edit, const std::string& name);
// A details dialog's row: the caption "&Name:" (the field its buddy) and the name field.
QHBoxLayout* MakeNameRow(QLineEdit* name, QWidget* parent);

// A sorted list of instrument names, "list<id>", at least 220 pixels wide.
QListWidget* MakeInstrumentList(int id, QWidget* parent);
// Fills the list with the names (Windows-1252), each row holding its index in the names
// (Qt::UserRole), and makes the row of selectIndex current (no row when -1).
void FillInstrumentList(QListWidget* list, const std::vector<std::string>& names, int selectIndex);
template <class Record>
void FillInstrumentList(QListWidget* list, const std::vector<Record>& records, int selectIndex) {
    std::vector<std::string> names;
    names.reserve(records.size());
    for (const Record& r : records)
        names.push_back(r.Name);
    FillInstrumentList(list, names, selectIndex);
}
// The index held by the list's selected row when it is below count; otherwise -1, after the
// message "Please select an item from the list before clicking the "<button>" button." when a
// button is named.
int SelectedListIndex(const QListWidget* list, size_t count, const char* button = nullptr);
// The index of the first record of that name (Windows-1252), -1 when none has it.
template <class Record>
int IndexOfName(const std::vector<Record>& records, const std::string& name) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].Name == name) return int(i);
    return -1;
}

// The finder and frame list dialogs' layout: the list at the left; at the right the buttons from
// the top, the style box (returned), and OK and Cancel, which accept and reject the dialog.
CInstrumentStyleBox* LayOutInstrumentList(QDialog* dialog, QListWidget* list,
                                          std::initializer_list<QPushButton*> buttons);
// OK of a list dialog: the style's "<prefix>Thickness", "<prefix>Screen" and "<prefix>Printer" in
// the profile's section "Annotation".
void WriteInstrumentStyle(const char* prefix, int thickness, ColourRef screen, ColourRef printer);
// Saves a changed list, whose own file is the one at path, with the list's writer and merge
// (InstrumentFiles.h); what names the list for the user ("finder list"). The list was loaded so
// (load), and load is the file as written after a save. Every case is SaveUserList's: a list that
// went to a new file earlier in the run is saved there; what another copy of the program saved
// since the list was read is merged into it first; a file that could not be read is never written
// over, and one that refuses the save (a read-only file) is said: either way the list as changed
// goes to a new file beside it when the user wants it; a file a newer version wrote, or that is
// damaged, is kept in a copy beside it and replaced. Whether the list was saved, in its file or in
// the new one: false when nothing was written (the user did not want the new file, or no file took
// the list), and the dialog then keeps the change (with another copy's changes merged in).
bool SaveInstrumentList(FileLoad& load, const std::string& path, const char* what, const ListWriter& write,
                        const ListMerge& merge);
