/*
 * Lists the matches for the user to pick from and leaves the pick in public fields for the caller.
 * Rows are added in the order of m_Choices, so a row number is also the index of its match. OK, a
 * double click and Information go through Close, which notes which of them it was, and then
 * through accept, which copies the chosen match out. Cancel goes to QDialog::reject and leaves the
 * result fields as they were.
 */
#include "CommonNameChoiceDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "TextHelpers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CCommonNameChoiceDlg::CCommonNameChoiceDlg(QWidget* parent, const std::string& text,
                                           std::vector<CommonNameMatch> choices, Purpose purpose)
    : QDialog(parent), m_Choices(std::move(choices)) {
    setWindowTitle(tr("Choose an Object"));
    m_List = new QListWidget(this);
    m_List->setObjectName("list1009");
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const CommonNameMatch& choice : m_Choices)
        m_List->addItem(QString("%1  (%2)").arg(FromCp1252(choice.Name), FromCp1252(choice.Designation)));
    if (m_List->count() > 0) m_List->setCurrentRow(0);
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { Close(0); });

    // Objects that all carry one name are said to be called so.
    const bool oneName = !m_Choices.empty() &&
                         std::all_of(m_Choices.begin(), m_Choices.end(), [this](const CommonNameMatch& c) {
                             // Names are compared by search key, so two spellings with the same
                             // key count as one name. The empty test above runs first, which keeps
                             // front() valid here.
                             return SearchKeyOf(c.Name) == SearchKeyOf(m_Choices.front().Name);
                         });
    auto* caption = new QLabel(
        oneName
            ? tr("Several objects are called \"%1\". &Choose one:").arg(FromCp1252(m_Choices.front().Name))
            : tr("Several objects have a common name that begins with \"%1\". &Choose one:")
                  .arg(FromCp1252(text)),
        this);
    caption->setWordWrap(true);
    // The buddy makes the caption's mnemonic, Alt+C, move the focus to the list.
    caption->setBuddy(m_List);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("buttonOK");
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("buttonCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Close(0); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (purpose == kGoTo) {
        ok->setText(tr("&Go To"));
        QPushButton* information = MakeButton(324, tr("&Information"), this);
        // A button with ActionRole triggers neither accepted nor rejected, so it needs its own
        // connection to close the dialog.
        buttons->addButton(information, QDialogButtonBox::ActionRole);
        connect(information, &QPushButton::clicked, this, [this] { Close(1); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_List, 1);
    layout->addWidget(buttons);
    m_List->setFocus();
}

void CCommonNameChoiceDlg::Close(int information) {
    ShowInformation = information;
    accept();
}

void CCommonNameChoiceDlg::accept() {
    const QListWidgetItem* item = m_List->currentItem();
    // An item can stay current after it is deselected, so both are checked. Without a selected
    // item the row is -1 and both results become empty strings, though the dialog still closes as
    // accepted.
    const int row = item && item->isSelected() ? m_List->row(item) : -1;
    Designation = row >= 0 ? m_Choices[static_cast<size_t>(row)].Designation : std::string();
    Name = row >= 0 ? m_Choices[static_cast<size_t>(row)].Name : std::string();
    QDialog::accept();
}
