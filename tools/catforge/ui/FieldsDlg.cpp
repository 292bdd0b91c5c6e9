/*
 * Edits the field list in a tree widget whose rows are the working copy. Each row carries the
 * field's opening position and the stored bytes of its name and unit as item data, and these stay
 * with it when an edit moves it. Add and Edit run CFieldDlg and place the result through
 * InsertRow. On OK, accept() reads the rows back, checks them and builds the new list together
 * with a map from old to new positions. ApplyTo relies on both, so it belongs after an accepted
 * dialog: before that the list is empty.
 */
#include "FieldsDlg.h"

#include "Codec.h"
#include "FieldDlg.h"
#include "Format.h"
#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data of a row: the field's position in the list the dialog opened with (-1 for a new
// field) and its name and unit as the definition's bytes.
constexpr int kOldIndexRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kUnitRole = Qt::UserRole + 2;

// The size is passed along, so a zero byte within the text would not cut it short.
QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The opening count is kept because accept() sizes its map by it, when rows may have been added or
// deleted since.
CFieldsDlg::CFieldsDlg(const std::vector<FieldDefinition>& fields, int32_t recordLength, QWidget* parent)
    : QDialog(parent), m_RecordLength(recordLength), m_OldCount(fields.size()) {
    setObjectName("FieldsDlg");
    setWindowTitle(tr("Fields"));
    auto* layout = new QHBoxLayout(this);
    m_List = new QTreeWidget(this);
    m_List->setRootIsDecorated(false);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setHeaderLabels({tr("Name"), tr("Unit"), tr("Start Col"), tr("End Col")});
    const int average = QFontMetrics(m_List->font()).averageCharWidth();
    const int widths[] = {16, 10, 8, 6};
    // No narrower than the header needs to show the title whole ("Start Col" is wider than the
    // eight characters its numbers take).
    int columns = 0;
    for (int c = 0; c < 4; ++c) {
        // With an average character width of 7 pixels the name column gets 16 * 7 = 112, unless
        // its header asks for more.
        const int width = std::max(widths[c] * average, m_List->header()->sectionSizeHint(c));
        m_List->setColumnWidth(c, width);
        columns += width;
    }
    // The list as wide as its columns, its frame and the vertical scroll bar that many fields
    // bring: every column stands whole, with nothing to scroll sideways.
    const int scrollBar = m_List->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_List);
    m_List->setMinimumSize(columns + scrollBar + 2 * m_List->frameWidth(), 240);
    layout->addWidget(m_List, 1);

    auto* side = new QVBoxLayout;
    m_Add = new QPushButton(tr("&Add..."), this);
    m_Edit = new QPushButton(tr("&Edit..."), this);
    m_Delete = new QPushButton(tr("&Delete"), this);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    side->addWidget(buttons);
    side->addSpacing(12);
    for (QPushButton* b : {m_Add, m_Edit, m_Delete}) {
        // An auto-default button takes the Enter key while it has the focus; without that, Enter
        // goes to the dialog's default button.
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch(1);
    layout->addLayout(side);

    for (size_t i = 0; i < fields.size(); ++i) {
        // The rows keep the list's order as it came, even where it is not by start column.
        auto* item = new QTreeWidgetItem(m_List);
        item->setText(0, FromCp1252(fields[i].Name));
        item->setText(1, FromCp1252(fields[i].Unit));
        item->setText(2, QString::number(fields[i].StartColumn));
        item->setText(3, QString::number(fields[i].EndColumn));
        item->setData(0, kOldIndexRole, static_cast<int>(i));
        item->setData(0, kNameRole, Bytes(fields[i].Name));
        item->setData(0, kUnitRole, Bytes(fields[i].Unit));
    }

    connect(m_Ok, &QPushButton::clicked, this, &CFieldsDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CFieldsDlg::reject);
    connect(m_Add, &QPushButton::clicked, this, &CFieldsDlg::OnAdd);
    connect(m_Edit, &QPushButton::clicked, this, &CFieldsDlg::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CFieldsDlg::OnDelete);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

// Rebuilds a field from its row. Name and unit come from the stored bytes, since the shown text
// has been through a conversion; the columns come from their text, which QString::number wrote and
// toInt reads back exactly.
FieldDefinition CFieldsDlg::RowField(const QTreeWidgetItem* item) const {
    FieldDefinition f;
    const QByteArray name = item->data(0, kNameRole).toByteArray();
    const QByteArray unit = item->data(0, kUnitRole).toByteArray();
    f.Name.assign(name.constData(), static_cast<size_t>(name.size()));
    f.Unit.assign(unit.constData(), static_cast<size_t>(unit.size()));
    f.StartColumn = item->text(2).toInt();
    f.EndColumn = item->text(3).toInt();
    return f;
}

// The list allows a single selection, so the first selected item is the only one; null tells the
// caller that there is none.
QTreeWidgetItem* CFieldsDlg::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void CFieldsDlg::InsertRow(const FieldDefinition& field, int oldIndex) {
    // With rows starting at 1, 10 and 20, a field starting at 10 lands at row 1, in front of the
    // old 10, and one starting at 25 at row 3, the end. The other rows are not sorted, so an
    // opening list that was out of order stays so.
    int row = 0;
    while (row < m_List->topLevelItemCount() &&
           m_List->topLevelItem(row)->text(2).toInt() < field.StartColumn)
        ++row;
    auto* item = new QTreeWidgetItem;
    item->setText(0, FromCp1252(field.Name));
    item->setText(1, FromCp1252(field.Unit));
    item->setText(2, QString::number(field.StartColumn));
    item->setText(3, QString::number(field.EndColumn));
    item->setData(0, kOldIndexRole, oldIndex);
    item->setData(0, kNameRole, Bytes(field.Name));
    item->setData(0, kUnitRole, Bytes(field.Unit));
    // The item was made without a parent; from here on the list owns it.
    m_List->insertTopLevelItem(row, item);
    m_List->setCurrentItem(item);
}

void CFieldsDlg::OnAdd() {
    CFieldDlg dialog(tr("Add a New Field"), FieldDefinition{}, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The -1 marks a field that had no place in the opening list, so accept() leaves it out of the
    // map.
    InsertRow(dialog.Field(), -1);
}

void CFieldsDlg::OnEdit() {
    QTreeWidgetItem* item = SelectedRow();
    if (!item) {
        ShowMessage("No field is selected.", MsgIcon::Warning);
        return;
    }
    CFieldDlg dialog(tr("Edit Field Information"), RowField(item), this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The position must be read before the item is deleted. The row is taken out and inserted anew
    // because a changed start column can give it another place, and with the old position carried
    // over the definition's references still find the field.
    const int oldIndex = item->data(0, kOldIndexRole).toInt();
    // Deleting a QTreeWidgetItem also removes it from its tree.
    delete item;
    InsertRow(dialog.Field(), oldIndex);
}

void CFieldsDlg::OnDelete() {
    QTreeWidgetItem* item = SelectedRow();
    if (!item) {
        ShowMessage("No field is selected.", MsgIcon::Warning);
        return;
    }
    const std::string name = Cp1252ToUtf8(RowField(item).Name);
    if (ShowMessage(StrFormat("Delete the field \"%s\"?", name.c_str()), MsgIcon::Warning,
                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    delete item;
    // Nothing stays chosen, so a second Delete does not take the next row unasked.
    m_List->setCurrentItem(nullptr);
    m_List->clearSelection();
}

void CFieldsDlg::accept() {
    std::vector<FieldDefinition> fields;
    for (int row = 0; row < m_List->topLevelItemCount(); ++row)
        fields.push_back(RowField(m_List->topLevelItem(row)));
    // Comparing neighbours is enough: where no field ends before it starts, a list that passes is
    // in ascending order and free of overlaps. End columns are inclusive, so 1 to 10 followed by
    // 10 to 15 is refused, and followed by 11 to 15 accepted. Writing i + 1 on the left keeps an
    // empty list from wrapping the unsigned size below zero.
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        if (fields[i].EndColumn >= fields[i + 1].StartColumn) {
            ShowMessage(
                StrFormat("The fields \"%s\" and \"%s\" overlap.\nPlease correct them.",
                          Cp1252ToUtf8(fields[i].Name).c_str(), Cp1252ToUtf8(fields[i + 1].Name).c_str()),
                MsgIcon::Error);
            return;
        }
    }
    // A field past the record length would be refused by the compiler later; it is named now.
    if (m_RecordLength >= 1) {
        // The check takes a whole definition, and this dialog has only the fields and the length,
        // so a temporary one carries them. A negative result means that no field was found
        // outside.
        CatalogDefinition probe;
        probe.RecordLength = m_RecordLength;
        probe.Fields = fields;
        const int outside = FirstFieldOutsideRecord(probe);
        if (outside >= 0) {
            const FieldDefinition& f = fields[static_cast<size_t>(outside)];
            ShowMessage(
                StrFormat("The field \"%s\" (columns %d to %d) does not lie within the record length "
                          "of %d bytes.\nPlease correct the field, or the record length in the General "
                          "dialog.",
                          Cp1252ToUtf8(f.Name).c_str(), f.StartColumn, f.EndColumn, m_RecordLength),
                MsgIcon::Error);
            return;
        }
    }
    // Each old field counts as deleted until a row claims it. If the second of three fields was
    // deleted and a new one put in front, the rows carry -1, 0 and 2, and the map becomes 1, -1,
    // 2.
    m_NewIndexOfOld.assign(m_OldCount, -1);
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        const int oldIndex = m_List->topLevelItem(row)->data(0, kOldIndexRole).toInt();
        if (oldIndex >= 0 && static_cast<size_t>(oldIndex) < m_OldCount)
            m_NewIndexOfOld[static_cast<size_t>(oldIndex)] = row;
    }
    m_Fields = std::move(fields);
    QDialog::accept();
}

// The list and the map come from the same OK and must be applied together: with the fields alone
// replaced, a reference by position could point to another field.
void CFieldsDlg::ApplyTo(CatalogDefinition& definition) const {
    definition.Fields = m_Fields;
    RenumberFieldReferences(definition, m_NewIndexOfOld);
}
