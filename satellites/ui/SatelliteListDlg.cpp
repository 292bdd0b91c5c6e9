#include "SatelliteListDlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSatelliteListDlg::CSatelliteListDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Satellites"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_File = new QLineEdit(this);
    row->addWidget(m_File);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, tr("Element File"), m_File->text(), tr("Two-Line Elements (*.txt *.tle);;All Files (*)"));
        if (!file.isEmpty()) m_File->setText(file);
    });
    row->addWidget(browse);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CSatelliteListDlg::exec() {
    m_File->setText(QString::fromStdString(TleFile));
    const int result = QDialog::exec();
    if (result == QDialog::Accepted) TleFile = m_File->text().toStdString();
    return result;
}
