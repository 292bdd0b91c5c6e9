#include "DialogBuilders.h"

#include "UpDown.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ObserverDialogs {

QString ControlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QLineEdit* MakeEdit(int id, QWidget* parent, int width, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    edit->setFixedWidth(width);
    edit->setReadOnly(readOnly);
    return edit;
}

CUpDown* MakeSpin(int id, QLineEdit* buddy, int low, int high, bool wrap, QWidget* parent) {
    auto* spin = new CUpDown(parent);
    spin->setObjectName(ControlName(id));
    spin->SetRange(low, high);
    spin->SetWrap(wrap);
    spin->SetBuddy(buddy);
    return spin;
}

QWidget* Pair(QLineEdit* edit, CUpDown* spin, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit);
    layout->addWidget(spin);
    return box;
}

QPushButton* MakeButton(int id, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(ControlName(id));
    button->setAutoDefault(false);
    return button;
}

}  // namespace ObserverDialogs
