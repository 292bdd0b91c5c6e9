// Test support: stands in for a full disk. While it lives, no file can grow past the limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored): a write that would make a file larger fails (EFBIG) as a
// write to a full disk fails (ENOSPC), instead of ending the process. Unlike a read-only folder
// this also stops a process running as root.
#pragma once

#include <sys/resource.h>

#include <csignal>

class CScopedFileSizeLimit {
public:
    explicit CScopedFileSizeLimit(rlim_t bytes) {
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limited = m_Old;
        limited.rlim_cur = bytes;
        m_Active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~CScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    CScopedFileSizeLimit(const CScopedFileSizeLimit&) = delete;
    CScopedFileSizeLimit& operator=(const CScopedFileSizeLimit&) = delete;
    bool Active() const { return m_Active; }

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
    bool m_Active = false;
};
