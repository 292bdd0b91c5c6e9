/*
 * Search dialogs that share one path: the constructor lays out the controls, exec, where
 * overridden, prepares what depends on the moment of opening, and accept turns the selection or
 * typed text into public members for the caller. Buttons and double clicks that carry a choice
 * store it in Close, which then calls accept; OK calls accept directly. List picks are found again
 * by their text, so filling and lookup must use the same names and conversion. The remembered body
 * and type are static and change in accept, so Cancel leaves them alone.
 */
#include "FindObjectDlgs.h"

#include "BinaryReader.h"
#include "Codec.h"
#include "Constellation.h"
#include "DialogControls.h"
#include "ObjectTypes.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "TextRoom.h"
#include "Utility.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Static, because a dialog lives for one command and the value has to reach the next one; with -1
// exec starts at the first row.
int CFindPlanetDlg::RememberedBody = -1;
int CFindDeepSkyDlg::RememberedType = 0;

namespace {

// A caption whose "&" letter takes the focus to the control it names.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The bodies in list order: the planets outward, then the Sun, then the Moon.
constexpr int kPlanetListOrder[] = {kBodyMercury, kBodyVenus,   kBodyMars,  kBodyJupiter, kBodySaturn,
                                    kBodyUranus,  kBodyNeptune, kBodyPluto, kBodySun,     kBodyMoon};

// Fills the planet list and serves the lookups in exec and accept, so comparing by text works as
// long as no two bodies share a name.
QString BodyName(int body) {
    return QString::fromStdString(LoadResString(kBodyNameStringBase + body));
}

// OK and Cancel at the bottom; the dialog's own buttons beside them.
QDialogButtonBox* OkCancel(QDialog* dialog, const QString& okText) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Ok)->setText(okText);
    box->button(QDialogButtonBox::Ok)->setObjectName("buttonOK");
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    box->button(QDialogButtonBox::Cancel)->setObjectName("buttonCancel");
    // QDialog::accept is virtual, so naming the base method here still runs the override of the
    // dialog passed in, which stores the pick before closing.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

QListWidget* MakeList(int id, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("list%1").arg(id));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void SelectFirst(QListWidget* list) {
    if (list->count() > 0) list->setCurrentRow(0);
}

// In a Qt list an item can stay current after it has been deselected; that counts as no pick and
// gives an empty string. The text goes back to Windows-1252 to match the stored names.
std::string SelectedText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? ToCp1252(item->text()) : std::string();
}

}  // namespace

QString SearchTypeName(int type) {
    if (type == 0) return QObject::tr("All objects");
    return QString::fromUtf8(ObjectTypeName(type));
}

// The first entry added to an empty box becomes the current one and its text lands in the edit
// field, so a caller that wants a blank box clears the edit text afterwards.
void ShowHistory(QComboBox* box, const CSearchHistory& history) {
    box->clear();
    for (const std::string& entry : history.Entries())
        box->addItem(FromCp1252(entry));
}

// ---- Planet ----

CFindPlanetDlg::CFindPlanetDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Find Planet"));
    m_List = MakeList(1007, this);
    for (int body : kPlanetListOrder)
        m_List->addItem(BodyName(body));
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { Close(kGoTo); });
    m_Information = MakeButton(324, tr("&Information"), this);
    QPushButton* ephemeris = MakeButton(325, tr("&Ephemeris"), this);
    connect(m_Information, &QPushButton::clicked, this, [this] { Close(kInformation); });
    connect(ephemeris, &QPushButton::clicked, this, [this] { Close(kEphemeris); });
    auto* buttons = OkCancel(this, tr("&Go To"));
    buttons->addButton(m_Information, QDialogButtonBox::ActionRole);
    buttons->addButton(ephemeris, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuddyLabel(tr("&Planet:"), m_List, this));
    layout->addWidget(m_List, 1);
    layout->addWidget(buttons);
}

