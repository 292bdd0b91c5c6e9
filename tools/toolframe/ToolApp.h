// The frame of the small dialog programs: one application object per program that runs the
// program's main dialog modally and ends when it closes. The programs keep no settings of their
// own; message boxes are the Qt ones.
#pragma once

#include <QString>

#include <memory>

class QDialog;

class CToolApp {
public:
    // name: the program's name, used as the application name and in message-box captions.
    explicit CToolApp(const QString& name) : m_Name(name) {}
    virtual ~CToolApp() = default;
    CToolApp(const CToolApp&) = delete;
    CToolApp& operator=(const CToolApp&) = delete;

    // Creates the application, shows the main dialog modally and returns the exit code.
    int Run(int& argc, char** argv);

protected:
    // The program's main dialog, made once the application exists.
    virtual std::unique_ptr<QDialog> CreateMainDialog() = 0;

private:
    QString m_Name;
};
