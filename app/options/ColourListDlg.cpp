/*
 * Lets the user change the entries of a colour table held as a private copy, which the caller
 * reads back through Items(). A double click or the Edit button leads to EditSelected, which hands
 * one entry to the picker function together with the shared custom colours. Qt keeps its custom
 * colours for the whole program, so each picker first loads them from the table and later copies
 * them back.
 */
#include "ColourListDlg.h"

#include "FontConvert.h"
#include "NameListLayout.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

void SetPickerCustomColours(const CustomColourTable& custom) {
    // Stops at the shorter of the two tables, so neither is indexed past its end.
    for (int i = 0; i < kCustomColourCount && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, ToQColor(custom[i]));
}

CustomColourTable PickerCustomColours() {
    // Starting from the defaults gives a value to entries beyond those Qt holds.
    CustomColourTable custom = DefaultCustomColours();
    for (int i = 0; i < kCustomColourCount && i < QColorDialog::customCount(); ++i)
        custom[i] = FromQColor(QColorDialog::customColor(i));
    return custom;
}

CLineColourDlg::CLineColourDlg(const ColourListItem& item, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Colour"));
    auto* layout = new QVBoxLayout(this);
    m_Picker = new QColorDialog(ToQColor(item.colour), this);
    // A QColorDialog is a window of its own even with a parent; the plain widget flag lets it sit
    // inside this layout.
    m_Picker->setWindowFlags(Qt::Widget);
    m_Picker->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    layout->addWidget(m_Picker);

    auto* form = new QFormLayout;
    m_Style = new QComboBox(this);
    m_Style->setObjectName("list1000");
    // The names are consecutive string resources in pen style order, so the row index is the pen
    // style itself and PenStyle() needs no mapping.
    for (int i = 0; i <= kPenDashDotDot; ++i)
        m_Style->addItem(QString::fromStdString(LoadResString(IDS_PENSTYLE_SOLID + i)));
    m_Style->setCurrentIndex(std::clamp(item.penStyle, 0, static_cast<int32_t>(kPenDashDotDot)));
    form->addRow(tr("Line &style:"), m_Style);
    m_Width = new QSpinBox(this);
    m_Width->setObjectName("edit1001");
    m_Width->setRange(0, 99);
    // Negative widths show as 0, and the range holds larger ones to 99; OK then stores the value
    // shown.
    m_Width->setValue(std::max(0, item.penWidth));
    form->addRow(tr("Line &width:"), m_Width);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ColourRef CLineColourDlg::Colour() const {
    return FromQColor(m_Picker->currentColor());
}

int32_t CLineColourDlg::PenStyle() const {
    return m_Style->currentIndex();
}

int32_t CLineColourDlg::PenWidth() const {
    return m_Width->value();
}

bool CColourListDlg::PickLineColour(ColourListItem& item, CustomColourTable& custom, QWidget* parent) {
    // The line picker works on the custom colours themselves: what the user adds stays, whatever
    // button closes it.
    SetPickerCustomColours(custom);
    CLineColourDlg dlg(item, parent);
    const bool ok = dlg.exec() == QDialog::Accepted;
    custom = PickerCustomColours();
    if (!ok) return false;
    item.colour = dlg.Colour();
    item.penStyle = dlg.PenStyle();
    item.penWidth = dlg.PenWidth();
    return true;
}

bool CColourListDlg::PickColour(ColourListItem& item, CustomColourTable& custom, QWidget* parent) {
    SetPickerCustomColours(custom);
    QColorDialog dlg(ToQColor(item.colour), parent);
    dlg.setOptions(QColorDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted) return false;
    custom = PickerCustomColours();
    item.colour = FromQColor(dlg.selectedColor());
    return true;
}

// Keeps a reference to customColours, so the caller's table must outlive the dialog.
CColourListDlg::CColourListDlg(const QString& caption, std::vector<ColourListItem> items,
                               CustomColourTable& customColours, QWidget* parent)
    : QDialog(parent), m_Items(std::move(items)), m_Custom(customColours) {
    setWindowTitle(caption);
    m_Picker = [](ColourListItem& item, CustomColourTable& custom, QWidget* parent) {
        return item.kind == 1 ? PickLineColour(item, custom, parent) : PickColour(item, custom, parent);
    };
    std::vector<std::string> names;
    for (const auto& item : m_Items)
        names.push_back(item.name);
    m_List = BuildNameListLayout(this, names, "list177", "button176", [this] { EditSelected(); });
}

void CColourListDlg::EditSelected() {
    const int index = SelectedNameIndex(m_List, m_Items.size());
    if (index < 0) return;
    // The picker works on a copy, so an entry changes only when the picker returns true.
    ColourListItem edited = m_Items[static_cast<size_t>(index)];
    if (m_Picker(edited, m_Custom, this)) m_Items[static_cast<size_t>(index)] = edited;
}
