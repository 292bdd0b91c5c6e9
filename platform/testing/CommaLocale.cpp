/*
 * Writes a locale source, has the localedef tool compile it and sets the result process-wide;
 * whether that worked is judged by setlocale, and the destructor returns to the C locale.
 */
#include "CommaLocale.h"

#include "TestEnvironment.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <fstream>

extern char** environ;

CScopedCommaLocale::CScopedCommaLocale() {
    const std::string folder = MakeScratchFolder("comma-locale");
    const std::string source = folder + "/comma.def";
    // The temporary stream closes at the end of this statement, so the text is on file before
    // localedef reads it.
    std::ofstream(source)
        << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
           "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n"
           "LC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
           "LC_MONETARY\ncopy \"POSIX\"\nEND LC_MONETARY\n"
           "LC_TIME\ncopy \"POSIX\"\nEND LC_TIME\n"
           "LC_MESSAGES\ncopy \"POSIX\"\nEND LC_MESSAGES\n";
    // The last part must equal the name given to setlocale, which looks it up under LOCPATH.
    const std::string output = folder + "/xx_COMMA.UTF-8";
    const char* argv[] = {"localedef", "-c", "-i", source.c_str(), "-f", "UTF-8", output.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_why = "localedef could not be started";
        return;
    }
    // The exit status is not looked at: localedef may end with warnings and still have built a
    // usable locale.
    int status = 0;
    waitpid(pid, &status, 0);
    setenv("LOCPATH", folder.c_str(), 1);
    if (!std::setlocale(LC_ALL, "xx_COMMA.UTF-8")) {
        m_why = "localedef could not build a comma locale here";
        unsetenv("LOCPATH");
        return;
    }
    m_active = true;
}

CScopedCommaLocale::~CScopedCommaLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}
