/*
 * Swaps in a recording message handler and later restores the previous one, so nested recorders
 * must end in reverse order.
 */
#include "MessageRecorder.h"

CMessageRecorder::CMessageRecorder() {
    m_previous = SetMessageHandler([this](const MessageRequest& request) {
        // Kept before an answer is chosen, so requests without a queued answer are recorded too.
        m_messages.push_back(request);
        if (m_answers.empty()) return SafeAnswer(request.buttons);
        const MsgAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

CMessageRecorder::~CMessageRecorder() {
    SetMessageHandler(m_previous);
}

std::vector<std::string> CMessageRecorder::Texts() const {
    std::vector<std::string> out;
    for (const auto& m : m_messages)
        out.push_back(m.text);
    return out;
}
