// Small pieces the observing log's dialogs share: combo boxes of the log's tables (the record's
// name shown, its id as item data), the two-state hemisphere arrows that show a word, texts of the
// log (Windows-1252) on screen, multi-line fields held to a length, and the choice among objects
// whose common names begin with the words typed into a name box.
#pragma once

#include "DeepSkyCatalog.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CObservingLog;
class CUpDown;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A combo box named "combo<id>".
QComboBox* MakeCombo(int id, QWidget* parent);
// A multi-line text field named "text<id>".
QPlainTextEdit* MakeTextField(int id, QWidget* parent);

// Fills the combo with every entry of a type list, in list order.
void FillTypeListCombo(QComboBox* combo, const CObservingLog& log, int code);
void FillSiteCombo(QComboBox* combo, const CObservingLog& log);
void FillInstrumentCombo(QComboBox* combo, const CObservingLog& log);
void FillEyepieceCombo(QComboBox* combo, const CObservingLog& log);
void FillBarlowCombo(QComboBox* combo, const CObservingLog& log);
// Selects the entry whose item data is id; none when there is no such entry (or id is -1).
void SelectComboId(QComboBox* combo, int32_t id);
// As SelectComboId, but a list of a single entry has it chosen when id names none: there is
// nothing else to choose.
void SelectComboIdOrOnlyEntry(QComboBox* combo, int32_t id);
// The chosen entry's item data; -1 when nothing is chosen.
int32_t ComboId(const QComboBox* combo);

// A number the log stores as a float (the sizes, powers and heights of its equipment and sites)
// as it was typed: the shortest decimal that reads back as the same float, so that 1.2 shows
// "1.2" and not the digits of the float's binary value ("1.20000004768372"). Plain digits, no
// exponent, for every value a dialog accepts.
QString StoredFloatText(float value);
// Shows that text in an edit.
void ShowStoredFloat(QLineEdit* edit, float value);

// Texts of the log on screen and back (what Windows-1252 cannot hold becomes '?').
QString LogText(const std::string& cp1252);
std::string StoredText(const QString& text);
// Multi-line texts: stored with CR LF, edited with LF.
QString LogLines(const std::string& cp1252);
std::string StoredLines(const QString& text);
// A multi-line field's text as typed, lines broken by LF; unlike its plain text, no-break spaces
// stay what they are.
QString FieldLines(const QPlainTextEdit* field);
// Keeps a multi-line field within `limit` characters as stored (a line break counting as two).
void LimitTextField(QPlainTextEdit* field, int limit);

// An arrow pair for a hemisphere: position 0 shows `first`, 1 shows `second` in the read-only
// field beside it, switching at once when an arrow is clicked.
void ConnectHemisphere(CUpDown* spin, QLineEdit* word, const QString& first, const QString& second);
void SetHemisphere(CUpDown* spin, QLineEdit* word, int position, const QString& first, const QString& second);

// An error message about a combo box that has no choice: shown, and the combo gets the focus.
void RefuseCombo(QComboBox* combo, const char* text);

// The words typed into a name box begin the common names of several objects ("30 Dor": "30 Dor
// Cluster", "30 Dor B"), or are the name of several ("Double Cluster"): the user picks one from
// the list the search box offers for them. The common name picked and the designation beside it,
// which finds the object when others carry the name too; Windows-1252; both empty when the user
// cancelled.
CommonNameMatch ChooseCommonName(QWidget* parent, const std::string& typed,
                                 std::vector<CommonNameMatch> choices);
