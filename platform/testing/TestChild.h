// Test support: a piece of a test run in a child process of its own (fork), for what only another
// process shows: locks the kernel holds per process, a process that ends without cleaning up, and
// an ordinary user where the tests run as root (root writes where an ordinary user cannot).
//
// Parent and child talk in lines over two pipes: Say sends one, Hear waits for one (with a
// generous deadline, so that a child that hangs fails the test instead of stopping it). The
// child's body runs and the child then ends with _exit, running no destructors or exit handlers
// of the test program it was copied from.
#pragma once

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The user and group an ordinary user's child becomes when the tests run as root.
inline constexpr uid_t kTestOrdinaryUser = 65534;

class CTestChild {
public:
    static constexpr int kDeadlineMs = 60000;

    using Body = std::function<int(CTestChild&)>;

    // Starts body in a child. asOrdinaryUser: when the tests run as root, the child first gives
    // up root for user and group kTestOrdinaryUser (and ends with 125 if it cannot).
    explicit CTestChild(const Body& body, bool asOrdinaryUser = false) {
        int down[2] = {-1, -1};
        int up[2] = {-1, -1};
        if (pipe(down) != 0 || pipe(up) != 0) return;
        m_Pid = fork();
        if (m_Pid == 0) {
            close(down[1]);
            close(up[0]);
            m_Read = down[0];
            m_Write = up[1];
            if (asOrdinaryUser && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kTestOrdinaryUser) != 0 ||
                 setuid(kTestOrdinaryUser) != 0))
                _exit(125);
            _exit(body(*this));
        }
        close(down[0]);
        close(up[1]);
        m_Read = up[0];
        m_Write = down[1];
    }
    ~CTestChild() {
        if (m_Pid > 0 && !m_Reaped) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Read >= 0) close(m_Read);
        if (m_Write >= 0) close(m_Write);
    }
    CTestChild(const CTestChild&) = delete;
    CTestChild& operator=(const CTestChild&) = delete;

    bool Started() const { return m_Pid > 0; }
    pid_t Pid() const { return m_Pid; }

    // One line to the other side.
    void Say(const std::string& line) {
        const std::string text = line + '\n';
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(m_Write, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    // The next line from the other side; empty when it has gone quiet past the deadline or ended.
    std::string Hear() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        for (;;) {
            const size_t end = m_Heard.find('\n');
            if (end != std::string::npos) {
                std::string line = m_Heard.substr(0, end);
                m_Heard.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::string();
            pollfd wait{m_Read, POLLIN, 0};
            const int ready = poll(&wait, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::string();
            char buffer[512];
            const ssize_t n = read(m_Read, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::string();
            m_Heard.append(buffer, static_cast<size_t>(n));
        }
    }

    // In the parent: waits for the child's end (with the deadline); its exit status, or -1 when
    // it did not end or was ended by a signal.
    int Wait() {
        if (m_Pid <= 0 || m_Reaped) return -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(m_Pid, &status, WNOHANG);
            if (done == m_Pid) break;
            if (done < 0 && errno != EINTR) return -1;
            if (std::chrono::steady_clock::now() > deadline) return -1;
            // The child reports nothing while it ends: wait on its pipe, which closes when it does.
            pollfd wait{m_Read, POLLIN, 0};
            poll(&wait, 1, 20);
            if (wait.revents & (POLLIN | POLLHUP)) {
                char buffer[512];
                const ssize_t n = read(m_Read, buffer, sizeof buffer);
                if (n > 0) m_Heard.append(buffer, static_cast<size_t>(n));
            }
        }
        m_Reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_Pid = -1;
    int m_Read = -1;
    int m_Write = -1;
    bool m_Reaped = false;
    std::string m_Heard;
};

// Lets a child that has become the ordinary user work in folder (it owns the folder and what is
// in it, and may pass through the folders above it up to root) while it lives; a no-op for tests
// that do not run as root. Puts owners and modes back when it goes.
class CTestOrdinaryUserFolder {
public:
    CTestOrdinaryUserFolder(const std::string& folder, const std::string& root) {
        if (geteuid() != 0) return;
        namespace fs = std::filesystem;
        for (fs::path p = fs::path(folder).parent_path(); !p.empty(); p = p.parent_path()) {
            Remember(p.string());
            struct stat info {};
            if (stat(p.c_str(), &info) == 0) chmod(p.c_str(), (info.st_mode & 07777) | S_IXOTH);
            if (p.string() == root || p == p.root_path()) break;
        }
        Remember(folder);
        chown(folder.c_str(), kTestOrdinaryUser, kTestOrdinaryUser);
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            Remember(entry.path().string());
            lchown(entry.path().c_str(), kTestOrdinaryUser, kTestOrdinaryUser);
        }
    }
    ~CTestOrdinaryUserFolder() {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            chown(it->path.c_str(), it->uid, it->gid);
            chmod(it->path.c_str(), it->mode);
        }
    }
    CTestOrdinaryUserFolder(const CTestOrdinaryUserFolder&) = delete;
    CTestOrdinaryUserFolder& operator=(const CTestOrdinaryUserFolder&) = delete;

private:
    struct Saved {
        std::string path;
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    void Remember(const std::string& path) {
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0)
            m_Saved.push_back({path, info.st_uid, info.st_gid, info.st_mode & 07777});
    }
    std::vector<Saved> m_Saved;
};
