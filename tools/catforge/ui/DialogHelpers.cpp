/*
 * Moves values between the definition's stored form and the dialogs' controls, and holds the entry
 * checks they share. The text and path functions work in pairs: the one that reads an edit back
 * calls its partner on the original to find out whether the user changed anything.
 */
#include "DialogHelpers.h"

#include "Codec.h"
#include "ListChoice.h"
#include "MessageBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

void RefuseEntry(QWidget* control, const std::string& message) {
    ShowMessage(message, MsgIcon::Error);
    if (!control) return;
    control->setFocus(Qt::OtherFocusReason);
    // Selected text is replaced by the next typing; a control that is no line edit gets the focus
    // alone.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

bool ReadIntegerEdit(QLineEdit* edit, int32_t& value) {
    bool ok = false;
    // toInt also fails on empty text and on numbers too large for an int; value then stays as it
    // was.
    const int number = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        RefuseEntry(edit, "Please enter an integer.");
        return false;
    }
    value = number;
    return true;
}

QString FileTextToEdit(const std::string& text) {
    QString shown = FromCp1252(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

std::string EditTextToFile(const QString& edited, const std::string& original) {
    // A stored "a\nb" would become "a\r\nb" below, so unedited text must leave here.
    if (edited == FileTextToEdit(original)) return original;
    QString text = edited;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToCp1252(text);
}

QString FilePathToEdit(const std::string& path) {
    return QString::fromStdString(path);
}

std::string EditPathToFile(const QString& edited, const std::string& original) {
    if (edited == FilePathToEdit(original)) return original;
    return edited.toStdString();
}

QGroupBox* MakeFieldCountBox(const QString& title, std::array<QRadioButton*, 4>& buttons, QButtonGroup* group,
                             QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    const char* counts[] = {"None", "One", "Two", "Three"};
    for (int n = 0; n < 4; ++n) {
        QRadioButton*& button = buttons[static_cast<size_t>(n)];
        button = new QRadioButton(QGroupBox::tr(counts[n]), box);
        group->addButton(button, n);
        row->addWidget(button);
    }
    return box;
}

bool CountedFieldsChosen(int count, const std::array<CFieldChoice*, 3>& fields) {
    // QButtonGroup::checkedId() is -1 while no button is checked. A count of 0 passes without
    // looking at a field.
    if (count < 0) return false;
    for (int i = 0; i < count; ++i)
        if (!fields[static_cast<size_t>(i)]->IsChosen()) return false;
    return true;
}
