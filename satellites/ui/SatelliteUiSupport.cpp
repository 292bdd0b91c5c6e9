/*
 * Builds the widgets and messages that satellite windows have in common and reads the satellite
 * options from the profile. A list row carries the index of its satellite in the vector the list
 * was made from: MakeSatelliteList stores it, SelectedSatellite returns it and
 * ShowSelectedElements looks up the elements with it. A caller must therefore pass the same,
 * unchanged vector along with the list. When no satellite can be used, the note under the list and
 * the message box draw on one text, so they give the same advice.
 */
#include "SatelliteUiSupport.h"

#include "Codec.h"
#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SatelliteElementsDlg.h"
#include "TextRoom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

MonthNames LocaleMonthNames() {
    MonthNames names;
    const QLocale locale = QLocale::system();
    // QLocale counts months from 1 and the array from 0, so January (m = 1) lands in names[0].
    for (int m = 1; m <= 12; ++m)
        names[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    return names;
}

SatelliteUnits ReadSatelliteUnits() {
    SatelliteUnits u;
    // The last argument stands in for a missing entry. These values repeat the initialisers of
    // SatelliteUnits, so change both together.
    u.speed = GetProfileInt("EarthSat", "SatSpeed", 0);
    u.distance = GetProfileInt("EarthSat", "SatDistance", 0);
    u.age = GetProfileInt("EarthSat", "SatAge", 30);
    u.ageWarn = GetProfileInt("EarthSat", "SatAgeWarn", 1);
    return u;
}

ElementAgeCheck AgeCheck() {
    const SatelliteUnits u = ReadSatelliteUnits();
    ElementAgeCheck check;
    // The options are read once, here: a check already handed out keeps its old limits when the
    // user changes them.
    check.warn = u.ageWarn != 0;
    check.maxAgeDays = u.age;
    // Captures nothing, so it stays valid after AgeCheck returns. Any answer other than Yes counts
    // as a refusal.
    check.ask = [](int days) {
        const std::string text = StrFormat(
            "The date for which Corvex is about to calculate\na satellite position is %1d days from the "
            "\"epoch\"\nof the orbital elements for that satellite. This may\nresult in a very inaccurate "
            "position.\n\nDo you wish to proceed with the calculation?",
            days);
        return ShowMessage(text, MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes;
    };
    return check;
}

std::string NoSatellitesText() {
    const std::string address = GetProfileString("Download", "URLSatellite", "");
    // Both endings bring their own punctuation because they are attached straight after "(Download
    // Satellites)".
    const std::string from = address.empty()
                                 ? ";\nits address is set in File > Preferences > Download Addresses..."
                                 : ",\nwhich takes them from " + address;
    return "No satellites are loaded: their orbits come from a file of two-line elements.\n"
           "Open one with Tools > Satellites > Load Elements..., or download current elements\n"
           "with Tools > Download Data... (Download Satellites)" +
           from;
}

QLabel* MakeNoSatellitesNote(QWidget* parent, bool listEmpty) {
    // The lines of the message become one paragraph, wrapped to the page.
    auto* note = new QLabel(QString::fromStdString(NoSatellitesText()).replace('\n', ' '), parent);
    note->setObjectName("noSatellites");
    note->setWordWrap(true);
    // (a page of a tab widget gives a wrapped text only its one-line height by itself)
    KeepWrappedTextWhole(note);
    // The label is made for a filled list too and merely hidden.
    note->setVisible(listEmpty);
    return note;
}

void AskForSatellite(bool listEmpty) {
    if (listEmpty)
        ShowMessage(NoSatellitesText(), MsgIcon::Information);
    else
        ShowMessage(kSelectSatellite, MsgIcon::Error);
}

// ---- The select pages' list of satellites ----

QTreeWidget* MakeSatelliteList(QWidget* parent, const std::vector<SatelliteElements>& satellites) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName("satellites");
    // No row has children, so the indent for expand arrows would be wasted.
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QObject::tr("Name"), QObject::tr("Period")});
    list->setMinimumSize(360, 220);
    list->setColumnWidth(0, 240);
    for (size_t i = 0; i < satellites.size(); ++i) {
        auto* item =
            new QTreeWidgetItem(list, QStringList{FromCp1252(satellites[i].name),
                                                  QString::number(static_cast<int>(satellites[i].period))});
        // The index travels with the row, so a selection finds its satellite whatever the row's
        // position.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    return list;
}

int SelectedSatellite(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // Single selection allows one entry at most, so the front one is the answer.
    return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

// An index outside the vector, such as the -1 of SelectedSatellite, leaves the selection as it is.
void SelectSatellite(QTreeWidget* list, const std::vector<SatelliteElements>& satellites, int index) {
    if (index < 0 || static_cast<size_t>(index) >= satellites.size()) return;
    const QString name = FromCp1252(satellites[static_cast<size_t>(index)].name);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Rows are matched by the text shown, and the first match ends the search, so of several
        // equal names the topmost row is taken.
        if (item->text(0) != name) continue;
        list->setCurrentItem(item);
        item->setSelected(true);
        list->scrollToItem(item);
        return;
    }
}

void ShowSelectedElements(QWidget* parent, const QTreeWidget* list,
                          const std::vector<SatelliteElements>& satellites, const LogFont& titleFont,
                          const LogFont& textFont) {
    const int index = SelectedSatellite(list);
    if (index < 0) {
        AskForSatellite(satellites.empty());
        return;
    }
    // The index is not checked against the vector here; it holds because the list was filled from
    // the same one.
    CSatelliteElementsDlg dialog(satellites[static_cast<size_t>(index)], titleFont, textFont, parent);
    dialog.exec();
}

QPushButton* AddRowButton(QHBoxLayout* row, QWidget* parent, const QString& text, const char* name,
                          std::function<void()> onClick) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // With parent as the context object, the connection ends when parent is destroyed, so onClick
    // may use parent. Anything else it captures must live as long.
    QObject::connect(button, &QPushButton::clicked, parent, std::move(onClick));
    row->addWidget(button);
    return button;
}
