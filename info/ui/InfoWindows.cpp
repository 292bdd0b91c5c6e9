#include "InfoWindows.h"

#include <QDialog>

namespace {

CInfoWindow::Script& CurrentScript() {
    static CInfoWindow::Script script;
    return script;
}

}  // namespace

bool InfoWindowsAvailable() {
    return false;
}

void CInfoWindow::SetScript(Script script) {
    CurrentScript() = std::move(script);
}

int CInfoWindow::DoModal() {
    const Script& script = CurrentScript();
    return script ? script(*this) : QDialog::Rejected;
}
