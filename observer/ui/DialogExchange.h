// Taking numbers from a dialog's edits on OK, with the class library's range messages: a field
// that is not an integer or lies outside its range is reported, gets the focus with its text
// selected, and the dialog stays open.
#pragma once

#include <string>

class CUpDown;
class QLineEdit;

// True with the value when the edit holds an integer within [low, high]; otherwise shows
// "Please enter an integer." or "Please enter an integer between low and high." and selects the
// field.
bool TakeInt(QLineEdit* edit, int low, int high, int& value);
// The integer in the edit without any message; false when there is none.
bool ParseEditInt(const QLineEdit* edit, int& value);
// Shows an error message for a field and selects it.
void RefuseField(QLineEdit* edit, const char* text);
// True with the position when the field of an up-down control with texts (SetChoices) names one
// of them; the control takes it and the field shows its whole text. Otherwise shows `message` and
// selects the field.
bool TakeChoice(QLineEdit* edit, CUpDown* spin, const char* message, int& position);
// "Please enter FIRST or SECOND." for a field of two texts.
std::string EitherMessage(const CUpDown* spin);
