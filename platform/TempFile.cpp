#include "TempFile.h"

#include <QDir>
#include <QTemporaryFile>

std::string TempFolder() {
    return QDir::tempPath().toStdString();
}

std::string MakeTempFile(const std::string& prefix, const std::string& suffix, const std::string& folder) {
    const QString dir = folder.empty() ? QDir::tempPath() : QString::fromStdString(folder);
    QTemporaryFile file(dir + '/' + QString::fromStdString(prefix) + "XXXXXX" +
                        QString::fromStdString(suffix));
    file.setAutoRemove(false);
    if (!file.open()) return std::string();
    return file.fileName().toStdString();
}
