/*
 * Supplies the month chooser, the labelled edits and the centring that the record form is built
 * on. The arrows' position alone holds the month; the name field merely displays it.
 */
#include "OrbitDlgSupport.h"

#include "DialogControls.h"
#include "UpDown.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

namespace orbitdlg {

void MonthField::Create(QWidget* parent) {
    name = MakeEdit(202, parent, 56, true);
    spin = MakeSpin(370, nullptr, 0, 11, parent);
    box = EditWithSpin(name, spin, parent);
    // The handler captures this, so the MonthField must stay at its address for as long as the
    // arrows can send positions.
    QObject::connect(spin, &CUpDown::positionChanged, name, [this](int position) {
        name->setText(QLocale().monthName(position + 1, QLocale::ShortFormat));
    });
}

void MonthField::Show(int month) {
    const int position = month >= 1 && month <= 12 ? month - 1 : 0;
    spin->SetPosition(position);
    name->setText(QLocale().monthName(position + 1, QLocale::ShortFormat));
}

int MonthField::Month() const {
    return spin->Position() + 1;
}

QLineEdit* AddField(QFormLayout* form, int id, const QString& label, QWidget* parent) {
    QLineEdit* edit = MakeEdit(id, parent, 110);
    form->addRow(label, edit);
    return edit;
}

void CentreOnParent(QWidget* dialog) {
    QWidget* parent = dialog->parentWidget();
    if (!parent) return;
    const QWidget* window = parent->window();
    // Comes before the move, which needs the final width and height to find the top left corner.
    dialog->adjustSize();
    const QPoint centre = window->mapToGlobal(window->rect().center());
    dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
}

}  // namespace orbitdlg
