// The editor of an element catalogue's records that the asteroid catalogue page and the comet
// catalogue dialog share (not part of the public interface): the records the list shows, one row
// each with its selection flag as a check box and its index in the records as the row's data;
// reading them from a file, saving them over it, and Add, Edit, Delete, All, None and Open. A kind
// of record (AsteroidRecords, CometRecords) names its files, rows, orbit dialog and texts.
//
// A catalogue that could not be read (a disk or network error, no file handles left, a permission)
// opens as an empty list, and the user is told so with the system's reason when it is read. The
// file stays as it is: a save of that list never goes over it, but to a new file beside it when the
// user wants; so does a save that the file refuses. Once the records went to such a new file, it
// is the catalogue's for the rest of the run: read from there (the chart reads it too) and saved
// there without a question (SaveUserList, FileLoad.h).
//
// Two copies of Corvex on one profile may each have the catalogue open: a save takes in what the
// other saved since the records were read here. Its records stay and those it deleted go, with
// the changes made here on top, told apart by the line the file holds for each; the list then
// shows the records as written. A file that meanwhile holds lines other than records, which the
// merge would drop unasked, is kept as it is in a new file beside it, and the user is told where.
#pragma once

#include "CatalogFileSupport.h"
#include "ElementCheckList.h"
#include "ElementFiles.h"
#include "FileLoad.h"
#include "ListMerge.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SmallBodyElements.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace catalogfile {

// Every field of the record, in order (one more does not compile here).
inline auto FieldsOf(const AsteroidElements& r) {
    const auto& [number, name, flag, epochYear, epochMonth, epochDay, meanAnomaly, semiMajorAxis,
                 eccentricity, argPerihelion, ascendingNode, inclination, slopeG, absMagH, epochJD] = r;
    return std::tie(number, name, flag, epochYear, epochMonth, epochDay, meanAnomaly, semiMajorAxis,
                    eccentricity, argPerihelion, ascendingNode, inclination, slopeG, absMagH, epochJD);
}

inline auto FieldsOf(const CometElements& r) {
    const auto& [name, flag, periYear, periMonth, periDay, periDistance, eccentricity, argPerihelion,
                 ascendingNode, inclination, slopeK, absMagH, periJD] = r;
    return std::tie(name, flag, periYear, periMonth, periDay, periDistance, eccentricity, argPerihelion,
                    ascendingNode, inclination, slopeK, absMagH, periJD);
}

// A hash of a record's fields, bit for bit, made on the stack.
template <class Record>
size_t FieldsHash(const Record& r) {
    return std::apply(
        [](const auto&... fields) {
            std::array<char, (sizeof(fields) + ...)> bytes;
            size_t at = 0;
            ((std::memcpy(bytes.data() + at, &fields, sizeof(fields)), at += sizeof(fields)), ...);
            return std::hash<std::string_view>()(std::string_view(bytes.data(), bytes.size()));
        },
        FieldsOf(r));
}

// Whether two records have every field alike, bit for bit, without making their bytes: records
// alike have the same line in the file and the same row. A catalogue's merge makes the lines of
// only the records that the copies do not hold alike.
template <class Record>
bool SameFields(const Record& a, const Record& b) {
    const auto fieldsA = FieldsOf(a), fieldsB = FieldsOf(b);
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return (
            (std::memcmp(&std::get<I>(fieldsA), &std::get<I>(fieldsB), sizeof(std::get<I>(fieldsA))) == 0) &&
            ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(fieldsA)>>());
}

template <typename Kind>
class CRecordListEditor {
public:
    using Record = typename Kind::Record;

    // The list the records are shown in (before any other call).
    void Attach(CElementCheckList* list) { m_List = list; }

