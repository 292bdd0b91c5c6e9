#pragma once

// A shared library opened at the first call of one of its functions instead of when the program
// starts. A library with a long chain of dependencies costs every start of the program the loading,
// relocation and initialisers of all of them, though a session may never call it (the picture
// and download libraries pull in image codecs, TLS, Kerberos and LDAP). Objects of this class are
// meant to be static: the library, once opened, stays for the life of the process.
#include <dlfcn.h>

#include <mutex>

class CLazyLibrary {
public:
    // `soname`: the library's run-time name (libname.so.N), looked for as the dynamic linker looks
    // for the libraries a program names.
    explicit constexpr CLazyLibrary(const char* soname) : m_Soname(soname) {}
    CLazyLibrary(const CLazyLibrary&) = delete;
    CLazyLibrary& operator=(const CLazyLibrary&) = delete;

    // The library's function `name` as a pointer of type Function (the function's own declared
    // type, decltype(&name)); null when the library cannot be opened or lacks the function. The
    // library is opened by the first call from any thread.
    template <class Function>
    Function Symbol(const char* name) {
        std::call_once(m_Opened, [this] { m_Handle = dlopen(m_Soname, RTLD_NOW | RTLD_LOCAL); });
        return m_Handle ? reinterpret_cast<Function>(dlsym(m_Handle, name)) : nullptr;
    }

private:
    const char* m_Soname;
    std::once_flag m_Opened;
    void* m_Handle = nullptr;
};
