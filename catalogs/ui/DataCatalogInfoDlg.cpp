#include "DataCatalogInfoDlg.h"

#include "Codec.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CDataCatalogInfoDlg::CDataCatalogInfoDlg(const std::string& name, const std::string& description,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName("DataCatalogInfoDlg");
    setWindowTitle(tr("Catalog Information"));
    auto* title = new QLabel(FromCp1252(name), this);
    title->setObjectName("static253");
    title->setTextFormat(Qt::PlainText);
    auto* notes = new QPlainTextEdit(this);
    notes->setObjectName("edit183");
    notes->setReadOnly(true);
    // The notes keep their line breaks, whichever the file used.
    QString text = FromCp1252(description);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    notes->setPlainText(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(notes);
    layout->addWidget(buttons);
}
