#include "SaveFileDialog.h"

#include "AtomicSave.h"
#include "Format.h"
#include "MessageBox.h"
#include "SaveReports.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

CSaveFileDialog::CSaveFileDialog(QWidget* owner, const QString& caption, const QString& folder,
                                 const QString& nameFilters, const QString& defaultExtension)
    : QFileDialog(owner, caption, folder, nameFilters), m_DefaultExtension(defaultExtension) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    FollowFilter(selectedNameFilter());
    connect(this, &QFileDialog::filterSelected, this, &CSaveFileDialog::FollowFilter);
}

QString CSaveFileDialog::Choose() {
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return QString();
    return selectedFiles().first();
}

QString CSaveFileDialog::FilterExtension(const QString& nameFilter) {
    // The patterns are what the parentheses hold ("JPEG (*.jpg *.jpeg)"); a filter without them is
    // all patterns.
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = inParentheses.match(nameFilter);
    const QString patterns = match.hasMatch() ? match.captured(1) : nameFilter;
    static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
    const QString first = patterns.split(separators, Qt::SkipEmptyParts).value(0);
    static const QRegularExpression oneExtension(QStringLiteral("^\\*\\.([^*?\\[\\].]+)$"));
    const QRegularExpressionMatch extension = oneExtension.match(first);
    return extension.hasMatch() ? extension.captured(1) : QString();
}

void CSaveFileDialog::FollowFilter(const QString& nameFilter) {
    const QString extension = FilterExtension(nameFilter);
    setDefaultSuffix(extension.isEmpty() ? m_DefaultExtension : extension);
}

void CSaveFileDialog::accept() {
    // The file type shown when Save is pressed decides, however it was chosen.
    FollowFilter(selectedNameFilter());
    // The extension goes into the typed name here rather than being left to QFileDialog, which
    // adds none to a name that is a folder in the program's working folder (it looks there, not
    // in the dialog's folder): "chart" would then be asked about, and written, without one.
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text() : QString();
    if (!typed.isEmpty() && !defaultSuffix().isEmpty() && !typed.contains(QLatin1Char('"')) &&
        !typed.startsWith(QLatin1Char('~'))) {
        const QFileInfo target(directory(), typed);
        if (!target.fileName().isEmpty() && !target.fileName().contains(QLatin1Char('.')) && !target.isDir())
            edit->setText(typed + QLatin1Char('.') + defaultSuffix());
    }
    QFileDialog::accept();
}

QString UserDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString FileDialogStart(const QString& remembered, const QString& fallback) {
    if (!remembered.isEmpty() && QDir::isAbsolutePath(remembered)) {
        const QFileInfo info(remembered);
        // What is there; or a new file (a name with an extension) in a folder that is there. A
        // name without one that is not there is a remembered folder that has gone.
        if (info.exists() ||
            (info.fileName().contains(QLatin1Char('.')) && QFileInfo(info.absolutePath()).isDir()))
            return remembered;
    }
    const QString folder =
        QDir::isAbsolutePath(fallback) && QFileInfo(fallback).isDir() ? fallback : UserDocumentsFolder();
    // A name without a folder (a proposed "Untitled.cdd") is shown in the fallback folder; a
    // relative or vanished folder leaves nothing worth keeping.
    if (!remembered.isEmpty() && !QDir::isAbsolutePath(remembered) && !remembered.contains(QLatin1Char('/')))
        return QDir(folder).filePath(remembered);
    return folder;
}

bool SaveChosenFile(const QString& path, const QByteArray& bytes) {
    const std::string name = path.toStdString();
    FileSaveError error;
    if (SaveFileAtomically(name, bytes.constData(), static_cast<size_t>(bytes.size()), &error)) {
        ReportUnconfirmedSave("file", name, error);
        return true;
    }
    // What could not be made is named (for a file that is there, the new one beside it), with the
    // reason; a write that fails says why.
    if (error.step == FileSaveError::Step::Create)
        ShowMessage(SaveFailureText(StrFormat("Unable to create file\n\"%s\"", name.c_str()), name, error),
                    MsgIcon::Error);
    else
        ShowMessage(StrFormat("Unable to write the file\n\"%s\"\n%s", name.c_str(), error.Reason().c_str()),
                    MsgIcon::Error);
    return false;
}
