// Test support: stands in for the user at the message boxes. While alive it receives every
// ShowMessage request, keeps it, and answers from a queue (then with the safe answer).
#pragma once

#include "MessageBox.h"

#include <deque>
#include <string>
#include <vector>

class CMessageRecorder {
public:
    CMessageRecorder();
    ~CMessageRecorder();
    CMessageRecorder(const CMessageRecorder&) = delete;
    CMessageRecorder& operator=(const CMessageRecorder&) = delete;

    // Queues the answer to the next message box.
    void Answer(MsgAnswer answer) { m_answers.push_back(answer); }
    const std::vector<MessageRequest>& Messages() const { return m_messages; }
    std::vector<std::string> Texts() const;
    size_t Count() const { return m_messages.size(); }
    void Clear() { m_messages.clear(); }

private:
    std::vector<MessageRequest> m_messages;
    std::deque<MsgAnswer> m_answers;
    MessageHandler m_previous;
};
