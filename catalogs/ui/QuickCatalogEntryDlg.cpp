#include "QuickCatalogEntryDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "MessageBox.h"
#include "ObjectTypes.h"
#include "UpDown.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kNorthWord = "North";
constexpr const char* kSouthWord = "South";
constexpr const char* kNoName = "Please enter the name of the object.";
constexpr const char* kNoSize = "Please enter the size of the object,\nor select \"Unknown\" for its size.";
constexpr const char* kBadEpoch =
    "Please enter a valid epoch for the coordinates,\nsuch as \"J2000.0\" or \"B1950.0\".";

// The type combo's items are the ObjectType codes 0..12.
constexpr int kTypeItemCount = kObjectXRaySource + 1;
const char* const kSymbolItems[] = {"General circle",   "Bright nebula", "Dark nebula",      "Galaxy",
                                    "Globular cluster", "Open cluster",  "Planetary nebula", "Quasar",
                                    "Radio source",     "Star",          "X-ray source"};

QLineEdit* Edit(int id, QWidget* parent, int width = 56) {
    return MakeEdit(id, parent, width);
}

}  // namespace

CQuickCatalogEntryDlg::CQuickCatalogEntryDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("QuickCatalogEntryDlg");
    setWindowTitle(tr("Quick Catalog Entry"));
    m_Name = Edit(253, this, 240);
    m_RAh = Edit(788, this, 40);
    m_RAm = Edit(184, this, 40);
    m_RAs = Edit(185, this, 64);
    m_Decd = Edit(789, this, 40);
    m_Decm = Edit(186, this, 40);
    m_Decs = Edit(187, this, 64);
    m_SignSpin = MakeSpin(390, nullptr, 0, 1, this);
    m_Sign = new QLabel(this);
    m_Sign->setObjectName("static791");
    m_Epoch = Edit(496, this, 80);
    m_SizeGiven = MakeRadio(796, tr("Size"), this);
    m_SizeUnknown = MakeRadio(162, tr("Unknown"), this);
    m_Major = Edit(797, this);
    m_Minor = Edit(798, this);
    m_Type = new QComboBox(this);
    m_Type->setObjectName("combo672");
    // Each type by the name the catalogue's list, the tooltips and the information pages give it.
    for (int type = 0; type < kTypeItemCount; ++type)
        m_Type->addItem(QString::fromLatin1(DeepSkyTypeText(type)));
    m_Symbol = new QComboBox(this);
    m_Symbol->setObjectName("combo673");
    for (const char* item : kSymbolItems)
        m_Symbol->addItem(tr(item));
    m_MagGiven = MakeRadio(794, tr("Magnitude"), this);
    m_MagUnknown = MakeRadio(161, tr("Unknown"), this);
    m_Magnitude = Edit(596, this);
    m_PAGiven = MakeRadio(795, tr("Position angle"), this);
    m_PAUnknown = MakeRadio(163, tr("Unknown"), this);
    m_PositionAngle = Edit(597, this);
    m_Notes = new QPlainTextEdit(this);
    m_Notes->setObjectName("edit301");
    m_Notes->setFixedHeight(60);
    for (auto [given, unknown] : {std::pair{m_SizeGiven, m_SizeUnknown}, std::pair{m_MagGiven, m_MagUnknown},
                                  std::pair{m_PAGiven, m_PAUnknown}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(given);
        group->addButton(unknown);
    }
    connect(m_SignSpin, &CUpDown::positionChanged, this, [this] { ShowSign(); });

    auto row = [this](std::initializer_list<QWidget*> widgets) {
        auto* box = new QHBoxLayout;
        for (QWidget* w : widgets)
            box->addWidget(w);
        box->addStretch();
        return box;
    };
    auto* form = new QFormLayout;
    form->addRow(tr("Name"), m_Name);
    form->addRow(tr("Right ascension (h m s)"), row({m_RAh, m_RAm, m_RAs}));
    form->addRow(tr("Declination (d m s)"), row({m_Decd, m_Decm, m_Decs, m_SignSpin, m_Sign}));
    form->addRow(tr("Epoch"), m_Epoch);
    form->addRow(tr("Object type"), m_Type);
    form->addRow(tr("Chart symbol"), m_Symbol);
    form->addRow(row({m_MagGiven, m_Magnitude, m_MagUnknown}));
    form->addRow(
        row({m_SizeGiven, m_Major, new QLabel("x", this), m_Minor, new QLabel("'", this), m_SizeUnknown}));
    form->addRow(row({m_PAGiven, m_PositionAngle, m_PAUnknown}));
    form->addRow(tr("Notes"), m_Notes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CQuickCatalogEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CQuickCatalogEntryDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CQuickCatalogEntryDlg::ShowSign() {
    m_Sign->setText(tr(m_SignSpin->Position() ? kSouthWord : kNorthWord));
}

int CQuickCatalogEntryDlg::exec() {
    const QuickCatalogEntryFields& f = Fields;
    m_Name->setText(FromCp1252(f.Name));
    m_Notes->setPlainText(FromCp1252(f.Notes));
    m_Epoch->setText(FromCp1252(f.Epoch));
    m_Type->setCurrentIndex(f.Type >= 0 && f.Type < m_Type->count() ? f.Type : 0);
    m_Symbol->setCurrentIndex(f.Symbol >= 0 && f.Symbol < m_Symbol->count() ? f.Symbol : 0);
    ShowInt(m_RAh, nullptr, f.RAHours);
    ShowInt(m_RAm, nullptr, f.RAMinutes);
    ShowDouble(m_RAs, f.RASeconds);
    ShowInt(m_Decd, nullptr, f.DecDegrees);
    ShowInt(m_Decm, nullptr, f.DecMinutes);
    ShowDouble(m_Decs, f.DecSeconds);
    m_SignSpin->SetPosition(f.South ? 1 : 0);
    ShowSign();
    (f.MagnitudeKnown ? m_MagGiven : m_MagUnknown)->setChecked(true);
    ShowDouble(m_Magnitude, f.MagnitudeKnown ? f.Magnitude : 0.0);
    (f.PositionAngleKnown ? m_PAGiven : m_PAUnknown)->setChecked(true);
    ShowInt(m_PositionAngle, nullptr, f.PositionAngleKnown ? f.PositionAngle : 0);
    (f.SizeKnown ? m_SizeGiven : m_SizeUnknown)->setChecked(true);
    ShowDouble(m_Major, f.MajorSize);
    ShowDouble(m_Minor, f.MinorSize);
    return QDialog::exec();
}

void CQuickCatalogEntryDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (IsNew) {
        m_Name->setFocus();
        m_Name->selectAll();
    }
}

void CQuickCatalogEntryDlg::accept() {
    QuickCatalogEntryFields f = Fields;
    // The ranges, field by field.
    if (!TakeInt(m_RAh, 0, 23, f.RAHours) || !TakeInt(m_RAm, 0, 59, f.RAMinutes) ||
        !TakeDouble(m_RAs, 0, 59.999, f.RASeconds) || !TakeInt(m_Decd, 0, 90, f.DecDegrees) ||
        !TakeInt(m_Decm, 0, 59, f.DecMinutes) || !TakeDouble(m_Decs, 0, 59.99, f.DecSeconds))
        return;
    f.MagnitudeKnown = m_MagGiven->isChecked();
    if (f.MagnitudeKnown && !TakeDouble(m_Magnitude, -99, 99, f.Magnitude)) return;
    f.PositionAngleKnown = m_PAGiven->isChecked();
    if (f.PositionAngleKnown && !TakeInt(m_PositionAngle, 0, 359, f.PositionAngle)) return;
    f.SizeKnown = m_SizeGiven->isChecked();
    if (f.SizeKnown &&
        (!TakeDouble(m_Major, 0, 999, f.MajorSize) || !TakeDouble(m_Minor, 0, 999, f.MinorSize)))
        return;

    f.Name = Utf8ToCp1252(m_Name->text().toStdString());
    if (f.Name.empty()) return RefuseField(m_Name, kNoName);
    if (f.SizeKnown && f.MajorSize <= 0 && f.MinorSize <= 0) return RefuseField(m_Major, kNoSize);
    f.Epoch = Utf8ToCp1252(m_Epoch->text().trimmed().toStdString());
    if (f.Epoch.size() < 2 || (f.Epoch[0] != 'B' && f.Epoch[0] != 'J') || f.Epoch[1] < '0' ||
        f.Epoch[1] > '9')
        return RefuseField(m_Epoch, kBadEpoch);
    f.South = m_SignSpin->Position() ? 1 : 0;
    f.Type = m_Type->currentIndex();
    f.Symbol = m_Symbol->currentIndex();
    f.Notes = Utf8ToCp1252(m_Notes->toPlainText().toStdString());
    Fields = f;
    QDialog::accept();
}
