// The rows of the observation results window: the selected entries of the log's result set, one
// row per observation (date, object name, object type), sorted by one column in one direction.
// Each row's item data (Qt::UserRole) is the observation's index in the log. The model holds the
// log it shows; sorting moves rows and keeps what is selected with them.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class CObservingLog;

class CLogResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CLogResultsModel(const CObservingLog& log, QObject* parent = nullptr);

    // Takes the selected entries of the result set in set order, then sorts them.
    void Fill();
    // Sorts by a column (0 date, 1 name, 2 type) in a direction (+1, -1); equal rows keep their
    // order.
    void Sort(int column, int direction);
    int SortColumn() const { return m_Column; }
    int SortDirection() const { return m_Direction; }
    // A click on a column's header: the same column again reverses the order, another column
    // sorts by it with direction +1.
    void HeaderClicked(int column);

    int ObservationAt(int row) const { return m_Rows[static_cast<size_t>(row)]; }
    // The row of an observation, or -1.
    int RowOf(int observationIndex) const;
    const std::vector<int>& Rows() const { return m_Rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "%02d %s %1d": day, the user's abbreviated month name, year.
    QString DateText(double julianDate) const;

private:
    const CObservingLog& m_Log;
    std::vector<int> m_Rows;
    int m_Column = 0;
    int m_Direction = 1;
    QStringList m_Months;
};
