#include "GridDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

CGridOptionsDlg::CGridOptionsDlg(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const QString labels[4] = {tr("Lowest level:"), tr("Highest level:"), tr("Lowest level (reduced):"),
                               tr("Highest level (reduced):")};
    for (int i = 0; i < 4; ++i) {
        m_Levels[i] = new QSpinBox(this);
        m_Levels[i]->setRange(0, 10);
        form->addRow(labels[i], m_Levels[i]);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CGridOptionsDlg::exec() {
    int* fields[4] = {&LevelLow, &LevelHigh, &LevelLow2, &LevelHigh2};
    for (int i = 0; i < 4; ++i)
        m_Levels[i]->setValue(*fields[i]);
    const int result = QDialog::exec();
    if (result == QDialog::Accepted)
        for (int i = 0; i < 4; ++i)
            *fields[i] = m_Levels[i]->value();
    return result;
}
