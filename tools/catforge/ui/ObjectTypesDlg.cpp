/*
 * Lets the user edit a catalogue's type rules, default type and symbol, and colours. The rule
 * vector holds the data and the table is a view of it: a row stores the index of its rule, and the
 * add, edit and delete handlers keep both sides in step. Rows can stand in another order than the
 * rules, so code must go from row to rule through the stored index. The constructor only reads the
 * definition, and the edits reach one when ApplyTo is called.
 */
#include "ObjectTypesDlg.h"

#include "Codec.h"
#include "ListChoice.h"
#include "MessageBox.h"
#include "TypeRuleDlg.h"

#include <QButtonGroup>
#include <QColor>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Role on column 0 that carries the index into m_Rules. Qt reserves the values below UserRole for
// itself, so the index does not clash with the cell's text.
constexpr int kRuleIndexRole = Qt::UserRole;
// In pixels; both the list's minimum width and the base of the column widths.
constexpr int kListWidth = 520;

void ShowChooseItem() {
    ShowMessage("Please choose an item from the list.", MsgIcon::Error);
}

}  // namespace

QColor ColourFromWindows(int32_t colour) {
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
    // ignored and the colour comes out opaque.
    const auto value = static_cast<uint32_t>(colour);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

int32_t ColourToWindows(const QColor& colour) {
    // Red 0, green 128 and blue 255 pack back to 0x00FF8000. Alpha is dropped and the top byte is
    // zero, so the result is never negative.
    return static_cast<int32_t>(static_cast<uint32_t>(colour.red()) |
                                (static_cast<uint32_t>(colour.green()) << 8) |
                                (static_cast<uint32_t>(colour.blue()) << 16));
}

CObjectTypesDlg::CObjectTypesDlg(const CatalogDefinition& definition, QWidget* parent)
    : QDialog(parent),
      m_Rules(definition.TypeRules),
      m_ScreenColour(definition.ScreenColour),
      m_PrinterColour(definition.PrinterColour) {
    setObjectName("ObjectTypesDlg");
    setWindowTitle(tr("Object Types and Symbols"));
    // Only these two parts of m_Names are filled, to turn a rule's field index and symbol code
    // into text. The other members keep their defaults and do not describe the definition being
    // edited.
    m_Names.Fields = definition.Fields;
    m_Names.UserSymbols = definition.UserSymbols;
    auto* layout = new QVBoxLayout(this);

    // How objects get their type and symbol.
    auto* typeBox = new QGroupBox(tr("Object types"), this);
    auto* typeGrid = new QGridLayout(typeBox);
    m_ModeGroup = new QButtonGroup(this);
    m_SameType = new QRadioButton(tr("Every object of the catalog has the same type"), typeBox);
    m_ByRules = new QRadioButton(tr("The type changes according to the list"), typeBox);
    // The button ids are the TypeMode values themselves, which lets ApplyTo store checkedId()
    // directly.
    m_ModeGroup->addButton(m_SameType, 0);
    m_ModeGroup->addButton(m_ByRules, 1);
    // A mode other than 0 or 1 finds no button. Both radios then stay clear and checkedId() is -1
    // until the user picks one.
    if (QAbstractButton* b = m_ModeGroup->button(definition.TypeMode)) b->setChecked(true);
    typeGrid->addWidget(m_SameType, 0, 0, 1, 2);
    auto* defaults = new QFormLayout;
    m_DefaultType = new CObjectTypeChoice(typeBox);
    m_DefaultType->SetPosition(definition.DefaultObjectType);
    m_DefaultSymbol = new CSymbolChoice(definition.UserSymbols, typeBox);
    m_DefaultSymbol->SetCode(definition.DefaultSymbol);
    defaults->addRow(tr("Default object type:"), m_DefaultType);
    defaults->addRow(tr("Default symbol:"), m_DefaultSymbol);
    typeGrid->addLayout(defaults, 1, 0, 1, 2);
    typeGrid->addWidget(m_ByRules, 2, 0, 1, 2);

    m_List = new QTreeWidget(typeBox);
    m_List->setRootIsDecorated(false);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setHeaderLabels({tr("Field"), tr("Value"), tr("Symbol"), tr("Type")});
    m_List->setMinimumSize(kListWidth, 160);
    // Four equal columns share what the frame and a vertical scroll bar leave. With a frame of 1
    // and a bar of 16 pixels that is (520 - 2 - 16) / 4 = 125, so the columns fit even when the
    // bar appears.
    const int column =
        (kListWidth - 2 * m_List->frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / 4;
    for (int c = 0; c < 4; ++c)
        m_List->setColumnWidth(c, column);
    typeGrid->addWidget(m_List, 3, 0);
    auto* ruleButtons = new QVBoxLayout;
    m_Add = new QPushButton(tr("&Add..."), typeBox);
    m_Edit = new QPushButton(tr("&Edit..."), typeBox);
    m_Delete = new QPushButton(tr("&Delete"), typeBox);
    for (QPushButton* b : {m_Add, m_Edit, m_Delete}) {
        // Push buttons in a dialog are auto-default, so without this Enter could press one of
        // these instead of OK.
        b->setAutoDefault(false);
        ruleButtons->addWidget(b);
    }
    ruleButtons->addStretch(1);
    typeGrid->addLayout(ruleButtons, 3, 1);
    layout->addWidget(typeBox);
    // Needs m_Names and m_List ready, since AddRow uses both. Rows start in rule order.
    for (int i = 0; i < static_cast<int>(m_Rules.size()); ++i)
        AddRow(i);

    // Colours.
    auto* colourBox = new QGroupBox(tr("Colours"), this);
    auto* colourRow = new QHBoxLayout(colourBox);
    m_ColourGroup = new QButtonGroup(this);
    m_StandardColours = new QRadioButton(tr("Use the chart's standard colours"), colourBox);
    m_CustomColours = new QRadioButton(tr("Define custom colours"), colourBox);
    // Ids equal the ColourMode values; EnableColourButtons relies on 1 meaning custom.
    m_ColourGroup->addButton(m_StandardColours, 0);
    m_ColourGroup->addButton(m_CustomColours, 1);
    if (QAbstractButton* b = m_ColourGroup->button(definition.ColourMode)) b->setChecked(true);
    m_Screen = new QPushButton(tr("&Screen..."), colourBox);
    m_Printer = new QPushButton(tr("&Printer..."), colourBox);
    m_Screen->setAutoDefault(false);
    m_Printer->setAutoDefault(false);
    colourRow->addWidget(m_StandardColours);
    colourRow->addWidget(m_CustomColours);
    colourRow->addStretch(1);
    colourRow->addWidget(m_Screen);
    colourRow->addWidget(m_Printer);
    layout->addWidget(colourBox);

    auto* buttons = new QDialogButtonBox(this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);

    connect(m_Ok, &QPushButton::clicked, this, &CObjectTypesDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CObjectTypesDlg::reject);
    connect(m_Add, &QPushButton::clicked, this, &CObjectTypesDlg::OnAdd);
    connect(m_Edit, &QPushButton::clicked, this, &CObjectTypesDlg::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CObjectTypesDlg::OnDelete);
    // The lambda drops the signal's item and column; OnEdit works from the selection, which the
    // double click has already set.
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(m_Screen, &QPushButton::clicked, this, &CObjectTypesDlg::OnScreenColour);
    connect(m_Printer, &QPushButton::clicked, this, &CObjectTypesDlg::OnPrinterColour);
    connect(m_ColourGroup, &QButtonGroup::idClicked, this, &CObjectTypesDlg::EnableColourButtons);
    // idClicked reports user clicks only, not the setChecked call above, so the initial state has
    // to be set here.
    EnableColourButtons();
}

// Appends a row for a rule that must already be in m_Rules. Giving the list as parent puts the
// item at the end and makes the list its owner.
void CObjectTypesDlg::AddRow(int ruleIndex) {
    const TypeRule& rule = m_Rules[static_cast<size_t>(ruleIndex)];
    auto* item = new QTreeWidgetItem(m_List);
    // A field or symbol that names nothing shows as an empty cell.
    if (rule.Field >= 0 && static_cast<size_t>(rule.Field) < m_Names.Fields.size())
        item->setText(0, FromCp1252(m_Names.Fields[static_cast<size_t>(rule.Field)].Name));
    item->setText(1, FromCp1252(rule.Value));
    item->setText(2, SymbolName(rule.Symbol, m_Names.UserSymbols));
    item->setText(3, DefinitionObjectTypeName(rule.ObjectType));
    item->setData(0, kRuleIndexRole, ruleIndex);
}

// Single selection mode allows at most one row. The result is null when none is selected, which
// callers must test.
QTreeWidgetItem* CObjectTypesDlg::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void CObjectTypesDlg::OnAdd() {
    CTypeRuleDlg dialog(TypeRule{}, m_Names, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Appending leaves the indices stored in the existing rows valid, so no renumbering is needed.
    m_Rules.push_back(dialog.Rule());
    AddRow(static_cast<int>(m_Rules.size()) - 1);
}

void CObjectTypesDlg::OnEdit() {
    QTreeWidgetItem* item = SelectedRow();
    if (!item) {
        ShowChooseItem();
        return;
    }
    // The row's position would not do: once the first of three rules has been edited, the rows
    // stand for rules 1, 2 and 0.
    const int index = item->data(0, kRuleIndexRole).toInt();
    CTypeRuleDlg dialog(m_Rules[static_cast<size_t>(index)], m_Names, this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_Rules[static_cast<size_t>(index)] = dialog.Rule();
    // The row moves to the end of the table; the rule keeps its place in the list, which alone
    // decides the matching.
    delete item;
    // The new row stores the same index as the old one, so the other rows stay correct.
    AddRow(index);
}

void CObjectTypesDlg::OnDelete() {
    QTreeWidgetItem* item = SelectedRow();
    if (!item) {
        ShowChooseItem();
        return;
    }
    // Read before the item is deleted, because the index lives in the item.
    const int index = item->data(0, kRuleIndexRole).toInt();
    m_Rules.erase(m_Rules.begin() + index);
    delete item;
    // Nothing stays chosen, so a second Delete does not take the next row unasked.
    m_List->setCurrentItem(nullptr);
    m_List->clearSelection();
    // The erase moved later rules down by one, so higher indices must follow. With rows for rules
    // 1, 2 and 0, deleting rule 1 leaves 2 and 0, which become 1 and 0. Every row is visited
    // because row order says nothing about rule order.
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        QTreeWidgetItem* other = m_List->topLevelItem(row);
        const int data = other->data(0, kRuleIndexRole).toInt();
        if (data > index) other->setData(0, kRuleIndexRole, data - 1);
    }
}

void CObjectTypesDlg::EnableColourButtons() {
    // With no mode checked the id is -1, which disables both buttons as the standard colours do.
    const bool custom = m_ColourGroup->checkedId() == 1;
    m_Screen->setEnabled(custom);
    m_Printer->setEnabled(custom);
}

bool CObjectTypesDlg::ChooseColour(int32_t& colour, const QString& title) {
    QColorDialog dialog(ColourFromWindows(colour), this);
    dialog.setWindowTitle(title);
    // Must come before selectedColor(), which is only meaningful after OK. On cancel the caller's
    // value stays untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    colour = ColourToWindows(dialog.selectedColor());
    return true;
}

void CObjectTypesDlg::OnScreenColour() {
    // The member is passed by reference and updated in place, so the returned flag is not needed.
    ChooseColour(m_ScreenColour, tr("Screen Colour"));
}

void CObjectTypesDlg::OnPrinterColour() {
    ChooseColour(m_PrinterColour, tr("Printer Colour"));
}

void CObjectTypesDlg::ApplyTo(CatalogDefinition& definition) const {
    // An id of -1 means no button is checked; the definition then keeps the mode it had.
    if (m_ModeGroup->checkedId() >= 0) definition.TypeMode = m_ModeGroup->checkedId();
    definition.DefaultObjectType = m_DefaultType->Position();
    definition.DefaultSymbol = m_DefaultSymbol->Code();
    // Written in vector order, not in the order of the rows, and whichever mode is checked.
    definition.TypeRules = m_Rules;
    if (m_ColourGroup->checkedId() >= 0) definition.ColourMode = m_ColourGroup->checkedId();
    definition.ScreenColour = m_ScreenColour;
    definition.PrinterColour = m_PrinterColour;
}
