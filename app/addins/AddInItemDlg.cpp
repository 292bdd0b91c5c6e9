#include "AddInItemDlg.h"

#include "AddInTokens.h"
#include "Codec.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SaveFileDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kNoMenuText = "Please enter the text to be displayed\non the menu for this add-in.";
constexpr const char* kNoCommand =
    "Please enter the command line to be executed\nwhen this add-in is selected from the menu.";
constexpr const char* kSelectPlaceholder =
    "Please select an item from the list\nbefore clicking the \"Insert\" button.";

}  // namespace

CAddInItemDlg::CAddInItemDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AddInItemDlg");
    setWindowTitle(tr("Add-In Program"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_MenuText = new QLineEdit(this);
    m_MenuText->setObjectName("edit889");
    m_MenuText->setMaxLength(static_cast<int>(AddInEntry::kMenuTextSize) - 1);
    form->addRow(tr("&Menu text:"), m_MenuText);
    auto* commandRow = new QHBoxLayout;
    m_Command = new QLineEdit(this);
    m_Command->setObjectName("edit184");
    m_Command->setMaxLength(static_cast<int>(AddInEntry::kCommandSize) - 1);
    m_Command->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
    commandRow->addWidget(m_Command, 1);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    browse->setObjectName("button635");
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CAddInItemDlg::OnBrowse);
    commandRow->addWidget(browse);
    auto* commandCaption = new QLabel(tr("Command &line or URL:"), this);
    commandCaption->setBuddy(m_Command);
    form->addRow(commandCaption, commandRow);
    layout->addLayout(form);

    auto* valuesCaption = new QLabel(tr("&Values of the chart that can be inserted into the command:"), this);
    layout->addWidget(valuesCaption);
    auto* listRow = new QHBoxLayout;
    m_Placeholders = new QListWidget(this);
    valuesCaption->setBuddy(m_Placeholders);
    m_Placeholders->setObjectName("list182");
    for (const AddInPlaceholder& p : AddInPlaceholders())
        m_Placeholders->addItem(QString::fromUtf8(p.description));
    connect(m_Placeholders, &QListWidget::itemDoubleClicked, this, [this] { OnInsert(); });
    listRow->addWidget(m_Placeholders, 1);
    auto* insert = new QPushButton(tr("&Insert"), this);
    insert->setObjectName("button890");
    insert->setAutoDefault(false);
    connect(insert, &QPushButton::clicked, this, &CAddInItemDlg::OnInsert);
    listRow->addWidget(insert, 0, Qt::AlignTop);
    layout->addLayout(listRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddInItemDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Programs here carry no file name extension to filter them by: the dialog shows every file.
    ChooseProgram = [this](const QString& folder, QString& path) {
        QFileDialog dialog(this, tr("Select Add-In Program"), FileDialogStart(folder),
                           QStringLiteral("All Files (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        path = dialog.selectedFiles().first();
        return true;
    };
}

int CAddInItemDlg::exec() {
    m_MenuText->setText(FromCp1252(Entry.MenuText));
    m_Command->setText(FromCp1252(Entry.Command));
    return QDialog::exec();
}

void CAddInItemDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_MenuText->setFocus();
    m_MenuText->selectAll();
}

void CAddInItemDlg::accept() {
    if (m_MenuText->text().isEmpty()) {
        ShowMessage(kNoMenuText, MsgIcon::Error);
        m_MenuText->setFocus();
        return;
    }
    if (m_Command->text().isEmpty()) {
        ShowMessage(kNoCommand, MsgIcon::Error);
        m_Command->setFocus();
        return;
    }
    Entry.MenuText = ToCp1252(m_MenuText->text());
    Entry.Command = ToCp1252(m_Command->text());
    QDialog::accept();
}

void CAddInItemDlg::OnInsert() {
    const int row = m_Placeholders->currentRow();
    if (row < 0 || m_Placeholders->selectedItems().isEmpty()) {
        ShowMessage(kSelectPlaceholder, MsgIcon::Error);
        return;
    }
    const std::span<const AddInPlaceholder> placeholders = AddInPlaceholders();
    m_Command->setText(m_Command->text() + QString::fromUtf8(placeholders[static_cast<size_t>(row)].token));
    m_Command->setCursorPosition(static_cast<int>(m_Command->text().size()));
    m_Command->setFocus();
}

void CAddInItemDlg::OnBrowse() {
    const QString folder = QString::fromStdString(GetProfileString("Paths", "AddIn"));
    QString path;
    if (!ChooseProgram || !ChooseProgram(folder, path)) return;
    // A path with blanks or quotes is quoted, so that the add-in's command line keeps it one word.
    QString command = path;
    if (command.contains(QLatin1Char(' ')) || command.contains(QLatin1Char('\t')) ||
        command.contains(QLatin1Char('"')))
        command = QLatin1Char('"') + command.replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                  QLatin1Char('"');
    m_Command->setText(command);
    WriteProfileString("Paths", "AddIn", QFileInfo(path).absolutePath().toStdString() + "/");
}
