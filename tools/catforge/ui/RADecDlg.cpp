/*
 * Edits the epoch of the positions and the catalogue fields that supply right ascension and
 * declination. The checked format of each coordinate drives the rest: EnableChoices opens the
 * field choices that format reads, and accept demands the same ones before the dialog may close.
 * The two methods hold this mapping separately, so a change to a format must be made in both.
 * ApplyTo then writes the epoch, formats and field positions to a definition.
 */
#include "RADecDlg.h"

#include "DialogHelpers.h"
#include "ListChoice.h"
#include "MessageBox.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// In characters. QLineEdit applies the limit to text it already holds as well as to typing.
constexpr int kMaxEpochLength = 30;

}  // namespace

CRADecDlg::CRADecDlg(const CatalogDefinition& definition, QWidget* parent)
    : QDialog(parent), m_OriginalEpoch(definition.Epoch) {
    setObjectName("RADecDlg");
    setWindowTitle(tr("RA/Dec"));
    auto* layout = new QVBoxLayout(this);

    auto* epochRow = new QHBoxLayout;
    epochRow->addWidget(new QLabel(tr("Epoch of the positions:"), this));
    m_Epoch = new QLineEdit(FileTextToEdit(definition.Epoch), this);
    m_Epoch->setMaxLength(kMaxEpochLength);
    epochRow->addWidget(m_Epoch);
    epochRow->addWidget(new QLabel(tr("(J2000.0, B1950.0, ...)"), this));
    epochRow->addStretch(1);
    layout->addLayout(epochRow);

    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);

    // Right ascension.
    auto* raBox = new QGroupBox(tr("Right ascension"), this);
    auto* raGrid = new QGridLayout(raBox);
    m_RAGroup = new QButtonGroup(this);
    const char* raFormats[] = {"Hours, minutes and seconds", "Hours and minutes", "Hours", "Decimal degrees"};
    // The loop index is at once the button id, the grid row and the RAFormat value, so the order
    // of the texts must follow the format numbers.
    for (int f = 0; f < 4; ++f) {
        m_RAFormat[static_cast<size_t>(f)] = new QRadioButton(tr(raFormats[f]), raBox);
        m_RAGroup->addButton(m_RAFormat[static_cast<size_t>(f)], f);
        raGrid->addWidget(m_RAFormat[static_cast<size_t>(f)], f, 0, 1, 2);
    }
    const char* raFields[] = {"Hours (or degrees):", "Minutes:", "Seconds:"};
    for (int i = 0; i < 3; ++i) {
        auto* choice = new CFieldChoice(definition.Fields, raBox);
        choice->SetPosition(definition.RAFields[static_cast<size_t>(i)]);
        m_RAChoice[static_cast<size_t>(i)] = choice;
        // The four formats fill rows 0 to 3, so the field choices take rows 4 to 6.
        raGrid->addWidget(new QLabel(tr(raFields[i]), raBox), 4 + i, 0);
        raGrid->addWidget(choice, 4 + i, 1);
    }
    // Row 7 is empty and absorbs spare height, which keeps the rows above it together.
    raGrid->setRowStretch(7, 1);
    groups->addWidget(raBox);

    // Declination.
    auto* decBox = new QGroupBox(tr("Declination"), this);
    auto* decGrid = new QGridLayout(decBox);
    m_DecGroup = new QButtonGroup(this);
    const char* decFormats[] = {"Sign, degrees, minutes and seconds", "Sign, degrees and minutes",
                                "Sign and degrees"};
    for (int f = 0; f < 3; ++f) {
        m_DecFormat[static_cast<size_t>(f)] = new QRadioButton(tr(decFormats[f]), decBox);
        m_DecGroup->addButton(m_DecFormat[static_cast<size_t>(f)], f);
        decGrid->addWidget(m_DecFormat[static_cast<size_t>(f)], f, 0, 1, 2);
    }
    // The sign is a field of its own at index 0, so degrees are at index 1, where accept looks for
    // them.
    const char* decFields[] = {"Sign:", "Degrees:", "Minutes:", "Seconds:"};
    for (int i = 0; i < 4; ++i) {
        auto* choice = new CFieldChoice(definition.Fields, decBox);
        choice->SetPosition(definition.DecFields[static_cast<size_t>(i)]);
        m_DecChoice[static_cast<size_t>(i)] = choice;
        decGrid->addWidget(new QLabel(tr(decFields[i]), decBox), 3 + i, 0);
        decGrid->addWidget(choice, 3 + i, 1);
    }
    groups->addWidget(decBox);

    // A format without a button leaves its group unchecked, and accept refuses until the user
    // picks one.
    if (QAbstractButton* b = m_RAGroup->button(definition.RAFormat)) b->setChecked(true);
    if (QAbstractButton* b = m_DecGroup->button(definition.DecFormat)) b->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(m_Ok, &QPushButton::clicked, this, &CRADecDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CRADecDlg::reject);
    // The slot takes no id and rereads both groups, so one method serves either signal.
    connect(m_RAGroup, &QButtonGroup::idClicked, this, &CRADecDlg::EnableChoices);
    connect(m_DecGroup, &QButtonGroup::idClicked, this, &CRADecDlg::EnableChoices);
    EnableChoices();
}

