#include "EyepieceFovDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "Format.h"
#include "InstrumentDlgSupport.h"
#include "MessageBox.h"
#include "OpticsDetailsDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The question before an entry is removed.
constexpr const char* kRemoveQuestion = "Do you want to remove \"%1\" from the list?";

const char* ListName(OpticsKind kind) {
    return kind == OpticsKind::Eyepiece ? "eyepiece list" : "telescope list";
}

// The first entry equal to entry, else the first of its name; -1 when none has it.
int IndexOfEntry(const std::vector<OpticsEntry>& entries, const OpticsEntry& entry) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Name == entry.Name && entries[i].Value1 == entry.Value1 &&
            entries[i].Value2 == entry.Value2)
            return int(i);
    return IndexOfName(entries, entry.Name);
}

double TypedNumber(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    double v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return 0;
    return v;
}

}  // namespace

CEyepieceFovDlg::CEyepieceFovDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("EyepieceFovDlg");
    setWindowTitle(tr("Eyepiece Field of View"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_EyepiecePart = {OpticsKind::Eyepiece, &m_Eyepieces, MakeInstrumentList(242, this)};
    m_TelescopePart = {OpticsKind::Telescope, &m_Telescopes, MakeInstrumentList(243, this)};
    // The two lists' buttons say the same, so each list's buttons take other letters.
    const struct {
        ListPart* part;
        QString title;
        int add, edit, remove;
        QString addText, editText, removeText;
    } parts[] = {
        {&m_EyepiecePart, tr("E&yepieces"), 247, 248, 249, tr("&Add..."), tr("&Edit..."), tr("De&lete")},
        {&m_TelescopePart, tr("Tele&scopes"), 244, 245, 246, tr("A&dd..."), tr("Ed&it..."), tr("Dele&te")}};
    int column = 0;
    for (const auto& p : parts) {
        ListPart* part = p.part;
        auto* box = new QGroupBox(p.title, this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(part->list);
        auto* row = new QHBoxLayout;
        QPushButton* add = MakeButton(p.add, p.addText, box);
        QPushButton* edit = MakeButton(p.edit, p.editText, box);
        QPushButton* remove = MakeButton(p.remove, p.removeText, box);
        row->addWidget(add);
        row->addWidget(edit);
        row->addWidget(remove);
        boxLayout->addLayout(row);
        grid->addWidget(box, 0, column++);
        connect(add, &QPushButton::clicked, this, [this, part] { Add(*part); });
        connect(edit, &QPushButton::clicked, this, [this, part] { Edit(*part); });
        connect(remove, &QPushButton::clicked, this, [this, part] { Delete(*part); });
        connect(part->list, &QListWidget::itemDoubleClicked, this, [this, part] { Edit(*part); });
        // On the selection, which a mouse click changes after it has moved the current row.
        connect(part->list, &QListWidget::itemSelectionChanged, this, [this] { Recompute(); });
    }
    layout->addLayout(grid);

    auto* results = new QGridLayout;
    m_Barlow = MakeEdit(785, this, 60);
    auto* barlowCaption = new QLabel(tr("&Barlow lens:"), this);
    barlowCaption->setBuddy(m_Barlow);
    m_Magnification = new QLabel(this);
    m_Magnification->setObjectName("static250");
    m_Field = new QLabel(this);
    m_Field->setObjectName("static251");
    results->addWidget(barlowCaption, 0, 0);
    results->addWidget(m_Barlow, 0, 1);
    results->addWidget(new QLabel(tr("Magnification:"), this), 1, 0);
    results->addWidget(m_Magnification, 1, 1);
    results->addWidget(new QLabel(tr("True field:"), this), 2, 0);
    results->addWidget(m_Field, 2, 1);
    m_Style = new CInstrumentStyleBox(this);
    results->addWidget(m_Style, 0, 2, 3, 1);
    layout->addLayout(results);
    connect(m_Barlow, &QLineEdit::textChanged, this, [this] { Recompute(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CEyepieceFovDlg::exec() {
    LoadLists();
    return QDialog::exec();
}

void CEyepieceFovDlg::LoadLists() {
    Read(m_EyepiecePart);
    Read(m_TelescopePart);
    Fill(m_EyepiecePart, -1);
    Fill(m_TelescopePart, -1);
    SelectByPrefix(m_EyepiecePart, CurrentEyepiece);
    SelectByPrefix(m_TelescopePart, CurrentTelescope);
    ShowDouble(m_Barlow, Barlow);
    m_Style->Set(Thickness, ScreenColour, PrinterColour, SkyColour);
    Recompute();
}

void CEyepieceFovDlg::Read(ListPart& part) {
    part.load = ReadOpticsList(part.kind, *part.entries);
    part.changed = false;
    part.refused = false;
    const std::string own = OpticsUserCopyPath(part.kind);
    if (part.load.path == own || part.load.path == ListFileOfRun(own)) {
        ReportFileNotRead(ListName(part.kind), part.load);
        return;
    }
    // The shipped list: the user has no list of their own yet, and loses nothing when one is made.
    ReportFileNotRead(ListName(part.kind), part.load,
                      StrFormat("The list is shown empty because of that. What you add to it is saved in "
                                "your own list\n\"%s\".",
                                own.c_str()));
}

void CEyepieceFovDlg::Fill(ListPart& part, int selectIndex) {
    QSignalBlocker block(part.list);
    FillInstrumentList(part.list, *part.entries, selectIndex);
}

void CEyepieceFovDlg::SelectByPrefix(ListPart& part, const std::string& prefix) {
    QSignalBlocker block(part.list);
    const QString wanted = FromCp1252(prefix);
    for (int row = 0; row < part.list->count(); ++row)
        if (part.list->item(row)->text().startsWith(wanted, Qt::CaseInsensitive)) {
            part.list->setCurrentRow(row);
            return;
        }
    if (part.list->count() > 0) part.list->setCurrentRow(0);
}

const OpticsEntry* CEyepieceFovDlg::Selected(const ListPart& part) const {
    const int index = SelectedListIndex(part.list, part.entries->size());
    return index < 0 ? nullptr : &(*part.entries)[index];
}

std::unique_ptr<COpticsDetailsDlg> CEyepieceFovDlg::Details(OpticsKind kind) {
    if (kind == OpticsKind::Eyepiece) return std::make_unique<CEyepieceDetailsDlg>(this);
    return std::make_unique<CScopeDetailsDlg>(this);
}

void CEyepieceFovDlg::Add(ListPart& part) {
    const std::unique_ptr<COpticsDetailsDlg> details = Details(part.kind);
    details->Entry = part.kind == OpticsKind::Eyepiece ? OpticsEntry{"", 25, 50} : OpticsEntry{"", 200, 6.3};
    if (details->exec() != QDialog::Accepted) return;
    part.entries->push_back(details->Entry);
    Changed(part);
    Fill(part, int(part.entries->size()) - 1);
    Recompute();
}

void CEyepieceFovDlg::Edit(ListPart& part) {
    const OpticsEntry* selected = Selected(part);
    if (!selected) return;
    const int index = int(selected - part.entries->data());
    const std::unique_ptr<COpticsDetailsDlg> details = Details(part.kind);
    details->Entry = *selected;
    if (details->exec() != QDialog::Accepted) return;
    (*part.entries)[index] = details->Entry;
    Changed(part);
    Fill(part, index);
    Recompute();
}

void CEyepieceFovDlg::Delete(ListPart& part) {
    const OpticsEntry* selected = Selected(part);
    if (!selected) return;
    const int index = int(selected - part.entries->data());
    const int row = part.list->currentRow();
    const QString question = QString::fromUtf8(kRemoveQuestion).arg(FromCp1252(selected->Name));
    if (ShowMessage(question.toStdString(), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
    part.entries->erase(part.entries->begin() + index);
    Changed(part);
    Fill(part, -1);
    // The same line, or the last one when the last was removed.
    QSignalBlocker block(part.list);
    if (part.list->count() > 0) part.list->setCurrentRow(std::min(row, part.list->count() - 1));
    Recompute();
}

void CEyepieceFovDlg::Changed(ListPart& part) {
    part.changed = true;
    part.refused = false;
}

void CEyepieceFovDlg::Recompute() {
    const OpticsEntry* eyepiece = Selected(m_EyepiecePart);
    const OpticsEntry* telescope = Selected(m_TelescopePart);
    double magnification = 0;
    TrueField = -1;
    if (eyepiece && telescope &&
        ComputeTrueField(telescope->Value1 * telescope->Value2, eyepiece->Value1, eyepiece->Value2,
                         TypedNumber(m_Barlow->text()), magnification, TrueField)) {
        m_Magnification->setText(QStringLiteral("%1x").arg(RoundedMagnification(magnification)));
        const int minutes = TrueFieldMinutes(TrueField);
        m_Field->setText(QStringLiteral("%1\u00B0%2'").arg(minutes / 60).arg(minutes % 60));
    } else {
        TrueField = -1;
        m_Magnification->clear();
        m_Field->clear();
    }
}

QString CEyepieceFovDlg::MagnificationText() const {
    return m_Magnification->text();
}

QString CEyepieceFovDlg::FieldText() const {
    return m_Field->text();
}

bool CEyepieceFovDlg::SaveLists(bool cancelling) {
    bool saved = true;
    for (ListPart* part : {&m_EyepiecePart, &m_TelescopePart}) {
        if (!part->changed) continue;
        // Cancel after a save of this change that did not go through: the user has been told, and
        // leaves the change.
        if (cancelling && part->refused) continue;
        // The entry chosen, found again in the list as the save leaves it: what another copy of the
        // program saved meanwhile is merged in, and the lines are filled again from it.
        const OpticsEntry* selected = Selected(*part);
        const std::optional<OpticsEntry> chosen =
            selected ? std::optional<OpticsEntry>(*selected) : std::optional<OpticsEntry>();
        if (SaveInstrumentList(part->load, OpticsUserCopyPath(part->kind), ListName(part->kind),
                               OpticsListWriter(part->kind, *part->entries),
                               OpticsListMerge(part->kind, *part->entries))) {
            part->changed = false;
        } else {
            part->refused = true;
            saved = false;
        }
        Fill(*part, chosen ? IndexOfEntry(*part->entries, *chosen) : -1);
    }
    Recompute();
    return saved;
}

void CEyepieceFovDlg::TakeNames() {
    if (const OpticsEntry* e = Selected(m_EyepiecePart)) CurrentEyepiece = e->Name;
    if (const OpticsEntry* t = Selected(m_TelescopePart)) CurrentTelescope = t->Name;
}

void CEyepieceFovDlg::accept() {
    double barlow = 0;
    int thickness = 0;
    if (!TakeDouble(m_Barlow, 0.1, 99, barlow) || !m_Style->TakeThickness(thickness)) return;
    // A change that no file took stays in the open dialog.
    if (!SaveLists(false)) return;
    TakeNames();
    Barlow = barlow;
    Thickness = thickness;
    ScreenColour = m_Style->Screen();
    PrinterColour = m_Style->Printer();
    Recompute();
    QDialog::accept();
}

void CEyepieceFovDlg::reject() {
    if (!SaveLists(true)) return;
    TakeNames();
    QDialog::reject();
}
