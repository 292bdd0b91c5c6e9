#include "DialogExchange.h"

#include "Format.h"
#include "MessageBox.h"
#include "UpDown.h"

#include <QLineEdit>

#include <cerrno>
#include <climits>
#include <cstdlib>

bool ParseEditInt(const QLineEdit* edit, int& value) {
    const std::string text = edit->text().trimmed().toStdString();
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

void RefuseField(QLineEdit* edit, const char* text) {
    ShowMessage(text, MsgIcon::Error);
    edit->setFocus();
    edit->selectAll();
}

bool TakeInt(QLineEdit* edit, int low, int high, int& value) {
    int v = 0;
    if (!ParseEditInt(edit, v)) {
        RefuseField(edit, "Please enter an integer.");
        return false;
    }
    if (v < low || v > high) {
        RefuseField(edit, StrFormat("Please enter an integer between %d and %d.", low, high).c_str());
        return false;
    }
    value = v;
    return true;
}

bool TakeChoice(QLineEdit* edit, CUpDown* spin, const char* message, int& position) {
    int p = 0;
    if (!spin->TypedChoice(p)) {
        RefuseField(edit, message);
        return false;
    }
    spin->SetPosition(p);
    edit->setText(spin->Choices()[p - spin->Low()]);
    position = p;
    return true;
}

std::string EitherMessage(const CUpDown* spin) {
    const QStringList& texts = spin->Choices();
    if (texts.size() < 2) return "Please enter a value.";
    return StrFormat("Please enter %s or %s.", texts[0].toStdString().c_str(),
                     texts[1].toStdString().c_str());
}