    // Empties the records and the list and reads every record of the catalogue at path into both,
    // from the file that holds it this run (the answer names it); the first row is selected. A file
    // that could not be read is said now, with the reason.
    FileLoad Load(const std::string& path) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ElementFileSummary summary;
        Kind::Read(path, m_Records, summary);
        m_Load = summary.load;
        m_ForeignLines = summary.foreign;
        ShowRecords();
        QApplication::restoreOverrideCursor();
        ReportFileNotRead(What(), m_Load);
        return m_Load;
    }

    // Saves the records of the catalogue at path (SaveUserList): over the file that holds it this
    // run, after asking when that held lines that are not records; a file that could not be read,
    // or that refuses the save, is left as it is and the records go to a new file beside it when
    // the user wants them there (then KeptInNewFile). Declined and Failed leave the records
    // changed: the caller keeps them on screen. What another copy of Corvex saved to the file
    // since it was read here is merged in first; the list then shows the records as merged.
    ListSave Save(const std::string& path) {
        if (!ConfirmReplacingForeignLines(ListFileOfRun(path), m_ForeignLines, Kind::kWhat))
            return ListSave::Declined;
        const ListWriter write = [this](const std::string& file, FileSaveError* error) {
            return Kind::Write(file, m_Records, error);
        };
        bool merged = false;
        std::vector<uint8_t> unchanged;  // after a merge: per row, whether its record stays as shown
        // Lines the user was never asked about: a file that holds them is kept as it is, not merged.
        const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<Record>& records) {
            ElementFileSummary summary;
            Kind::Parse(bytes, records, summary);
            return summary.foreign == 0;
        };
        // A catalogue's lines take long to make: only those of the records that changed are made,
        // and the records alike are told apart by their fields, without a key made for each.
        const ListMerge merge = ListMergeOf(
            m_Records, parse, Kind::Line,
            {.sameHash = [](const Record& r) { return FieldsHash(r); },
             .same = [](const Record& a, const Record& b) { return SameFields(a, b); },
             .merged = &merged,
             .onMerge = [this, &unchanged](
                            const std::vector<Record>& before,
                            const std::vector<Record>& after) { unchanged = RowsUnchanged(before, after); }});
        // After the save, m_Load is the file as written: the next save compares with it.
        const ListSave saved =
            SaveUserList(What(), m_Load, path, write, nullptr, "Unable to save the catalog", merge);
        if (merged) ShowMergedRecords(unchanged);
        if (ListSaved(saved)) {
            m_ForeignLines = 0;
            Modified = false;
        }
        return saved;
    }

    // Open: when the records changed, asks whether to save them (to savePath) first; then the file
    // dialog, starting at `path`. True with the chosen file, whose folder goes to the "Paths"
    // section (the records then count as unchanged: the caller reads the new file); false when a
    // save the user wanted did not happen, or nothing was chosen.
    bool ChooseAnother(QWidget* parent, const std::string& savePath, const std::string& path,
                       const OpenFunction& ask, std::string& chosen) {
        // The records the user wanted saved stay here when they were not, rather than be lost to
        // the next file.
        if (Modified &&
            ShowMessage(Kind::kSaveFirst, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes &&
            !ListSaved(Save(savePath)))
            return false;
        PathChanged = true;
        const OpenRequest request{Kind::OpenTitle(), path, GetProfileString("Paths", Kind::kPathsKey)};
        if (!ask || !ask(parent, request, chosen) || chosen.empty()) return false;
        WriteProfileString("Paths", Kind::kPathsKey, FolderOf(chosen));
        Modified = false;
        return true;
    }

    // A check box switched: the record's flag follows.
    void Toggled(QTreeWidgetItem* item, bool checked) {
        const int index = CElementCheckList::RecordIndex(item);
        if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
        m_Records[static_cast<size_t>(index)].flag = checked ? 'A' : ' ';
        Modified = SelectionChanged = true;
    }

    // Add: the orbit dialog from `start`; on OK the record (not selected) is appended with its row.
    void Add(QWidget* parent, const Record& start) {
        typename Kind::OrbitDialog dlg(parent);
        dlg.Record = start;
        if (dlg.exec() != QDialog::Accepted) return;
        Record record = dlg.Record;
        record.flag = ' ';
        m_Records.push_back(record);
        QTreeWidgetItem* item =
            m_List->AddRow(Kind::Row(record), false, static_cast<int>(m_Records.size() - 1));
        m_List->SelectRow(item);
        Modified = true;
    }

    // Edit: the selected row's record in the orbit dialog; on OK it and its row are replaced.
    void Edit(QWidget* parent) {
        QTreeWidgetItem* item = SelectedItem();
        if (!item) return;
        const int index = CElementCheckList::RecordIndex(item);
        if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
        typename Kind::OrbitDialog dlg(parent);
        dlg.Record = m_Records[static_cast<size_t>(index)];
        if (dlg.exec() != QDialog::Accepted) return;
        m_Records[static_cast<size_t>(index)] = dlg.Record;
        m_List->SetTexts(item, Kind::Row(dlg.Record));
        m_List->SetChecked(item, dlg.Record.flag == 'A');
        m_List->SelectRow(item);
        Modified = true;
    }

    // Delete: asks, then removes the selected row and its record; the row now at that place is
    // selected.
    void Delete() {
        QTreeWidgetItem* item = SelectedItem();
        if (!item) return;
        const int row = m_List->indexOfTopLevelItem(item);
        const int index = CElementCheckList::RecordIndex(item);
        if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
        if (ShowMessage(Kind::DeleteQuestion(m_Records[static_cast<size_t>(index)]), MsgIcon::Question,
                        MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
        if (Kind::kWaitWhileDeleting) QApplication::setOverrideCursor(Qt::WaitCursor);
        delete m_List->takeTopLevelItem(row);
        m_Records.erase(m_Records.begin() + index);
        // Rows and records stay in step: every row after the removed record points one lower.
        for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = m_List->topLevelItem(i);
            const int data = CElementCheckList::RecordIndex(other);
            if (data > index) m_List->SetRecordIndex(other, data - 1);
        }
        if (m_List->topLevelItemCount() > 0)
            m_List->SelectRow(m_List->topLevelItem(std::min(row, m_List->topLevelItemCount() - 1)));
        Modified = true;
        if (Kind::kWaitWhileDeleting) QApplication::restoreOverrideCursor();
    }

    // All / None: every record selected or not.
    void SetAll(bool selected) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (Record& r : m_Records)
            r.flag = selected ? 'A' : ' ';
        for (int i = 0; i < m_List->topLevelItemCount(); ++i)
            m_List->SetChecked(m_List->topLevelItem(i), selected);
        Modified = SelectionChanged = true;
        QApplication::restoreOverrideCursor();
    }

    // The selected row; null when none.
    QTreeWidgetItem* SelectedItem() const {
        QTreeWidgetItem* item = m_List->currentItem();
        return item && item->isSelected() ? item : nullptr;
    }

    const std::vector<Record>& Records() const { return m_Records; }

    bool Modified = false;          // the records were changed
    bool SelectionChanged = false;  // a selection flag was changed
    bool PathChanged = false;       // another file was chosen (or Open was tried)

private:
    // Fills the list with a row for each record, the first one selected.
    void ShowRecords() {
        m_List->clear();
        QList<QTreeWidgetItem*> rows;
        rows.reserve(static_cast<qsizetype>(m_Records.size()));
        for (size_t i = 0; i < m_Records.size(); ++i)
            rows.push_back(
                m_List->MakeRow(Kind::Row(m_Records[i]), m_Records[i].flag == 'A', static_cast<int>(i)));
        m_List->addTopLevelItems(rows);
        if (m_List->topLevelItemCount() > 0) m_List->SelectRow(m_List->topLevelItem(0));
    }

    // Per row of the list, whether the record it shows (one of before) is the record that a merge
    // puts at its place (after), field for field.
    std::vector<uint8_t> RowsUnchanged(const std::vector<Record>& before,
                                       const std::vector<Record>& after) const {
        std::vector<uint8_t> unchanged(static_cast<size_t>(m_List->topLevelItemCount()), 0);
        for (size_t i = 0; i < unchanged.size() && i < after.size(); ++i) {
            const int shown = CElementCheckList::RecordIndex(m_List->topLevelItem(static_cast<int>(i)));
            unchanged[i] = shown >= 0 && static_cast<size_t>(shown) < before.size() &&
                           SameFields(before[static_cast<size_t>(shown)], after[i]);
        }
        return unchanged;
    }

    // After a merge (unchanged: RowsUnchanged of it): the list as ShowRecords shows the records,
    // one row each in record order with the first selected. A row whose record the merge left as
    // it was keeps its texts; only the rows of records that changed, came or went are made again,
    // as a catalogue of 50,000 records merges a handful.
    void ShowMergedRecords(const std::vector<uint8_t>& unchanged) {
        const int count = static_cast<int>(m_Records.size());
        while (m_List->topLevelItemCount() > count)
            delete m_List->takeTopLevelItem(m_List->topLevelItemCount() - 1);
        const int kept = m_List->topLevelItemCount();
        for (int i = 0; i < kept; ++i) {
            QTreeWidgetItem* item = m_List->topLevelItem(i);
            const Record& r = m_Records[static_cast<size_t>(i)];
            if (static_cast<size_t>(i) >= unchanged.size() || !unchanged[static_cast<size_t>(i)]) {
                m_List->SetTexts(item, Kind::Row(r));
                m_List->SetChecked(item, r.flag == 'A');
            }
            if (CElementCheckList::RecordIndex(item) != i) m_List->SetRecordIndex(item, i);
        }
        QList<QTreeWidgetItem*> rows;
        for (int i = kept; i < count; ++i)
            rows.push_back(m_List->MakeRow(Kind::Row(m_Records[static_cast<size_t>(i)]),
                                           m_Records[static_cast<size_t>(i)].flag == 'A', i));
        m_List->addTopLevelItems(rows);
        if (m_List->topLevelItemCount() > 0) m_List->SelectRow(m_List->topLevelItem(0));
    }

    // The file as the user knows it: "comet catalog".
    static std::string What() { return std::string(Kind::kWhat) + " catalog"; }

    CElementCheckList* m_List = nullptr;
    std::vector<Record> m_Records;
    int m_ForeignLines = 0;
    FileLoad m_Load;  // how the records' file was found when they were read
};

}  // namespace catalogfile
