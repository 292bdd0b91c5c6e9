// Test support: a locale whose decimal separator is a comma, built with localedef into a scratch
// folder (no root and no locale package needed) and put in force for the life of the object, so
// tests can show that numbers in files and in the profile ignore the user's locale.
#pragma once

#include <string>

class CScopedCommaLocale {
public:
    CScopedCommaLocale();
    ~CScopedCommaLocale();
    CScopedCommaLocale(const CScopedCommaLocale&) = delete;
    CScopedCommaLocale& operator=(const CScopedCommaLocale&) = delete;

    // False (with the reason in Why) when the locale could not be built or set; tests then skip.
    bool Active() const { return m_active; }
    const std::string& Why() const { return m_why; }

private:
    bool m_active = false;
    std::string m_why;
};
