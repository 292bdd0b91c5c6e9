// Test support: a piece of a test run in a child process of its own (fork), for what only another
// process shows: locks the kernel holds per process, a process that ends without cleaning up, and
// an ordinary user where the tests run as root (root writes where an ordinary user cannot).
//
// Parent and child talk in lines over two pipes: Say sends one, Hear waits for one (with a
// generous deadline, so that a child that hangs fails the test instead of stopping it). The
// child's body runs and the child then ends with _exit, running no destructors or exit handlers
// of the test program it was copied from.
#pragma once

#include "TestEnvironment.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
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
    // up root for user and group kTestOrdinaryUser (and ends with 125 if it cannot), and takes a
    // temporary folder of that user's own (TMPDIR), as a user's session has one: the one the tests
    // were given may be root's alone.
    explicit CTestChild(const Body& body, bool asOrdinaryUser = false) {
        int down[2] = {-1, -1};
        int up[2] = {-1, -1};
        if (pipe(down) != 0 || pipe(up) != 0) return;
        const bool becomeOrdinary = asOrdinaryUser && geteuid() == 0;
        const std::string temporary = becomeOrdinary ? OrdinaryUserTemporaryFolder() : std::string();
        m_Pid = fork();
        if (m_Pid == 0) {
            close(down[1]);
            close(up[0]);
            m_Read = down[0];
            m_Write = up[1];
            if (becomeOrdinary && (setgroups(0, nullptr) != 0 || setgid(kTestOrdinaryUser) != 0 ||
                                   setuid(kTestOrdinaryUser) != 0))
                _exit(125);
            if (!temporary.empty()) setenv("TMPDIR", temporary.c_str(), 1);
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
    // A temporary folder of the ordinary user's own, under the test root (rwx------); empty when it
    // could not be made.
    static std::string OrdinaryUserTemporaryFolder() {
        const std::string folder = TestRoot() + "/ordinary-user-tmp";
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
        if (chown(folder.c_str(), kTestOrdinaryUser, kTestOrdinaryUser) != 0 ||
            chmod(folder.c_str(), 0700) != 0)
            return std::string();
        return folder;
    }

    pid_t m_Pid = -1;
    int m_Read = -1;
    int m_Write = -1;
    bool m_Reaped = false;
    std::string m_Heard;
};

// Lets a child that has become the ordinary user work in folder (it owns the folder and what is
// in it, and may pass through every folder above it) while it lives; a no-op for tests that do not
// run as root. Puts owners and modes back when it goes.
//
// The test root and what is in it are this test program's own. The folders above it are not: the
// temporary folder the tests were given may be root's own, closed to others (mktemp -d makes it
// rwx------), and test programs running at the same time pass through it too. Such a folder is
// opened for passage while any of them needs it: each holds a shared lock on it meanwhile, the
// one that opens it leaves a mark in it, and the last to leave closes it again (a mark left by a
// program that was killed is put right by the next).
class CTestOrdinaryUserFolder {
public:
    explicit CTestOrdinaryUserFolder(const std::string& folder) {
        if (geteuid() != 0) return;
        namespace fs = std::filesystem;
        const fs::path root = TestRoot();
        bool aboveRoot = false;
        for (fs::path p = fs::path(folder).parent_path(); !p.empty(); p = p.parent_path()) {
            if (aboveRoot) {
                OpenSharedPassage(p.string());
            } else {
                Remember(p.string());
                struct stat info {};
                if (stat(p.c_str(), &info) == 0) chmod(p.c_str(), (info.st_mode & 07777) | S_IXOTH);
            }
            if (p == root) aboveRoot = true;
            if (p == p.root_path()) break;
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
        // From the test root up, as they were opened.
        for (const Passage& passage : m_Passages) {
            if (flock(passage.fd, LOCK_EX | LOCK_NB) == 0 && access(Mark(passage.path).c_str(), F_OK) == 0) {
                // Nobody else passes through it now: closed again, then the mark goes.
                struct stat info {};
                if (fstat(passage.fd, &info) == 0) fchmod(passage.fd, (info.st_mode & 07777) & ~S_IXOTH);
                unlink(Mark(passage.path).c_str());
            }
            close(passage.fd);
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
    struct Passage {
        std::string path;
        int fd;
    };
    void Remember(const std::string& path) {
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0)
            m_Saved.push_back({path, info.st_uid, info.st_gid, info.st_mode & 07777});
    }
    // The mark of a folder above the test root that test programs opened for passage.
    static std::string Mark(const std::string& folder) { return folder + "/.corvex-test-passage"; }
    // A folder above the test root: one that others may pass through of its own, and that no test
    // program opened, is left alone; otherwise it is opened (the mark first) and held shared.
    void OpenSharedPassage(const std::string& folder) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        flock(fd, LOCK_EX);
        struct stat info {};
        bool opened = access(Mark(folder).c_str(), F_OK) == 0;
        if (fstat(fd, &info) == 0 && (info.st_mode & S_IXOTH) == 0) {
            const int mark = open(Mark(folder).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (mark >= 0) {
                close(mark);
                opened = fchmod(fd, (info.st_mode & 07777) | S_IXOTH) == 0;
            }
        }
        if (!opened) {
            close(fd);
            return;
        }
        flock(fd, LOCK_SH);
        m_Passages.push_back({folder, fd});
    }
    std::vector<Saved> m_Saved;
    std::vector<Passage> m_Passages;
};
