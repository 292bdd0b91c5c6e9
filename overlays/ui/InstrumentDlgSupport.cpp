/*
 * Supplies the parts shared by dialogs that edit lists of named instruments: a style box for
 * colours and line thickness, a name field, the list itself and the saving of both.
 * LayOutInstrumentList builds the dialog's layout and returns the style box, which the caller then
 * fills with Set. The box holds the chosen colours itself, while the thickness stays in its edit
 * until TakeThickness reads it. List rows are sorted for display, so they carry the index into the
 * caller's vector, and selection works by that index rather than by row.
 */
#include "InstrumentDlgSupport.h"

#include "Codec.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "FontConvert.h"
#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"
#include "UpDown.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString StyleSheet(ColourRef text, ColourRef background) {
    return QStringLiteral("QLabel { color: %1; background-color: %2; padding: 2px; }")
        .arg(ToQColor(text).name(), ToQColor(background).name());
}

}  // namespace

CInstrumentStyleBox::CInstrumentStyleBox(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_ScreenLabel = new QLabel(tr("Screen"), this);
    m_ScreenLabel->setObjectName("static515");
    m_PrinterLabel = new QLabel(tr("Printer"), this);
    m_PrinterLabel->setObjectName("static517");
    for (QLabel* label : {m_ScreenLabel, m_PrinterLabel}) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(70);
    }
    QPushButton* screen = MakeButton(516, tr("Sc&reen Colour..."), this);
    QPushButton* printer = MakeButton(518, tr("&Printer Colour..."), this);
    connect(screen, &QPushButton::clicked, this, [this] { Choose(true); });
    connect(printer, &QPushButton::clicked, this, [this] { Choose(false); });
    m_Thickness = MakeEdit(529, this);
    // The limits 0 to 999 are repeated in TakeThickness and must change together with it.
    m_Spin = MakeSpin(528, m_Thickness, 0, 999, this);
    auto* caption = new QLabel(tr("Line t&hickness:"), this);
    caption->setBuddy(m_Thickness);
    grid->addWidget(m_ScreenLabel, 0, 0);
    grid->addWidget(screen, 0, 1);
    grid->addWidget(m_PrinterLabel, 1, 0);
    grid->addWidget(printer, 1, 1);
    grid->addWidget(caption, 2, 0);
    grid->addWidget(EditWithSpin(m_Thickness, m_Spin, this), 2, 1);
}

void CInstrumentStyleBox::Set(int thickness, ColourRef screen, ColourRef printer, ColourRef sky) {
    // The colours have to be stored before Paint, which builds both samples from these members.
    m_Screen = screen;
    m_Printer = printer;
    m_Sky = sky;
    ShowInt(m_Thickness, m_Spin, thickness);
    Paint();
}

bool CInstrumentStyleBox::TakeThickness(int& thickness) {
    return TakeInt(m_Thickness, 0, 999, thickness);
}

void CInstrumentStyleBox::Choose(bool screen) {
    // A reference to the chosen member, so the assignment below changes the box's own colour.
    ColourRef& colour = screen ? m_Screen : m_Printer;
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), window(), tr("Colour"));
    // Cancelling the colour dialog returns an invalid colour; the old one then stays.
    if (!chosen.isValid()) return;
    // Solid colours only: the colour dialog offers no transparency.
    colour = FromQColor(QColor(chosen.red(), chosen.green(), chosen.blue()));
    Paint();
}

void CInstrumentStyleBox::Paint() {
    // The screen sample is shown on the sky colour, the printer sample on white, so that each line
    // colour is judged against its own background.
    m_ScreenLabel->setStyleSheet(StyleSheet(m_Screen, m_Sky));
    m_PrinterLabel->setStyleSheet(StyleSheet(m_Printer, 0x00FFFFFF));
}

QLineEdit* MakeNameEdit(QWidget* parent) {
    QLineEdit* edit = MakeEdit(253, parent, 220);
    edit->setMaxLength(31);
    return edit;
}

std::string NameFromEdit(const QLineEdit* edit) {
    // The limit is applied again to the converted bytes, so it holds for an edit not made by
    // MakeNameEdit too. Trimming comes first: a name of spaces alone becomes empty, and leading
    // spaces do not use up the 31.
    return ToCp1252(edit->text().trimmed()).substr(0, 31);
}

void ShowName(QLineEdit* edit, const std::string& name) {
    edit->setText(FromCp1252(name));
}

QHBoxLayout* MakeNameRow(QLineEdit* name, QWidget* parent) {
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QLabel::tr("&Name:"), parent);
    caption->setBuddy(name);
    row->addWidget(caption);
    row->addWidget(name);
    return row;
}

QListWidget* MakeInstrumentList(int id, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("list%1").arg(id));
    list->setSortingEnabled(true);
    list->setMinimumWidth(220);
    return list;
}

// The position in names is stored in the item before it is added, because sorting then moves the
// row. For example, "Zeta", "Alpha" puts Alpha in row 0 with index 1, and a selectIndex of 0
// selects row 1. An index that matches no item, such as -1, selects nothing.
void FillInstrumentList(QListWidget* list, const std::vector<std::string>& names, int selectIndex) {
    list->clear();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(FromCp1252(names[i]));
        item->setData(Qt::UserRole, int(i));
        list->addItem(item);
    }
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toInt() == selectIndex) list->setCurrentRow(row);
}

int SelectedListIndex(const QListWidget* list, size_t count, const char* button) {
    const QListWidgetItem* item = list->currentItem();
    // The current item can be unselected, so both are checked.
    const int index = item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
    // The test against count keeps the result usable as a subscript of the caller's vector. With a
    // null button the failure is returned as -1 without a message.
    if (index >= 0 && size_t(index) < count) return index;
    if (button)
        ShowMessage(
            StrFormat("Please select an item from the list before\nclicking the \"%s\" button.", button),
            MsgIcon::Error);
    return -1;
}

CInstrumentStyleBox* LayOutInstrumentList(QDialog* dialog, QListWidget* list,
                                          std::initializer_list<QPushButton*> buttons) {
    auto* layout = new QHBoxLayout(dialog);
    layout->addWidget(list);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : buttons)
        side->addWidget(b);
    auto* style = new CInstrumentStyleBox(dialog);
    side->addWidget(style);
    side->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, dialog);
    side->addWidget(box);
    layout->addLayout(side);
    // accept and reject are virtual, so a dialog's own overrides run when the buttons are clicked.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return style;
}

// The prefix goes straight before the key: "Abc" writes "AbcThickness", "AbcScreen" and
// "AbcPrinter". The section is shared, so two instruments with the same prefix would overwrite
// each other's style.
void WriteInstrumentStyle(const char* prefix, int thickness, ColourRef screen, ColourRef printer) {
    const std::string p = prefix;
    WriteProfileInt("Annotation", p + "Thickness", thickness);
    WriteProfileInt("Annotation", p + "Screen", int(screen));
    WriteProfileInt("Annotation", p + "Printer", int(printer));
}

// The load record is taken by non-const reference, so pass the list's own record and not a copy,
// where an update would be lost. ListSaved reduces the outcome of SaveUserList to a yes or no.
bool SaveInstrumentList(FileLoad& load, const std::string& path, const char* what, const ListWriter& write,
                        const ListMerge& merge) {
    return ListSaved(SaveUserList(what, load, path, write, nullptr, {}, merge));
}
