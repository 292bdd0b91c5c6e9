#include "Launch.h"

#include <QProcess>
#include <QStringList>

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> out;
    for (const QString& part : QProcess::splitCommand(QString::fromStdString(commandLine)))
        out.push_back(part.toStdString());
    return out;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
    if (program.empty()) return false;
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), args,
                                   QString::fromStdString(workingFolder));
}
