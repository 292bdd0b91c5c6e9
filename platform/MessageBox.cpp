#include "MessageBox.h"

#include <cstdio>
#include <utility>

namespace {

MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}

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
    return "message";
}

}  // namespace

MsgAnswer SafeAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel:
            return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
    }
    return MsgAnswer::Cancel;
}

MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons, const std::string& caption) {
    MessageRequest request{text, icon, buttons, caption};
    if (Handler()) return Handler()(request);
    std::fprintf(stderr, "[%s] %s\n", IconName(icon), text.c_str());
    return SafeAnswer(buttons);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}
