/*
 * Edits one user symbol as text beside a drawn preview. Text becomes codes in CompileText and
 * codes become a picture in DrawPreview, with m_Codes as the only link, so they must run in that
 * order. Typing alone changes neither the codes nor the picture.
 */
#include "SymbolDlg.h"

#include "DialogHelpers.h"
#include "SymbolLanguage.h"
#include "SymbolPreview.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CSymbolDlg::CSymbolDlg(const UserSymbol& symbol, QWidget* parent) : QDialog(parent), m_Original(symbol) {
    setObjectName("SymbolDlg");
    setWindowTitle(tr("Symbol"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Name:"), this), 0, 0);
    m_Name = new QLineEdit(FileTextToEdit(symbol.Name), this);
    grid->addWidget(m_Name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Drawing:"), this), 1, 0, Qt::AlignTop);
    m_Text = new QPlainTextEdit(FileTextToEdit(symbol.DrawingText), this);
    // Tab moves to the next control instead of putting a tab character into the drawing text.
    m_Text->setTabChangesFocus(true);
    m_Text->setMinimumWidth(280);
    // Spans two rows, so the preview and the Test button stack beside it.
    grid->addWidget(m_Text, 1, 1, 2, 1);
    m_Preview = new CSymbolPreview(this);
    grid->addWidget(m_Preview, 1, 2, Qt::AlignTop | Qt::AlignHCenter);
    m_Test = new QPushButton(tr("&Test"), this);
    // Keeps Enter from running a test in place of OK.
    m_Test->setAutoDefault(false);
    grid->addWidget(m_Test, 2, 2, Qt::AlignTop);
    auto* help = new QLabel(tr("Numbers and the commands MR, MA, DR, DA and CIR, separated by commas;\n"
                               "the symbol runs from -16 to 16 units across, y upward."),
                            this);
    grid->addWidget(help, 3, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    grid->addWidget(buttons, 4, 0, 1, 3);
    connect(m_Ok, &QPushButton::clicked, this, &CSymbolDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CSymbolDlg::reject);
    connect(m_Test, &QPushButton::clicked, this, &CSymbolDlg::OnTest);
    // The first paint already shows the symbol.
    CompileText();
    DrawPreview();
}

UserSymbol CSymbolDlg::Symbol() const {
    return {EditTextToFile(m_Name->text(), m_Original.Name),
            EditTextToFile(m_Text->toPlainText(), m_Original.DrawingText)};
}

void CSymbolDlg::CompileText() {
    // A number that does not fit 16 bits is left out here; the compiled file refuses it later.
    CompileSymbolText(Symbol().DrawingText, m_Codes);
}

void CSymbolDlg::DrawPreview() {
    // The preview keeps its own copy, so a later compile shows only after another call here.
    m_Preview->SetCodes(m_Codes);
}

void CSymbolDlg::OnTest() {
    CompileText();
    DrawPreview();
}
