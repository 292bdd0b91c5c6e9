/*
 * Builds a star's name in one editable box, typed by the user or put together from lists of Greek
 * letters, constellations and proper names. The constructor fills the lists that stay the same;
 * exec loads the history and the proper names at each opening. The plus buttons read the current
 * row of their list and pass text to Append, which adds it at the end of the box. accept takes the
 * text into Name and the histories; the Information button sets ShowInformation before it calls
 * accept.
 */
#include "FindStarDlg.h"

#include "CatalogStrings.h"
#include "ChartCoreStrings.h"
#include "Codec.h"
#include "Constellation.h"
#include "DataFolderCatalogs.h"
#include "DialogControls.h"
#include "TextHelpers.h"
#include "Tycho2Catalog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QListWidget* MakeStarList(int id, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("list%1").arg(id));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QPushButton* PlusButton(int id, QWidget* parent) {
    QPushButton* button = MakeButton(id, QStringLiteral("+"), parent);
    // Room for four plus signs and 8 pixels more: with a sign 9 pixels wide the button gets 44.
    // Measuring the font lets the button grow with it.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("+")) * 4 + 8);
    return button;
}

}  // namespace

CFindStarDlg::CFindStarDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Find Star"));
    m_Name = new QComboBox(this);
    m_Name->setObjectName("combo804");
    m_Name->setEditable(true);
    // Qt would otherwise add the typed text to the entries on Enter; the history is kept by
    // m_History, and accept adds to it.
    m_Name->setInsertPolicy(QComboBox::NoInsert);

    // The Greek letters alpha .. omega as letters (the final sigma is no letter of its own).
    m_Greek = MakeStarList(427, this);
    for (int i = 0; i < kGreekLetterCount; ++i) {
        // The final sigma is 0x03C2, so from i = 17 on one more is added: 16 gives 0x03C1 (rho),
        // 17 gives 0x03C3 (sigma) and 23 gives 0x03C9 (omega).
        const char16_t code = static_cast<char16_t>(0x03B1 + i + (i >= 17 ? 1 : 0));
        m_Greek->addItem(QString(QChar(code)));
    }
    m_Constellations = MakeStarList(428, this);
    for (int i = 0; i < kConstellationCount; ++i) {
        // Where the table is too short or holds an empty name, the abbreviation is shown instead
        // of a blank entry.
        const bool full =
            static_cast<size_t>(i) < ConstellationNames.size() && !ConstellationNames[i].empty();
        auto* item = new QListWidgetItem(full ? FromCp1252(ConstellationNames[static_cast<size_t>(i)])
                                              : QString::fromUtf8(ConstellationAbbreviation(i)));
        // sortItems below moves the rows, so the constellation's number travels with the item;
        // AddConstellation reads it back.
        item->setData(Qt::UserRole, i);
        m_Constellations->addItem(item);
    }
    m_Constellations->sortItems();
    m_ProperNames = MakeStarList(430, this);

    // What can be typed, each kind with an example; the kinds whose catalogue the data folder
    // lacks are greyed, as typing them would find nothing.
    m_Designations = new QListWidget(this);
    m_Designations->setObjectName("listDesignations");
    m_Designations->setSelectionMode(QAbstractItemView::NoSelection);
    m_Designations->setFocusPolicy(Qt::NoFocus);
    for (const StarDesignationKind& kind : StarDesignationKinds()) {
        auto* item = new QListWidgetItem(m_Designations);
        if (kind.InDataFolder) {
            item->setText(QStringLiteral("%1: %2").arg(QString::fromStdString(kind.Kind),
                                                       QString::fromStdString(kind.Example)));
            item->setFlags(Qt::ItemIsEnabled);
        } else {
            item->setText(QStringLiteral("%1: %2").arg(QString::fromStdString(kind.Kind),
                                                       QString::fromUtf8(kNotInDataFolder)));
            item->setToolTip(tr("The files of this catalog are not in the data folder."));
            item->setFlags(Qt::NoItemFlags);
        }
    }
    // Wide enough for its longest line, so that nothing is cut.
    m_Designations->setMinimumWidth(m_Designations->sizeHintForColumn(0) + 2 * m_Designations->frameWidth() +
                                    m_Designations->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);

    QPushButton* addGreek = PlusButton(426, this);
    QPushButton* addConstellation = PlusButton(429, this);
    QPushButton* addProper = PlusButton(431, this);
    connect(addGreek, &QPushButton::clicked, this, &CFindStarDlg::AddGreekLetter);
    connect(addConstellation, &QPushButton::clicked, this, &CFindStarDlg::AddConstellation);
    connect(addProper, &QPushButton::clicked, this, &CFindStarDlg::AddProperName);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    ok->setText(tr("&Go To"));
    ok->setObjectName("buttonOK");
    ok->setDefault(true);
    box->button(QDialogButtonBox::Cancel)->setObjectName("buttonCancel");
    m_Information = MakeButton(324, tr("&Information"), this);
    box->addButton(m_Information, QDialogButtonBox::ActionRole);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_Information, &QPushButton::clicked, this, [this] {
        // Has to be set before accept closes the dialog and the caller reads it. OK leaves the
        // value as it is.
        ShowInformation = 1;
        accept();
    });

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(tr("Greek letter"), this), 0, 0);
    lists->addWidget(new QLabel(tr("Constellation"), this), 0, 2);
    lists->addWidget(new QLabel(tr("Proper name"), this), 0, 4);
    lists->addWidget(new QLabel(tr("Designations"), this), 0, 6);
    lists->addWidget(m_Greek, 1, 0);
    lists->addWidget(addGreek, 1, 1, Qt::AlignTop);
    lists->addWidget(m_Constellations, 1, 2);
    lists->addWidget(addConstellation, 1, 3, Qt::AlignTop);
    lists->addWidget(m_ProperNames, 1, 4);
    lists->addWidget(addProper, 1, 5, Qt::AlignTop);
    lists->addWidget(m_Designations, 1, 6);
    // The columns between, which hold the plus buttons, get no stretch and so keep the buttons'
    // width; extra width is shared 1:3:3:4 by the lists.
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 3);
    lists->setColumnStretch(4, 3);
    lists->setColumnStretch(6, 4);

    auto* layout = new QVBoxLayout(this);
    // The label's "&n" takes the focus to the name box.
    auto* caption = new QLabel(tr("Star &name or designation:"), this);
    caption->setBuddy(m_Name);
    layout->addWidget(caption);
    layout->addWidget(m_Name);
    layout->addLayout(lists, 1);
    layout->addWidget(box);
    resize(800, 400);
}

