#include "DialogHelpers.h"

#include "Codec.h"
#include "MessageBox.h"

#include <QLineEdit>
#include <QWidget>

void RefuseEntry(QWidget* control, const std::string& message) {
    ShowMessage(message, MsgIcon::Error);
    if (!control) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

bool ReadIntegerEdit(QLineEdit* edit, int32_t& value) {
    bool ok = false;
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
