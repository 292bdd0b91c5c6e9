/*
 * Both ShowMessage forms pack their arguments into a MessageRequest for Show. It asks the
 * installed handler or, with none or in unattended mode, prints the text to stderr and returns
 * SafeAnswer. The handler and the unattended flag are process-wide and changed without a lock.
 */
#include "MessageBox.h"

#include "UnattendedMessages.h"

#include <cstdio>
#include <utility>

namespace {

// Built on first use, so a handler can be installed even during another file's static
// initialisation.
MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}

bool g_unattended = false;

const char* IconName(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Error:
            return "error";
        case MsgIcon::Information:
            return "information";
        case MsgIcon::Warning:
            return "warning";
        case MsgIcon::Question:
            return "question";
        case MsgIcon::None:
            break;
    }
    // Reached by None, and by a value outside the enumeration.
    return "message";
}

}  // namespace

// Declines wherever the buttons allow it: YesNo gives No, RetrySaveAsCancel gives Cancel.
MsgAnswer SafeAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel:
        case MsgButtons::RetrySaveAsCancel:
        case MsgButtons::NewFileSaveAsCancel:
            return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
    }
    return MsgAnswer::Cancel;
}

namespace {
MsgAnswer Show(const MessageRequest& request) {
    // Unattended mode passes over an installed handler, which stays in place for when the mode
    // ends.
    if (Handler() && !g_unattended) return Handler()(request);
    std::fprintf(stderr, "[%s] %s\n", IconName(request.icon), request.text.c_str());
    return SafeAnswer(request.buttons);
}
}  // namespace

MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons, const std::string& caption) {
    return Show(MessageRequest{text, icon, buttons, caption, std::nullopt});
}

MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons, MsgAnswer defaultAnswer) {
    return Show(MessageRequest{text, icon, buttons, std::string(), defaultAnswer});
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void SetMessagesUnattended(bool unattended) {
    g_unattended = unattended;
}

bool MessagesUnattended() {
    return g_unattended;
}
