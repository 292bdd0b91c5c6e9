// The program's save dialogs. A name typed without a dot gets the dialog's default extension
// before the dialog checks whether the file exists, so the question "already exists, replace it?"
// is asked of the file that will really be written. Only Qt's own dialog can do that: a desktop
// dialog asks about the name as typed, and the extension would be added after it has closed, so
// an existing file would be replaced unasked. The default extension follows the chosen file type:
// a type whose first pattern is "*.ext" gives "ext"; any other ("All Files (*.*)") the
// extension the dialog was made with.
#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QString>

#include <string>

class CSaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // nameFilters in Qt's form ("Text Files (*.txt);;All Files (*)"); defaultExtension without
    // the dot.
    CSaveFileDialog(QWidget* owner, const QString& caption, const QString& folder, const QString& nameFilters,
                    const QString& defaultExtension);

    // Runs the dialog; the chosen file, or empty when cancelled.
    QString Choose();

    // The extension a name filter gives a name without one: "txt" for "Text Files (*.txt)", the
    // first of several ("*.jpg *.jpeg"); empty when the first pattern names no single extension.
    static QString FilterExtension(const QString& nameFilter);

    void accept() override;

private:
    void FollowFilter(const QString& nameFilter);

    QString m_DefaultExtension;
};

// Where the user's own files are: the documents folder, or the home folder where there is none.
QString UserDocumentsFolder();

// Where a file dialog starts. `remembered` is what the program keeps for that dialog: a folder, or
// a file (whose folder is meant and whose name is shown). It is taken when it is an absolute path
// that is there, or a new file's in a folder that is there; otherwise the dialog starts in `fallback` (the
// program's own folder, for the files it keeps itself) or, without one, in the user's documents folder, with
// a bare file name kept. Never the program's working folder, where Qt starts for an empty or relative path
// (and where a folder that has gone would send it too).
QString FileDialogStart(const QString& remembered, const QString& fallback = QString());
inline QString FileDialogStart(const std::string& remembered, const std::string& fallback = std::string()) {
    return FileDialogStart(QString::fromStdString(remembered), QString::fromStdString(fallback));
}

// Writes the whole of a file the user chose: beside it first, put in its place only when every
// byte is there, so a full disk leaves the file the user agreed to replace as it was. A file that
// cannot be made says "Unable to create file" (SaveFailureText), a write, flush or close that fails
// says "Unable to write the file", each with the reason (error icon); a save the system could not
// confirm says so (SaveReports.h). Whether the file was written.
bool SaveChosenFile(const QString& path, const QByteArray& bytes);
