/*
 * Carries the download addresses from the settings to the screen and back. EditAddresses copies
 * the settings into the dialog's public strings, exec puts those into the edits, and accept checks
 * the element addresses and copies the text back to the strings. The settings and the profile
 * change only after accept has let the dialog close, so Cancel leaves both as they were. A further
 * address would need its line in each of these steps.
 */
#include "ConfigureDownloadedDataDlg.h"

#include "ChartProgram.h"
#include "Download.h"
#include "DownloadTransfer.h"
#include "MessageBox.h"
#include "Profile.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CConfigureDownloadedDataDlg::CConfigureDownloadedDataDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ConfigureDownloadedDataDlg");
    setWindowTitle(tr("Download Addresses"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The object name built here, such as "edit937", is what Edit(id) searches for, so the two
    // must build it in the same way.
    auto addEdit = [&](int id, const QString& label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString("edit%1").arg(id));
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60);
        form->addRow(label, edit);
        return edit;
    };
    m_Comet = addEdit(937, tr("Co&met elements:"));
    m_Asteroid = addEdit(938, tr("&Asteroid elements:"));
    m_Satellite = addEdit(939, tr("&Satellite elements:"));
    m_Image = addEdit(940, tr("Object &pictures:"));
    m_BGImage = addEdit(941, tr("&Background pictures:"));
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CConfigureDownloadedDataDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Gives null for an id that no edit was created with, that is, outside 937 to 941.
QLineEdit* CConfigureDownloadedDataDlg::Edit(int id) const {
    return findChild<QLineEdit*>(QString("edit%1").arg(id));
}

// The edits are filled here and not in the constructor, because the caller sets the strings
// between the two.
int CConfigureDownloadedDataDlg::exec() {
    m_Comet->setText(QString::fromStdString(URLComet));
    m_Asteroid->setText(QString::fromStdString(URLAsteroid));
    m_Satellite->setText(QString::fromStdString(URLSatellite));
    m_Image->setText(QString::fromStdString(URLImage));
    m_BGImage->setText(QString::fromStdString(URLBGImage));
    return QDialog::exec();
}

// The address is parsed first, since its service is known only once it has been split into parts.
// On failure the text stays in the edit, selected, so that typing replaces it.
bool CConfigureDownloadedDataDlg::CheckAddress(QLineEdit* edit, const char* invalidMessage) {
    DownloadURL parts;
    const char* message = nullptr;
    if (!ParseDownloadURL(edit->text().trimmed().toStdString(), parts))
        message = invalidMessage;
    else if (!IsDownloadServiceSupported(parts.service))
        message = kDownloadProtocolMessage;
    if (!message) return true;
    ShowMessage(message, MsgIcon::Error);
    edit->setFocus();
    edit->selectAll();
    return false;
}

void CConfigureDownloadedDataDlg::accept() {
    // A refused address returns before any string is set and before QDialog::accept, so the dialog
    // stays open and the strings keep their old values.
    if (!CheckAddress(m_Comet, "Please enter a valid comet download URL")) return;
    if (!CheckAddress(m_Asteroid, "Please enter a valid asteroid download URL")) return;
    if (!CheckAddress(m_Satellite, "Please enter a valid satellite download URL")) return;
    // Trimmed again, because CheckAddress trims only its own copy of the text.
    URLComet = m_Comet->text().trimmed().toStdString();
    URLAsteroid = m_Asteroid->text().trimmed().toStdString();
    URLSatellite = m_Satellite->text().trimmed().toStdString();
    URLImage = m_Image->text().toStdString();
    URLBGImage = m_BGImage->text().toStdString();
    QDialog::accept();
}

bool CConfigureDownloadedDataDlg::EditAddresses(ProgramSettings& app, QWidget* parent) {
    CConfigureDownloadedDataDlg dialog(parent);
    dialog.URLComet = app.URLComet;
    dialog.URLAsteroid = app.URLAsteroid;
    dialog.URLSatellite = app.URLSatellite;
    dialog.URLImage = app.URLImage;
    dialog.URLBGImage = app.URLBGImage;
    if (dialog.exec() != QDialog::Accepted) return false;
    app.URLComet = dialog.URLComet;
    app.URLAsteroid = dialog.URLAsteroid;
    app.URLSatellite = dialog.URLSatellite;
    app.URLImage = dialog.URLImage;
    app.URLBGImage = dialog.URLBGImage;
    WriteProfileString("Download", "URLComet", app.URLComet);
    WriteProfileString("Download", "URLAsteroid", app.URLAsteroid);
    WriteProfileString("Download", "URLSatellite", app.URLSatellite);
    WriteProfileString("Download", "URLImage", app.URLImage);
    WriteProfileString("Download", "URLBGImage", app.URLBGImage);
    return true;
}
