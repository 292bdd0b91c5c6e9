/*
 * Asks the user for target list files through Qt dialogs, translating the program's filter strings
 * into Qt's form. Both choosers return false when nothing was chosen and otherwise hand back the
 * path as UTF-8.
 */
#include "TargetListPromptsQt.h"

#include "SaveFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read as pairs of description and patterns; an unpaired last part is ignored. The
    // empty parts left by a closing "||" are dropped by the description test below.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        if (description.isEmpty()) continue;
        // Qt separates patterns by spaces: "*.a;*.b" becomes "*.a *.b".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses of the description.
        if (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// The file shown first, else the folder: what the request names when it still leads somewhere,
// else its own folder, else the user's documents folder.
QString StartOf(const TargetListFileRequest& request) {
    return FileDialogStart(request.initialPath, request.folder);
}

}  // namespace

bool CTargetListPromptsQt::ChooseSaveFile(const TargetListFileRequest& request, std::string& path) {
    CSaveFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                           StartOf(request), QtNameFilters(request.filter),
                           QString::fromStdString(request.defaultExtension));
    // An empty result means cancelled, and path is then emptied as well, unlike in ChooseOpenFile,
    // which leaves it alone.
    path = dialog.Choose().toStdString();
    return !path.empty();
}

bool CTargetListPromptsQt::ChooseOpenFile(const TargetListFileRequest& request, QWidget* owner,
                                          std::string& path) {
    // Without an owner the active window becomes the parent, so the dialog still opens above the
    // window in use.
    QFileDialog dialog(owner ? owner : QApplication::activeWindow(), QString::fromStdString(request.title),
                       StartOf(request), QtNameFilters(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().front().toStdString();
    return true;
}
