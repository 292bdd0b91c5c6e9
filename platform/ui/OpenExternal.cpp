/*
 * Hands a document or address to the desktop's handler, as a URL or else as a local path.
 */
#include "OpenExternal.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenDocumentOrUrl(const std::string& target) {
    if (target.empty()) return false;
    const QString text = QString::fromStdString(target);
    const QUrl url = QUrl(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // "C:/a.txt" parses with scheme "c", so it goes on as a path.
    if (url.isValid() && (scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto"))
        return QDesktopServices::openUrl(url);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(text));
}
