// Test support, for trying the program by hand: a library preloaded into it (LD_PRELOAD) that
// refuses the process an inotify instance, as the kernel does when the user's limit of instances
// (fs.inotify.max_user_instances, shared by every program the user runs) is reached. Every call of
// inotify_init and inotify_init1 fails with EMFILE; with CORVEX_REFUSE_INOTIFY set to a number n,
// only the first n calls fail and the later ones go through, as when another program let its
// instances go.
//
//   scripts/build --target corvex_testrefuse_inotify
//   LD_PRELOAD=$PWD/build/bin/libcorvex_testrefuse_inotify.so build/bin/corvex32
//   CORVEX_REFUSE_INOTIFY=1 LD_PRELOAD=... build/bin/corvex32
//
// Not part of the installed program.
#include <dlfcn.h>
#include <sys/inotify.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

// Whether this call is refused.
bool Refused() {
    static const long refused = [] {
        const char* count = std::getenv("CORVEX_REFUSE_INOTIFY");
        if (!count || !*count) return -1L;
        char* end = nullptr;
        const long n = std::strtol(count, &end, 10);
        return end && *end == '\0' && n >= 0 ? n : -1L;
    }();
    static std::atomic<long> calls{0};
    const long call = ++calls;
    if (refused >= 0 && call > refused) return false;
    errno = EMFILE;
    return true;
}

}  // namespace

extern "C" {

int inotify_init() {
    if (Refused()) return -1;
    static const auto next = reinterpret_cast<int (*)()>(::dlsym(RTLD_NEXT, "inotify_init"));
    return next();
}

int inotify_init1(int flags) {
    if (Refused()) return -1;
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "inotify_init1"));
    return next(flags);
}

}  // extern "C"