void CRADecDlg::EnableChoices() {
    // Fields each format reads: RA 0 h m s, 1 h m, 2 and 3 the first; Dec 0 sign d m s, 1 sign d m,
    // 2 degrees alone. Without a format every choice stays open.
    const int ra = m_RAGroup->checkedId();
    // The final 3 covers an id of -1. Format 1 gives 2, which enables hours and minutes and
    // disables seconds.
    const int raUsed = ra == 0 ? 3 : ra == 1 ? 2 : ra == 2 || ra == 3 ? 1 : 3;
    for (int i = 0; i < 3; ++i)
        m_RAChoice[static_cast<size_t>(i)]->setEnabled(i < raUsed);
    const int dec = m_DecGroup->checkedId();
    // A table and not a count, because format 2 skips the sign at index 0 and uses index 1 alone.
    const bool decUses[3][4] = {
        {true, true, true, true}, {true, true, true, false}, {false, true, false, false}};
    // The test for a negative id comes first, so the table is never indexed with -1.
    for (int i = 0; i < 4; ++i)
        m_DecChoice[static_cast<size_t>(i)]->setEnabled(dec < 0 || decUses[dec][i]);
}

// Checks the epoch, then right ascension, then declination. The first failure returns without
// reaching QDialog::accept, so the dialog stays open.
void CRADecDlg::accept() {
    const QString epoch = m_Epoch->text();
    if (epoch.isEmpty()) {
        RefuseEntry(m_Epoch, "Please enter the epoch of the data, for example J2000.0 or B1950.0.");
        return;
    }
    // Indexing is valid because empty text has already returned. The test is case-sensitive and
    // takes the very first character: "j2000" and " J2000" are both refused.
    if (epoch[0] != QLatin1Char('B') && epoch[0] != QLatin1Char('J')) {
        RefuseEntry(m_Epoch, "The epoch must begin with B or J.");
        return;
    }
    // Generic because the two arrays differ in size; count must not exceed the size of the array
    // passed.
    auto chosen = [](const auto& choices, int count) {
        for (int i = 0; i < count; ++i)
            if (!choices[static_cast<size_t>(i)]->IsChosen()) return false;
        return true;
    };
    const int ra = m_RAGroup->checkedId();
    // Without a format this is false, although EnableChoices then opens every choice. Choices the
    // format does not read may stay unset.
    const bool raOk = ra == 0   ? chosen(m_RAChoice, 3)
                      : ra == 1 ? chosen(m_RAChoice, 2)
                                : (ra == 2 || ra == 3) && chosen(m_RAChoice, 1);
    if (!raOk) {
        RefuseEntry(m_RAChoice[0], "Please choose the fields that give the right ascension.");
        return;
    }
    const int dec = m_DecGroup->checkedId();
    // Format 2 looks at the degrees alone, matching the last row of decUses.
    const bool decOk = dec == 0   ? chosen(m_DecChoice, 4)
                       : dec == 1 ? chosen(m_DecChoice, 3)
                                  : dec == 2 && m_DecChoice[1]->IsChosen();
    if (!decOk) {
        RefuseEntry(m_DecChoice[1], "Please choose the fields that give the declination.");
        return;
    }
    QDialog::accept();
}

void CRADecDlg::ApplyTo(CatalogDefinition& definition) const {
    definition.Epoch = EditTextToFile(m_Epoch->text(), m_OriginalEpoch);
    // Guards against -1, which would otherwise replace the stored format when no button is
    // checked.
    if (m_RAGroup->checkedId() >= 0) definition.RAFormat = m_RAGroup->checkedId();
    if (m_DecGroup->checkedId() >= 0) definition.DecFormat = m_DecGroup->checkedId();
    for (int i = 0; i < 3; ++i)
        definition.RAFields[static_cast<size_t>(i)] = m_RAChoice[static_cast<size_t>(i)]->Position();
    for (int i = 0; i < 4; ++i)
        definition.DecFields[static_cast<size_t>(i)] = m_DecChoice[static_cast<size_t>(i)]->Position();
}
