/*
 * Steps through a target list and sends the chosen target to the chart, an information display or
 * the observing log through optional callbacks. Fill copies the list into m_Entries, sorted by
 * name, and gives the combo box just the entries that pass the filter; each item carries its index
 * into m_Entries, from which SelectedEntry finds the target for Goto, Info, Query and Mark. Fill
 * works silently and leaves nothing selected, so its callers pick an entry and then run
 * UpdateStatus. Refresh repeats this when the list changes. Closing saves the state and only hides
 * the window.
 */
#include "TargetTourDlg.h"

#include "Codec.h"
#include "MessageBox.h"
#include "NameCompare.h"
#include "Profile.h"
#include "TargetCompare.h"
#include "TargetListDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

namespace {

constexpr const char* kSection = "TargetList";

// Entry names stay in code page 1252; the conversion is for text shown to the user. SelectEntry,
// SaveState and the service calls work with the raw name, so a converted one must not be passed
// back to them.
QString Text(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

// "left top expanded" as three integers and nothing else.
bool ParsePosition(const std::string& text, int& left, int& top, int& expanded) {
    // "120 80 1" passes, "120 80" fails at the missing third number, and "120 80 1 x" is turned
    // down for the extra word. On failure the outputs may be partly filled, so they count only
    // when the result is true.
    std::istringstream in(text);
    if (!(in >> left >> top >> expanded)) return false;
    std::string rest;
    return !(in >> rest);
}

}  // namespace

// Replaceable, and may be empty: OnBack and OnNext test it before the call.
std::function<void()> CTargetTourDlg::Beep = [] { QApplication::beep(); };

CTargetTourDlg::CTargetTourDlg(QWidget* parent, TargetTourServices services)
    : QDialog(parent, Qt::Tool), m_Services(std::move(services)) {
    setWindowTitle(tr("Target List Tour"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* first = new QHBoxLayout;
    // The id becomes the object name by which Button finds the widget later. Auto-default is off
    // because Enter in a dialog would otherwise press one of these buttons. A button added to the
    // second row's layout becomes a child of m_SecondRow and is hidden with it.
    auto button = [this](int id, const QString& text, QHBoxLayout* row) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    connect(button(IDC_BACK, tr("<< &Back"), first), &QPushButton::clicked, this, &CTargetTourDlg::OnBack);
    m_Combo = new QComboBox(this);
    m_Combo->setMinimumContentsLength(20);
    first->addWidget(m_Combo, 1);
    connect(button(IDC_GOTO, tr("&Goto"), first), &QPushButton::clicked, this, &CTargetTourDlg::OnGoto);
    connect(button(IDC_NEXT, tr("&Next >>"), first), &QPushButton::clicked, this, &CTargetTourDlg::OnNext);
    connect(button(IDC_EXPAND, tr("Mo&re"), first), &QPushButton::clicked, this,
            &CTargetTourDlg::ToggleExpanded);
    layout->addLayout(first);

    m_SecondRow = new QWidget(this);
    auto* second = new QHBoxLayout(m_SecondRow);
    second->setContentsMargins(0, 0, 0, 0);
    m_Date = new QLineEdit(m_SecondRow);
    m_Date->setReadOnly(true);
    second->addWidget(m_Date, 1);
    connect(button(IDC_MARK, tr("&Mark"), second), &QPushButton::clicked, this, &CTargetTourDlg::OnMark);
    connect(button(IDC_INFO, tr("&Info"), second), &QPushButton::clicked, this, &CTargetTourDlg::OnInfo);
    connect(button(IDC_QUERY, tr("&Query"), second), &QPushButton::clicked, this, &CTargetTourDlg::OnQuery);
    connect(button(IDC_OPTIONS, tr("&Options..."), second), &QPushButton::clicked, this,
            &CTargetTourDlg::OnOptions);
    layout->addWidget(m_SecondRow);
    connect(m_Combo, &QComboBox::currentIndexChanged, this, [this] { UpdateStatus(); });
    // The list would take an Alt letter as the start of a target's name; every control hands it on.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    m_ShowOnlyUnobserved = GetProfileInt(kSection, "TourShowOnlyUnobserved", 0) != 0;
    int left = 0, top = 0, expanded = 0;
    if (ParsePosition(GetProfileString(kSection, "TourDlgPos"), left, top, expanded)) {
        const QPoint at(left, top);
        // A point on no screen skips just the move; the expanded flag is still taken over. Moving
        // here sets WA_Moved, which keeps ShowTour from choosing a place itself.
        if (QGuiApplication::screenAt(at)) move(at);
        m_Expanded = expanded != 0;
    }
    // Run from the opposite state so that the window ends in the stored one.
    m_Expanded = !m_Expanded;
    // The combo box is still empty here, so ToggleExpanded finds no selection and disables Mark.
    // The UpdateStatus at the end of the constructor corrects that once an entry is selected.
    ToggleExpanded();
    Fill();
    const std::string name = GetProfileString(kSection, "TourSelName");
    const int type = GetProfileInt(kSection, "TourSelType", -1);
    // The stored target is sought among the shown entries. If it has gone or the filter hides it,
    // the first entry is taken, or none (-1) in an empty list.
    if (name.empty() || type == -1 || !SelectEntry(name, type))
        m_Combo->setCurrentIndex(m_Combo->count() ? 0 : -1);
    // Called directly as well as by the signal: in an empty list the index stays at -1 and the
    // combo box reports no change.
    UpdateStatus();
}

// Searches all descendants, so it reaches the second row too. An id that names no button, such as
// IDC_DATE, gives null.
QPushButton* CTargetTourDlg::Button(int id) const {
    return findChild<QPushButton*>(QString::number(id));
}

void CTargetTourDlg::ShowTour() {
    // A window moved once (from the profile, by the user or here) keeps its place; otherwise the
    // dialog would open centred over the chart, on the very spot Goto centres each target.
    if (!testAttribute(Qt::WA_Moved)) PlaceBesideChartCentre();
    show();
    raise();
    // Chosen from the chart's menu, the tour takes the keyboard, also when it was open already (a
    // tool window shown by a window manager may otherwise leave it with the chart), and its list
    // has it, each time: a window takes back the widget that last had its keys, and a button
    // pressed by its Alt letter before the tour closed (More) would have them again.
    m_Combo->setFocus(Qt::ActiveWindowFocusReason);
    activateWindow();
}

void CTargetTourDlg::PlaceBesideChartCentre() {
    QWidget* chart = parentWidget();
    if (!chart) return;
    // Before the first show the window has not been laid out, and every place below is reckoned
    // from its size.
    adjustSize();
    // The window's outer size as it will be at its tallest (expanded), with the frame the window
    // manager gives the chart's own window as the estimate of its frame.
    QSize outer = size();
    if (!m_Expanded) outer.rheight() += m_SecondRow->sizeHint().height() + layout()->spacing();
    const QWidget* top = chart->window();
    outer += top->frameGeometry().size() - top->geometry().size();

    const QRect view(chart->mapToGlobal(QPoint(0, 0)), chart->size());
    // The target's symbol and its label below it: a third of an inch each way from the centre.
    const int clear = std::max(chart->logicalDpiX(), 96) / 3;
    // At 96 dpi clear is 32, which makes the kept-free square 65 pixels wide. Lower resolutions
    // are treated as 96.
    const QRect target(view.center() - QPoint(clear, clear), QSize(2 * clear + 1, 2 * clear + 1));
    const int gap = 8;
    // Listed in order of preference. QRect::right() is the last pixel inside, hence the + 1: in a
    // view 800 wide starting at 0, a window 300 wide goes to 799 - 8 - 300 + 1 = 492 and ends at
    // 791, leaving 8 pixels free.
    const QList<QPoint> places{
        {view.right() - gap - outer.width() + 1, view.bottom() - gap - outer.height() + 1},  // lower right
        {view.right() - gap - outer.width() + 1, view.top() + gap},                          // upper right
        {view.right() - outer.width() + 1, view.bottom() + gap},                             // below
        {view.right() + gap, view.bottom() - outer.height() + 1},                            // right
        {view.right() - outer.width() + 1, view.top() - gap - outer.height()},               // above
        {view.left() - gap - outer.width(), view.bottom() - outer.height() + 1}};            // left
    const QScreen* screen = chart->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // On the chart's screen, as far as the window fits on it.
    auto onScreen = [&area](QRect r) {
        if (!area.isValid()) return r;
        // Right and bottom are limited first, left and top last, so a window larger than the
        // screen area keeps its upper left corner in sight.
        r.moveRight(std::min(r.right(), area.right()));
        r.moveBottom(std::min(r.bottom(), area.bottom()));
        r.moveLeft(std::max(r.left(), area.left()));
        r.moveTop(std::max(r.top(), area.top()));
        return r;
    };
    // The lower right corner is the fallback when every place covers the target. Each place is
    // tested after onScreen, because pushing it onto the screen can bring it back over the target.
    QRect chosen = onScreen(QRect(places.front(), outer));
    for (const QPoint& place : places) {
        const QRect r = onScreen(QRect(place, outer));
        if (!r.intersects(target)) {
            chosen = r;
            break;
        }
    }
    move(chosen.topLeft());
}

void CTargetTourDlg::HideTour() {
    hide();
}

void CTargetTourDlg::Fill() {
    m_Entries.clear();
    // Clearing the box and adding the first item both change the current index. Without the
    // blocker UpdateStatus would run on a half-built list.
    const QSignalBlocker block(m_Combo);
    m_Combo->clear();
    if (CTargetList* list = m_Services.list) {
        TargetListEntry e;
        for (bool more = list->GetFirst(e.name, e.type, e.observed, e.day, e.month, e.year); more;
             more = list->GetNext(e.name, e.type, e.observed, e.day, e.month, e.year))
            m_Entries.push_back(e);
    }
    // Sorting comes before the indices are handed out: reordering m_Entries later would make the
    // combo items point to other targets. Names that compare equal keep the list's order.
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const TargetListEntry& a, const TargetListEntry& b) {
                         return CompareTargetNames(a.name, b.name) < 0;
                     });
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const TargetListEntry& e = m_Entries[i];
        if (m_ShowOnlyUnobserved && e.observed) continue;
        // With the filter on and the second of three entries observed, the two items carry 0 and
        // 2. The " *" is only shown; names are compared through m_Entries.
        m_Combo->addItem(Text(e.name) + (e.observed ? " *" : ""), static_cast<int>(i));
    }
    m_Combo->setCurrentIndex(-1);
}

