// Pieces the asteroid and comet orbit dialogs share (not part of the public interface): the month
// chosen with arrows and shown by the user's abbreviated month name, and the fields of a form.
#pragma once

#include <QString>

class CUpDown;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace orbitdlg {

// The month field: a read-only edit (202) that shows the locale's abbreviated name of the arrows'
// (370) position 0..11, January to December, updated on every step.
struct MonthField {
    QLineEdit* name = nullptr;
    CUpDown* spin = nullptr;
    QWidget* box = nullptr;

    void Create(QWidget* parent);
    // month 1..12 (anything else is shown as January).
    void Show(int month);
    int Month() const;  // 1..12
};

// An edit of the dialog's id added to the form under a label.
QLineEdit* AddField(QFormLayout* form, int id, const QString& label, QWidget* parent);

// Centres the dialog on its parent's window (the main window).
void CentreOnParent(QWidget* dialog);

}  // namespace orbitdlg
