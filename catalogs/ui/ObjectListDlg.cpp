#include "ObjectListDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "FontConvert.h"
#include "MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CObjectListDlg::CObjectListDlg(Layout layout, const LogFont& listFont, QWidget* parent)
    : QDialog(parent), m_Layout(std::move(layout)), m_ListFont(listFont) {
    setWindowTitle(QString::fromStdString(m_Layout.Caption));
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list453");
    QStringList titles;
    for (const std::string& t : m_Layout.Titles)
        titles << QString::fromStdString(t);
    m_Table = new CListTable(m_List, titles,
                             [this](int a, int b, int column) { return CompareRows(a, b, column); });
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnInformation(); });

    QPushButton* copy = MakeButton(307, tr("&Copy"), this);
    QPushButton* info = MakeButton(324, tr("&Information"), this);
    QPushButton* target = MakeButton(725, tr("&Target List"), this);
    QPushButton* goTo = MakeButton(455, tr("&Go To"), this);
    connect(copy, &QPushButton::clicked, this, &CObjectListDlg::OnCopy);
    connect(info, &QPushButton::clicked, this, &CObjectListDlg::OnInformation);
    connect(target, &QPushButton::clicked, this, &CObjectListDlg::OnTargetList);
    connect(goTo, &QPushButton::clicked, this, &CObjectListDlg::OnGoTo);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &CObjectListDlg::accept);

    auto* buttons = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(copy), static_cast<QWidget*>(info),
                       static_cast<QWidget*>(target), static_cast<QWidget*>(goTo)})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* layoutBox = new QHBoxLayout(this);
    layoutBox->addWidget(m_List, 1);
    layoutBox->addLayout(buttons);
    resize(640, 420);
}

int CObjectListDlg::exec() {
    Fill();
    return QDialog::exec();
}

void CObjectListDlg::Fill() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Action = 0;
    ChosenRow = -1;
    TargetRows.clear();
    QStringList samples;
    for (const std::string& sample : m_Layout.Samples)
        samples << QString::fromStdString(sample);
    m_Table->SetWidthsFromSamples(FontFromLogFont(m_ListFont, logicalDpiY()), samples, true);
    m_Table->ReadLayout(m_Layout.Section, m_Layout.KeyFormat);

    std::vector<QStringList> cells;
    const int rows = RowCount();
    cells.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (const std::string& cell : Cells(r))
            row << FromCp1252(cell);
        cells.push_back(row);
    }
    m_Table->SetRows(cells);
    if (QTreeWidgetItem* first = m_List->topLevelItem(0)) {
        m_List->setCurrentItem(first);
        first->setSelected(true);
    }
    m_List->setFocus();
    QApplication::restoreOverrideCursor();
}

void CObjectListDlg::SortByColumn(int column) {
    m_Table->ClickColumn(column);
}

int CObjectListDlg::FirstSelectedRow() const {
    return m_Table->FirstSelectedRow();
}

std::string CObjectListDlg::CopyText() const {
    return ToCp1252(m_Table->Text(FromCp1252(m_Layout.CopyHeading), QStringLiteral("\r\n")));
}

void CObjectListDlg::OnCopy() {
    QGuiApplication::clipboard()->setText(
        m_Table->Text(FromCp1252(m_Layout.CopyHeading), QStringLiteral("\r\n")));
}

void CObjectListDlg::OnInformation() {
    const int row = FirstSelectedRow();
    if (row < 0) return;
    ShowInformation(row);
}

void CObjectListDlg::OnTargetList() {
    int selected = 0;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (m_List->topLevelItem(i)->isSelected()) ++selected;
    TargetRows.clear();
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        // One selected row stands for the whole list.
        if (selected < 2 || item->isSelected()) TargetRows.push_back(TargetOf(CListTable::RowOf(item)));
    }
    Action = 2;
    accept();
}

void CObjectListDlg::OnGoTo() {
    const int row = FirstSelectedRow();
    if (row < 0) {
        ShowMessage("No object is currently selected", MsgIcon::Warning, MsgButtons::Ok, "Error");
        return;
    }
    ChosenRow = row;
    Action = 1;
    accept();
}

void CObjectListDlg::accept() {
    m_Table->WriteLayout(m_Layout.Section, m_Layout.KeyFormat);
    QDialog::accept();
}