// The name is compared without regard to case, the type exactly. Only combo items are searched, so
// a target hidden by the filter gives false and leaves the selection alone.
bool CTargetTourDlg::SelectEntry(const std::string& name, int type) {
    for (int i = 0; i < m_Combo->count(); ++i) {
        const TargetListEntry& e = m_Entries[static_cast<size_t>(m_Combo->itemData(i).toInt())];
        if (e.type == type && NamesEqualNoCase(e.name, name)) {
            m_Combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// The pointer leads into m_Entries and is dead after the next Fill. Copy what is needed before
// calling anything that may refresh the tour.
const TargetListEntry* CTargetTourDlg::SelectedEntry() const {
    const int i = m_Combo->currentIndex();
    if (i < 0) return nullptr;
    return &m_Entries[static_cast<size_t>(m_Combo->itemData(i).toInt())];
}

void CTargetTourDlg::Refresh() {
    std::string name;
    int type = -1;
    // Copied because Fill empties m_Entries; -1 stands for no selection. When the selected target
    // has just been marked and the filter now hides it, the tour goes back to the first entry.
    if (const TargetListEntry* e = SelectedEntry()) {
        name = e->name;
        type = e->type;
    }
    Fill();
    if (type == -1 || !SelectEntry(name, type)) m_Combo->setCurrentIndex(m_Combo->count() ? 0 : -1);
    UpdateStatus();
}

void CTargetTourDlg::UpdateStatus() {
    QPushButton* mark = Button(IDC_MARK);
    const TargetListEntry* e = SelectedEntry();
    if (!e) {
        m_Date->clear();
        mark->setEnabled(false);
        return;
    }
    if (e->observed) {
        // A month outside 1 to 12 is left blank, so day 5 of such a month in 2024 reads "5  2024".
        const QString month =
            e->month >= 1 && e->month <= 12 ? QLocale().monthName(e->month, QLocale::ShortFormat) : QString();
        m_Date->setText(QString("%1 %2 %3").arg(e->day).arg(month).arg(e->year));
        mark->setText(tr("Un&mark"));
    } else {
        m_Date->clear();
        mark->setText(tr("&Mark"));
    }
    mark->setEnabled(m_Expanded);
}

// The position is written in the form ParsePosition reads, such as "120 80 1". With nothing
// selected, the name and type stored earlier stay in the profile.
void CTargetTourDlg::SaveState() const {
    WriteProfileString(kSection, "TourDlgPos",
                       std::to_string(x()) + " " + std::to_string(y()) + " " + (m_Expanded ? "1" : "0"));
    if (const TargetListEntry* e = SelectedEntry()) {
        WriteProfileString(kSection, "TourSelName", e->name);
        WriteProfileInt(kSection, "TourSelType", e->type);
    }
}

// At the first entry, or in an empty list, it beeps and stays put. If nothing is selected in a
// filled list it starts from the last entry, as OnNext starts from the first.
void CTargetTourDlg::OnBack() {
    const int i = m_Combo->currentIndex();
    if (m_Combo->count() == 0 || i == 0) {
        if (Beep) Beep();
        return;
    }
    m_Combo->setCurrentIndex(i < 0 ? m_Combo->count() - 1 : i - 1);
    UpdateStatus();
    OnGoto();
}

void CTargetTourDlg::OnNext() {
    const int i = m_Combo->currentIndex();
    if (m_Combo->count() == 0 || i == m_Combo->count() - 1) {
        if (Beep) Beep();
        return;
    }
    m_Combo->setCurrentIndex(i < 0 ? 0 : i + 1);
    UpdateStatus();
    OnGoto();
}

void CTargetTourDlg::OnGoto() {
    const TargetListEntry* e = SelectedEntry();
    if (!e) {
        ShowMessage("Please select an item from the list\nbefore clicking the \"Goto\" button.",
                    MsgIcon::Error);
        return;
    }
    double ra = 0, dec = 0;
    // A missing findPosition callback ends in the same message as an object it does not know.
    if (m_Services.findPosition && m_Services.findPosition(e->name, e->type, ra, dec)) {
        if (m_Services.centreOn) m_Services.centreOn(ra, dec);
        return;
    }
    ShowMessage("The object \"" + Cp1252ToUtf8(e->name) + "\" could not be found\nin the program's catalogs.",
                MsgIcon::Error);
}

void CTargetTourDlg::OnInfo() {
    const TargetListEntry* e = SelectedEntry();
    if (!e) {
        ShowMessage("Please select an object from the list\nbefore clicking the \"Info\" button.",
                    MsgIcon::Error);
        return;
    }
    // Type 9999 is passed on as 0. displayName takes the type by reference and may change it, so
    // the replacement is made again for showInfo.
    int type = e->type == 9999 ? 0 : e->type;
    const std::string display = m_Services.displayName ? m_Services.displayName(e->name, type) : e->name;
    if (m_Services.showInfo) m_Services.showInfo(display, type == 9999 ? 0 : type);
}

void CTargetTourDlg::OnQuery() {
    // Without a loaded log the click is dropped silently, before the selection is looked at.
    if (!m_Services.logLoaded || !m_Services.logLoaded()) return;
    const TargetListEntry* e = SelectedEntry();
    if (!e) {
        ShowMessage("Please select an object from the list\nbefore clicking the \"Query\" button.",
                    MsgIcon::Error);
        return;
    }
    int type = e->type;
    const std::vector<std::string> names = LogQueryNames(m_Services.alternativeNames, e->name, type);
    if (m_Services.queryLog) m_Services.queryLog(names, type);
}

void CTargetTourDlg::OnMark() {
    const TargetListEntry* e = SelectedEntry();
    if (!e || !m_Services.list) return;
    // Copies: the change notice refreshes the entries.
    const std::string name = e->name;
    const int type = e->type;
    // Unmarking asks nothing. Marking asks for the date first, and a cancelled or missing date
    // question leaves the list as it was.
    if (e->observed) {
        m_Services.list->MarkNotObserved(name, type, true);
        return;
    }
    int day = 0, month = 0, year = 0;
    if (m_Services.askDate && m_Services.askDate(day, month, year))
        m_Services.list->MarkObserved(name, type, day, month, year, true);
}

// logLoaded is asked afresh each time, so a log opened meanwhile enables Query at the next
// expansion. The closing adjustSize fits the window to the rows now visible.
void CTargetTourDlg::ToggleExpanded() {
    m_Expanded = !m_Expanded;
    m_SecondRow->setVisible(m_Expanded);
    Button(IDC_EXPAND)->setText(m_Expanded ? tr("&Less") : tr("Mo&re"));
    Button(IDC_INFO)->setEnabled(m_Expanded);
    Button(IDC_QUERY)->setEnabled(m_Expanded && m_Services.logLoaded && m_Services.logLoaded());
    Button(IDC_MARK)->setEnabled(m_Expanded && SelectedEntry() != nullptr);
    adjustSize();
}

// The choice is stored at once rather than in SaveState. Refresh then keeps the selected target if
// it still passes the filter.
void CTargetTourDlg::SetShowOnlyUnobserved(bool on) {
    m_ShowOnlyUnobserved = on;
    WriteProfileInt(kSection, "TourShowOnlyUnobserved", on ? 1 : 0);
    Refresh();
}

void CTargetTourDlg::OnOptions() {
    QDialog dlg(this);
    dlg.setWindowTitle(tr("Tour Options"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* check = new QCheckBox(tr("Show only objects &not yet observed"), &dlg);
    check->setObjectName("916");
    check->setChecked(m_ShowOnlyUnobserved);
    layout->addWidget(check);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    if (dlg.exec() == QDialog::Accepted) SetShowOnlyUnobserved(check->isChecked());
}

// The cast is unchecked, so the event must be a key event; TakeMnemonic tests that first. The
// letter comes from the current text: "Mo&re" answers to Alt+R and, once expanded, "&Less" to
// Alt+L. Buttons in the hidden second row do not match, so their letters pass on.
QPushButton* CTargetTourDlg::MnemonicButton(const QEvent* event) const {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key->key())));
    // A greyed button keeps its letter too: the key does nothing rather than open the chart's menu.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->isVisible() && QKeySequence::mnemonic(button->text()) == pressed) return button;
    return nullptr;
}

bool CTargetTourDlg::TakeMnemonic(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    QPushButton* button = MnemonicButton(event);
    if (!button) return false;
    event->accept();
    // The key then comes as a key press, which presses the button as its mnemonic would.
    if (event->type() == QEvent::KeyPress && button->isEnabled()) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->animateClick();
    }
    return true;
}

// Keys sent to the dialog itself arrive here; those sent to its controls arrive in eventFilter.
bool CTargetTourDlg::event(QEvent* event) {
    if (TakeMnemonic(event)) return true;
    return QDialog::event(event);
}

bool CTargetTourDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched->isWidgetType() && TakeMnemonic(event)) return true;
    return QDialog::eventFilter(watched, event);
}

// Going through closeEvent makes Esc save the state and emit closing() too.
void CTargetTourDlg::reject() {
    close();
}

void CTargetTourDlg::closeEvent(QCloseEvent* event) {
    SaveState();
    // Ignoring the event stops Qt from finishing the close. The window is merely hidden, so
    // ShowTour can bring the same one back with its list and selection.
    event->ignore();
    // Read before hide(), since a hidden window is no longer the active one.
    const bool hadKeys = isActiveWindow();
    hide();
    emit closing();
    // The keys go back to the chart the tour steps through.
    if (QWidget* chart = parentWidget(); chart && hadKeys) {
        chart->window()->activateWindow();
        chart->setFocus(Qt::ActiveWindowFocusReason);
    }
}
