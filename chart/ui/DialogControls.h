// Builders shared by the chart's dialogs: controls named after their dialog ids ("edit402",
// "spin381", "check329", "radio727"), an edit with its up-down arrows, and numbers taken from edits
// on OK with the class library's messages (the field gets the focus and the dialog stays open).
#pragma once

#include <QString>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

QLineEdit* MakeEdit(int id, QWidget* parent, int width = 56, bool readOnly = false);
// Up-down arrows for an edit (or for no edit, when the dialog shows the position itself), with
// their range.
CUpDown* MakeSpin(int id, QLineEdit* buddy, int low, int high, QWidget* parent);
// The edit and its arrows side by side.
QWidget* EditWithSpin(QLineEdit* edit, CUpDown* spin, QWidget* parent);
QCheckBox* MakeCheck(int id, const QString& text, QWidget* parent);
QRadioButton* MakeRadio(int id, const QString& text, QWidget* parent);
QPushButton* MakeButton(int id, const QString& text, QWidget* parent);

// Shows an integer in an edit and puts its arrows there.
void ShowInt(QLineEdit* edit, CUpDown* spin, int value);
// Shows a real number the way the class library did (up to 15 significant digits, C locale).
void ShowDouble(QLineEdit* edit, double value);
// True with the value when the edit holds a number within [low, high]; otherwise "Please enter a
// number." or "Please enter a number between low and high." and the field is selected.
bool TakeDouble(QLineEdit* edit, double low, double high, double& value);
