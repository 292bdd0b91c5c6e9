#include "DialogControls.h"

#include "DialogExchange.h"
#include "Format.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <charconv>
#include <cmath>
#include <string>

QLineEdit* MakeEdit(int id, QWidget* parent, int width, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setFixedWidth(width);
    edit->setReadOnly(readOnly);
    return edit;
}

CUpDown* MakeSpin(int id, QLineEdit* buddy, int low, int high, QWidget* parent) {
    auto* spin = new CUpDown(parent);
    spin->setObjectName(QStringLiteral("spin%1").arg(id));
    spin->SetRange(low, high);
    spin->SetBuddy(buddy);
    return spin;
}

QWidget* EditWithSpin(QLineEdit* edit, CUpDown* spin, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit);
    layout->addWidget(spin);
    layout->addStretch();
    return box;
}

QCheckBox* MakeCheck(int id, const QString& text, QWidget* parent) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QStringLiteral("check%1").arg(id));
    return check;
}

QRadioButton* MakeRadio(int id, const QString& text, QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QStringLiteral("radio%1").arg(id));
    return radio;
}

QPushButton* MakeButton(int id, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setAutoDefault(false);
    return button;
}

void ShowInt(QLineEdit* edit, CUpDown* spin, int value) {
    edit->setText(QString::number(value));
    if (spin) spin->SetPosition(value);
}

void ShowDouble(QLineEdit* edit, double value) {
    edit->setText(QString::fromStdString(StrFormat("%.15g", value)));
}

bool TakeDouble(QLineEdit* edit, double low, double high, double& value) {
    const std::string text = edit->text().trimmed().toStdString();
    double v = 0;
    // The number is read in the C locale whatever the user's (from_chars ignores it).
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        RefuseField(edit, "Please enter a number.");
        return false;
    }
    if (v < low || v > high) {
        RefuseField(edit, StrFormat("Please enter a number between %g and %g.", low, high).c_str());
        return false;
    }
    value = v;
    return true;
}
