// The program's save dialogs. A name typed without a dot gets the dialog's default extension
// before the dialog checks whether the file exists, so the question "already exists, replace it?"
// is asked of the file that will really be written. Only Qt's own dialog can do that: a desktop
// dialog asks about the name as typed, and the extension would be added after it has closed, so
// an existing file would be replaced unasked. The default extension follows the chosen file type:
// a type whose first pattern is "*.ext" gives "ext"; any other ("All Files (*.*)") the
// extension the dialog was made with.
#pragma once

#include <QFileDialog>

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