// Rows follow kPlanetListOrder and not the body numbers, so the remembered body is turned into a
// row through its name. Row 0 is taken when there is none or the name is not found.
int CFindPlanetDlg::exec() {
    int row = 0;
    if (RememberedBody >= 0) {
        const QList<QListWidgetItem*> found = m_List->findItems(BodyName(RememberedBody), Qt::MatchExactly);
        if (!found.isEmpty()) row = m_List->row(found.front());
    }
    if (m_List->count() > 0) m_List->setCurrentRow(row);
    m_List->setFocus();
    return QDialog::exec();
}

void CFindPlanetDlg::Close(int action) {
    ChosenAction = action;
    accept();
}

// Compares the selected text with the bodies' names, since the row is not the body number: the Sun
// stands in row 8 because of the list order alone. With nothing selected Body becomes -1, and that
// is remembered too.
void CFindPlanetDlg::accept() {
    const QListWidgetItem* item = m_List->currentItem();
    Body = -1;
    if (item && item->isSelected())
        for (int i = 0; i < kBodyCount; ++i)
            if (BodyName(i) == item->text()) Body = i;
    RememberedBody = Body;
    if (Body >= 0 && ToolbarHistory) ToolbarHistory(ToCp1252(item->text()));
    QDialog::accept();
}

// ---- Constellation ----

CFindConstellationDlg::CFindConstellationDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Find Constellation"));
    m_List = MakeList(1008, this);
    for (const std::string& name : ConstellationNames)
        if (!name.empty()) m_List->addItem(FromCp1252(name));
    // Sorting separates the rows from the indexes in ConstellationNames, which is why accept looks
    // the index up by name.
    m_List->sortItems();
    SelectFirst(m_List);
    m_List->setFocus();
    connect(m_List, &QListWidget::itemDoubleClicked, this, &CFindConstellationDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuddyLabel(tr("Co&nstellation:"), m_List, this));
    layout->addWidget(m_List, 1);
    layout->addWidget(OkCancel(this, tr("&Go To")));
}

void CFindConstellationDlg::accept() {
    const std::string text = SelectedText(m_List);
    Index = -1;
    for (size_t i = 0; i < ConstellationNames.size() && Index < 0; ++i)
        if (!text.empty() && ConstellationNames[i] == text) Index = static_cast<int>(i);
    if (!text.empty() && ToolbarHistory) ToolbarHistory(text);
    QDialog::accept();
}

// ---- Common name ----

std::vector<std::pair<std::string, std::string>> CFindCommonNameDlg::ParsePopularNames(
    const std::string& text) {
    // Walks the text line by line. For "; note\r\nA|B|C\n" the first line is dropped as a comment
    // and the second gives the pair "A" and "B|C", because only the first bar divides. A last line
    // without a line feed is read as well, and a line starting with a bar yields an empty name.
    std::vector<std::pair<std::string, std::string>> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (end > start && text[end - 1] == '\r') --end;
        const std::string line = text.substr(start, end - start);
        // Advanced before the tests below, as their continue would otherwise read the same line
        // for ever.
        start = next;
        if (line.empty() || line.front() == ';') continue;
        const size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        names.emplace_back(line.substr(0, bar), line.substr(bar + 1));
    }
    return names;
}

CFindCommonNameDlg::CFindCommonNameDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Find Object by Common Name"));
    m_List = MakeList(1009, this);
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { Close(0); });
    m_Information = MakeButton(324, tr("&Information"), this);
    connect(m_Information, &QPushButton::clicked, this, [this] { Close(1); });
    auto* buttons = OkCancel(this, tr("&Go To"));
    buttons->addButton(m_Information, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuddyLabel(tr("Co&mmon name:"), m_List, this));
    layout->addWidget(m_List, 1);
    layout->addWidget(buttons);
    // The title is longer than the list and the buttons are wide.
    ReserveTitleWidth(this);
}

