/*
 * Turns the selected entries of the log's query results into table rows, each held as an
 * observation's index and looked up in the log when a view asks for its text. Fill rebuilds the
 * rows under a model reset, while Sort reorders them in place under a layout change, so views keep
 * their selection. Both order the rows by the stored column and direction. The indices point into
 * the log's record list, so Fill must run again once that list or the result set has changed.
 */
#include "LogResultsModel.h"

#include "LogDialogSupport.h"
#include "LogResultOrder.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"

#include <QLocale>

#include <cstring>
#include <unordered_map>

CLogResultsModel::CLogResultsModel(const CObservingLog& log, QObject* parent)
    : QAbstractTableModel(parent), m_Log(log) {
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        m_Months << locale.monthName(m, QLocale::ShortFormat);
}

void CLogResultsModel::Fill() {
    beginResetModel();
    m_Rows.clear();
    for (const LogQueryResult& r : m_Log.GetQueryResults())
        if (r.selected) m_Rows.push_back(r.index);
    // The column and direction of the last sort still apply, so a new result set keeps the chosen
    // order.
    SortLogResults(m_Log, m_Rows, m_Column, m_Direction);
    endResetModel();
}

void CLogResultsModel::Sort(int column, int direction) {
    m_Column = column;
    // Any magnitude is reduced to its sign, and 0 counts as +1; HeaderClicked relies on this when
    // it negates the value.
    m_Direction = direction < 0 ? -1 : 1;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes still carry row numbers of the old order, so that order is needed to tell
    // which observation each one meant.
    const std::vector<int> before = m_Rows;
    SortLogResults(m_Log, m_Rows, m_Column, m_Direction);
    // Selections and current rows follow their observations.
    const QModelIndexList from = persistentIndexList();
    if (!from.isEmpty()) {
        // Maps an observation to its new row. With rows 7, 3, 5 sorted to 3, 5, 7, an index on old
        // row 0 meant observation 7 and moves to row 2.
        std::unordered_map<int, int> rowOf;
        rowOf.reserve(m_Rows.size());
        for (size_t r = 0; r < m_Rows.size(); ++r)
            rowOf[m_Rows[r]] = static_cast<int>(r);
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& i : from)
            to << (i.isValid() ? index(rowOf[before[static_cast<size_t>(i.row())]], i.column())
                               : QModelIndex());
        changePersistentIndexList(from, to);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CLogResultsModel::HeaderClicked(int column) {
    if (column == m_Column)
        Sort(column, -m_Direction);
    else
        Sort(column, 1);
}

int CLogResultsModel::RowOf(int observationIndex) const {
    for (size_t r = 0; r < m_Rows.size(); ++r)
        if (m_Rows[r] == observationIndex) return static_cast<int>(r);
    return -1;
}

int CLogResultsModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children; a table model must report 0 below a valid parent.
    return parent.isValid() ? 0 : static_cast<int>(m_Rows.size());
}

int CLogResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QString CLogResultsModel::DateText(double julianDate) const {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    CObserverDoc::CalendarDate(julianDate, second, minute, hour, day, month, year);
    const QString name = month >= 1 && month <= 12 ? m_Months[month - 1] : QString();
    return QStringLiteral("%1 %2 %3").arg(day, 2, 10, QLatin1Char('0')).arg(name).arg(year);
}

QVariant CLogResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_Rows.size())) return {};
    const int observation = m_Rows[static_cast<size_t>(index.row())];
    if (role == Qt::UserRole) return observation;
    if (role != Qt::DisplayRole) return {};
    const ObservationRecord& r = m_Log.GetObservations().records[static_cast<size_t>(observation)];
    switch (index.column()) {
        case 0:
            return DateText(r.julianDate);
        case 1:
            // The length is bounded by the field, since a name that fills it need not end in a
            // null.
            return LogText(std::string(r.name, strnlen(r.name, sizeof r.name)));
        default:
            return QString::fromUtf8(ObjectTypeName(r.type));
    }
}

QVariant CLogResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case 0:
            return tr("Date");
        case 1:
            return tr("Object Name");
        case 2:
            return tr("Object Type");
        default:
            return {};
    }
}
