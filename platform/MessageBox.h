// Message boxes in the program's conventions: short sentences, "\n" line breaks, an icon that says
// what kind of message it is, and OK, OK/Cancel, Yes/No, Yes/No/Cancel or Retry/Cancel buttons
// (Retry/Save As.../Cancel for a file that could not be saved; Save to New File/Save As.../Cancel
// for one that refuses the save, when a new file beside it can take the work).
//
// Everything goes through ShowMessage, whose handler the UI replaces by real dialogs
// (InstallQtMessageBoxes in platform_ui) and tests replace by a recorder (CMessageRecorder).
// Without a handler the text goes to stderr and the safe answer is given: OK, Cancel or No.
// Texts are UTF-8.
#pragma once

#include <functional>
#include <optional>
#include <string>

enum class MsgIcon { None, Error, Information, Warning, Question };
enum class MsgButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    RetrySaveAsCancel,
    NewFileSaveAsCancel
};
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, SaveAs, NewFile };

struct MessageRequest {
    std::string text;
    MsgIcon icon = MsgIcon::Error;
    MsgButtons buttons = MsgButtons::Ok;
    std::string caption;  // empty: the program's name
    // The button that Enter presses; unset: the first one.
    std::optional<MsgAnswer> defaultAnswer;
};

using MessageHandler = std::function<MsgAnswer(const MessageRequest&)>;

MsgAnswer ShowMessage(const std::string& text, MsgIcon icon = MsgIcon::Error,
                      MsgButtons buttons = MsgButtons::Ok, const std::string& caption = std::string());
// The same with the button that Enter presses (No for questions whose safe answer is No).
MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons, MsgAnswer defaultAnswer);
// Installs a handler and returns the one it replaces (an empty handler restores the default).
MessageHandler SetMessageHandler(MessageHandler handler);
// The answer a box gives when nobody can answer: OK, else Cancel, else No.
MsgAnswer SafeAnswer(MsgButtons buttons);
