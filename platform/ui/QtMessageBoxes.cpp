/*
 * Turns a message request into a modal Qt box and the button pressed back into an answer. The
 * installer registers one function as the message handler; that function fills the box from the
 * request, runs it and maps the result. Two button sets relabel standard Qt buttons, so the
 * mapping in and the mapping out must agree on what each button stands for.
 */
#include "QtMessageBoxes.h"

#include "MessageBox.h"
#include "TextRoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

MsgAnswer ShowQtMessage(const MessageRequest& request) {
    // With no active window the parent is null and the box stands on its own.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.caption.empty() ? QApplication::applicationDisplayName()
                                               : QString::fromStdString(request.caption));
    // Messages name files and carry texts from catalogues: a name such as "<img src=...>.cvd"
    // must show as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(request.text));
    switch (request.icon) {
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    switch (request.buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MsgButtons::RetryCancel:
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            break;
        case MsgButtons::RetrySaveAsCancel:
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Save | QMessageBox::Cancel);
            // The button exists only once setStandardButtons has made it, so the new label must
            // come after that call.
            box.button(QMessageBox::Save)->setText(QApplication::translate("QtMessageBoxes", "Save &As..."));
            break;
        case MsgButtons::NewFileSaveAsCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel);
            box.button(QMessageBox::Yes)
                ->setText(QApplication::translate("QtMessageBoxes", "Save to &New File"));
            box.button(QMessageBox::Save)->setText(QApplication::translate("QtMessageBoxes", "Save &As..."));
            break;
    }
    // Yes carries two meanings: in this set it is "Save to New File", so a press must come back as
    // NewFile, not Yes.
    const bool newFile = request.buttons == MsgButtons::NewFileSaveAsCancel;
    // Without a requested default, Qt picks the default button itself.
    if (request.defaultAnswer) {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        switch (*request.defaultAnswer) {
            case MsgAnswer::Ok:
                button = QMessageBox::Ok;
                break;
            case MsgAnswer::Cancel:
                button = QMessageBox::Cancel;
                break;
            case MsgAnswer::Yes:
                button = QMessageBox::Yes;
                break;
            case MsgAnswer::No:
                button = QMessageBox::No;
                break;
            case MsgAnswer::Retry:
                button = QMessageBox::Retry;
                break;
            case MsgAnswer::SaveAs:
                button = QMessageBox::Save;
                break;
            case MsgAnswer::NewFile:
                button = QMessageBox::Yes;
                break;
        }
        // A default that is not in the chosen set, such as Retry for a YesNo box, gives a null
        // button here and is ignored.
        if (box.button(button)) box.setDefaultButton(button);
    }
    // The box is as wide as its text; a long caption over a short message would be cut in the
    // title bar. (After the icon: setting one lays the box out anew.)
    ReserveTitleWidth(&box);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return newFile ? MsgAnswer::NewFile : MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        case QMessageBox::Save:
            return MsgAnswer::SaveAs;
        // Cancel has no case of its own: it lands here with whatever else exec returns, and the
        // answer then depends on the button set alone.
        default:
            break;
    }
    return SafeAnswer(request.buttons);
}

}  // namespace

// Replies come back through the handler's return value, so the caller waits until the box is
// closed.
void InstallQtMessageBoxes() {
    SetMessageHandler(ShowQtMessage);
}
