#include "AnnotationDialogs.h"

#include "Codec.h"
#include "DialogExchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
}  // namespace

CTextAnnotationDlg::CTextAnnotationDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TextAnnotationDlg");
    setWindowTitle(tr("Text Annotation"));
    m_Text = new QPlainTextEdit(this);
    m_Text->setObjectName("edit271");
    m_Anchor = new QComboBox(this);
    m_Anchor->setObjectName("combo520");
    m_Anchor->addItems(
        {tr("Top left"), tr("Bottom left"), tr("Top right"), tr("Bottom right"), tr("Centre")});
    m_Border = new QLineEdit(this);
    m_Border->setObjectName("edit523");
    m_OnWindow = new QCheckBox(tr("Pinned to the window"), this);
    m_OnWindow->setObjectName("check521");
    m_Opaque = new QCheckBox(tr("Opaque background"), this);
    m_Opaque->setObjectName("check522");
    auto* form = new QFormLayout;
    form->addRow(tr("Anchor"), m_Anchor);
    form->addRow(tr("Border (points)"), m_Border);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Text);
    layout->addLayout(form);
    layout->addWidget(m_OnWindow);
    layout->addWidget(m_Opaque);
    layout->addWidget(OkCancel(this));
}

int CTextAnnotationDlg::exec() {
    QString text = FromCp1252(Text);
    text.remove(QLatin1Char('\r'));
    m_Text->setPlainText(text);
    m_Anchor->setCurrentIndex(Anchor >= 0 && Anchor <= 4 ? Anchor : 0);
    m_Border->setText(QString::number(Border));
    m_OnWindow->setChecked(OnWindow);
    m_Opaque->setChecked(Opaque);
    m_Text->setFocus();
    return QDialog::exec();
}

void CTextAnnotationDlg::accept() {
    int border = 0;
    if (!TakeInt(m_Border, 0, 72, border)) return;
    QString text = m_Text->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    Text = ToCp1252(text);
    Anchor = m_Anchor->currentIndex();
    Border = border;
    OnWindow = m_OnWindow->isChecked();
    Opaque = m_Opaque->isChecked();
    QDialog::accept();
}

CLineAnnotationDlg::CLineAnnotationDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("LineAnnotationDlg");
    setWindowTitle(tr("Line Annotation"));
    m_Arrows = new QComboBox(this);
    m_Arrows->setObjectName("combo530");
    m_Arrows->addItems({tr("No arrows"), tr("Arrow at the end"), tr("Arrows at both ends")});
    m_Thickness = new QLineEdit(this);
    m_Thickness->setObjectName("edit531");
    auto* form = new QFormLayout;
    form->addRow(tr("Arrows"), m_Arrows);
    form->addRow(tr("Thickness (quarter points)"), m_Thickness);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

int CLineAnnotationDlg::exec() {
    m_Arrows->setCurrentIndex(Arrows >= 0 && Arrows <= 2 ? Arrows : 0);
    m_Thickness->setText(QString::number(Thickness));
    return QDialog::exec();
}

void CLineAnnotationDlg::accept() {
    int thickness = 0;
    if (!TakeInt(m_Thickness, 0, 400, thickness)) return;
    Arrows = m_Arrows->currentIndex();
    Thickness = thickness;
    QDialog::accept();
}
