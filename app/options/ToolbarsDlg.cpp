/*
 * Shows one check box per bar and copies their states to and from the Visible flags, both indexed
 * by the Bar enum. The boxes start unchecked until UpdateData(false) is called; OK writes the
 * flags through accept, while Cancel goes straight to reject and leaves them as they were.
 */
#include "ToolbarsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CToolbarsDlg::CToolbarsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ToolbarsDlg");
    setWindowTitle(tr("Toolbars"));
    auto* layout = new QVBoxLayout(this);
    // Indexed by Bar, so a text moved here without the enum would label another bar's flag.
    const QString texts[kBarCount] = {tr("&Set View"),   tr("&Modify View"), tr("&Time"),
                                      tr("Obj&ects"),    tr("&Lines"),       tr("M&isc"),
                                      tr("Status &Bar"), tr("&Annotation"),  tr("Sc&roll")};
    for (int i = 0; i < kBarCount; ++i) {
        m_Boxes[i] = new QCheckBox(texts[i], this);
        // kStatusBar is 6, which names its box "check406".
        m_Boxes[i]->setObjectName(QString("check%1").arg(400 + i));
        layout->addWidget(m_Boxes[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolbarsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CToolbarsDlg::UpdateData(bool save) {
    for (int i = 0; i < kBarCount; ++i) {
        if (save)
            Visible[i] = m_Boxes[i]->isChecked();
        else
            m_Boxes[i]->setChecked(Visible[i]);
    }
}

void CToolbarsDlg::accept() {
    UpdateData(true);
    QDialog::accept();
}
