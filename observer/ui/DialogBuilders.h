// Builders shared by the dialogs of the observer library and the dialogs built on its controls:
// controls named after their dialog ids ("ctl102"), an edit with its up-down arrows side by side.
#pragma once

#include <QString>

class CUpDown;
class QLineEdit;
class QPushButton;
class QWidget;

// In a namespace of their own: the program's windows have builders of the same names with their
// own control naming, and this library is shared.
namespace ObserverDialogs {

QString ControlName(int id);
QLineEdit* MakeEdit(int id, QWidget* parent, int width = 48, bool readOnly = false);
// Up-down arrows with their range; buddy may be null when the dialog shows the position itself.
CUpDown* MakeSpin(int id, QLineEdit* buddy, int low, int high, bool wrap, QWidget* parent);
QWidget* Pair(QLineEdit* edit, CUpDown* spin, QWidget* parent);
QPushButton* MakeButton(int id, const QString& text, QWidget* parent);

}  // namespace ObserverDialogs