// The file is read anew at each opening. If it is not found or cannot be read, the list stays
// empty, the dialog still opens, and accept leaves Designation empty.
int CFindCommonNameDlg::exec() {
    m_Names.clear();
    std::string path;
    std::vector<uint8_t> bytes;
    if (LocateDataFile("DeepSky\\PopName.dat", path) && ReadWholeFile(path, bytes))
        m_Names = ParsePopularNames(std::string(bytes.begin(), bytes.end()));
    m_List->clear();
    // Sorted without regard to letter case, so that "chi Persei" stands among the c's and not after
    // "Zwicky's Triplet".
    QStringList names;
    for (const auto& entry : m_Names)
        names << FromCp1252(entry.first);
    // Sorts only the copies shown in the list. m_Names keeps the file's order, which accept needs:
    // a name that occurs twice shows as two rows, and both lead to the first line's designation.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_List->addItems(names);
    SelectFirst(m_List);
    m_List->setFocus();
    return QDialog::exec();
}

void CFindCommonNameDlg::Close(int information) {
    ShowInformation = information;
    accept();
}

void CFindCommonNameDlg::accept() {
    const std::string picked = SelectedText(m_List);
    Designation.clear();
    if (!picked.empty()) {
        const auto it = std::find_if(m_Names.begin(), m_Names.end(),
                                     [&picked](const auto& entry) { return entry.first == picked; });
        if (it != m_Names.end()) Designation = it->second;
        if (ToolbarHistory) ToolbarHistory(picked);
    }
    QDialog::accept();
}

// ---- Deep-sky object by catalogue number ----

CFindDeepSkyDlg::CFindDeepSkyDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Find Deep-Sky Object"));
    m_Name = new QComboBox(this);
    m_Name->setObjectName("combo804");
    m_Name->setEditable(true);
    m_Name->setInsertPolicy(QComboBox::NoInsert);
    m_Type = new QComboBox(this);
    m_Type->setObjectName("combo466");
    // The types are added in number order without gaps, so the index in the box is the type
    // number; exec and accept rely on that.
    for (int type = 0; type <= 12; ++type)
        m_Type->addItem(SearchTypeName(type));
    m_Information = MakeButton(324, tr("&Information"), this);
    connect(m_Information, &QPushButton::clicked, this, [this] { Close(1); });
    auto* buttons = OkCancel(this, tr("&Go To"));
    buttons->addButton(m_Information, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuddyLabel(tr("Catalog &number (for example M 31, NGC 7000, IC 434):"), m_Name, this));
    layout->addWidget(m_Name);
    layout->addWidget(BuddyLabel(tr("Object &type:"), m_Type, this));
    layout->addWidget(m_Type);
    layout->addWidget(buttons);
}

int CFindDeepSkyDlg::exec() {
    m_History.Load(CSearchHistory::FilePath(kDeepSkyHistoryFile));
    // Read each time the dialog opens: a history that could not be read is said at this opening.
    m_History.ReportNotRead();
    ShowHistory(m_Name, m_History);
    m_Name->setEditText(QString());
    m_Type->setCurrentIndex(std::clamp(RememberedType, 0, 12));
    m_Name->setFocus();
    return QDialog::exec();
}

void CFindDeepSkyDlg::Close(int information) {
    ShowInformation = information;
    accept();
}

void CFindDeepSkyDlg::accept() {
    // TypedObjectName gets the text as UTF-8, and its result is what the caller and both histories
    // receive. An empty text still goes to the toolbar hook but not into m_History; the save
    // follows either way.
    Text = TypedObjectName(m_Name->currentText().toStdString());
    if (ToolbarHistory) ToolbarHistory(Text);
    if (!Text.empty()) m_History.Add(Text);
    // A history that cannot be written, or whose file could not be read, is kept for the run only.
    m_History.Save(CSearchHistory::FilePath(kDeepSkyHistoryFile));
    Type = RememberedType = m_Type->currentIndex();
    QDialog::accept();
}
