// What the definition dialogs share: reading a number from an edit the way the class library's
// data exchange did, refusing an entry with its message, and moving texts of the definition
// between the file's bytes and the controls.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string>

class CFieldChoice;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// Shows the message with the error icon and puts the keyboard focus on the control that holds
// the wrong entry, so that the user can correct it; the dialog stays open.
void RefuseEntry(QWidget* control, const std::string& message);

// The whole text of the edit as a decimal integer with an optional sign and surrounding blanks;
// otherwise "Please enter an integer." is shown for the edit and false returned.
bool ReadIntegerEdit(QLineEdit* edit, int32_t& value);

// A text of the definition (Windows-1252, line breaks "\r\n") as an edit shows it.
QString FileTextToEdit(const std::string& text);
// The edit's text back for the definition: the original bytes when the user left the text as
// FileTextToEdit gave it, else Windows-1252 with "\r\n" line breaks.
std::string EditTextToFile(const QString& edited, const std::string& original);

// The data file path keeps the file system's bytes (UTF-8 names); an unedited path comes back
// byte for byte even when its bytes are no UTF-8.
QString FilePathToEdit(const std::string& path);
std::string EditPathToFile(const QString& edited, const std::string& original);

// The count box of the dialogs that try up to three fields in order (Labels, Magnitudes): under
// the title, the radio buttons None, One, Two and Three in a row, in the group with ids 0 to 3.
QGroupBox* MakeFieldCountBox(const QString& title, std::array<QRadioButton*, 4>& buttons, QButtonGroup* group,
                             QWidget* parent);
// Whether a count is checked (count >= 0) and each of the first `count` choices names a field.
bool CountedFieldsChosen(int count, const std::array<CFieldChoice*, 3>& fields);