int CFindStarDlg::exec() {
    m_History.Load(CSearchHistory::FilePath(kStarHistoryFile));
    // Read each time the dialog opens: a history that could not be read is said at this opening.
    m_History.ReportNotRead();
    ShowHistory(m_Name, m_History);
    // ShowHistory leaves the first entry in the edit field, so the field is cleared after it for
    // the box to open blank.
    m_Name->setEditText(QString());
    m_ProperNames->clear();
    QStringList names;
    for (const std::string& name : StarProperNames())
        if (!name.empty()) names << FromCp1252(name);
    // Alphabetical as a reader looks a name up, whatever its capitals: "van Maanen's Star" among
    // the V's. (The file is in catalogue order.)
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_ProperNames->addItems(names);
    // A current row in each filled list lets the plus buttons work from the start.
    for (QListWidget* list : {m_Greek, m_Constellations, m_ProperNames})
        if (list->count() > 0) list->setCurrentRow(0);
    // Without the proper names the first control has the focus.
    if (m_ProperNames->count() > 0)
        m_Name->setFocus();
    else
        m_Greek->setFocus();
    return QDialog::exec();
}

void CFindStarDlg::Append(const QString& text) {
    m_Name->setEditText(m_Name->currentText() + text);
    m_Name->setFocus();
    // Moves the cursor behind the added text without selecting anything, so that typing continues
    // there.
    if (QLineEdit* edit = m_Name->lineEdit()) edit->end(false);
}

void CFindStarDlg::AddGreekLetter() {
    // The Greek list is never sorted, so the row is also the index in GreekLetterNames. The list
    // shows the letter itself, but what goes into the box is the start of its name, three letters
    // at most; a two-letter name goes in whole.
    const int row = m_Greek->currentRow();
    if (row < 0 || row >= kGreekLetterCount) return;
    const std::string name = GreekLetterNames[static_cast<size_t>(row)];
    Append(QString::fromStdString(name.substr(0, std::min<size_t>(3, name.size()))));
}

void CFindStarDlg::AddConstellation() {
    const QListWidgetItem* item = m_Constellations->currentItem();
    if (!item) return;
    // The leading space parts the abbreviation from a Greek letter added before: "alp" followed by
    // "Ori" reads "alp Ori". The abbreviation goes in even where the list shows the full name.
    Append(QStringLiteral(" ") +
           QString::fromUtf8(ConstellationAbbreviation(item->data(Qt::UserRole).toInt())));
}

void CFindStarDlg::AddProperName() {
    const QListWidgetItem* item = m_ProperNames->currentItem();
    if (item) Append(item->text());
}

void CFindStarDlg::accept() {
    // TypedObjectName gets the text as UTF-8, and its result is what the caller and the histories
    // receive. An empty name still goes to the toolbar hook but not into m_History; Save runs
    // either way.
    Name = TypedObjectName(m_Name->currentText().toStdString());
    if (ToolbarHistory) ToolbarHistory(Name);
    if (!Name.empty()) m_History.Add(Name);
    // A history that cannot be written, or whose file could not be read, is kept for the run only.
    m_History.Save(CSearchHistory::FilePath(kStarHistoryFile));
    QDialog::accept();
}
