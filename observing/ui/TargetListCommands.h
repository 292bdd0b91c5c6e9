// The chart's target-list commands: the target list window (33064) and the tour (33146); and the
// date dialog that marks targets observed.
#pragma once

#include <QDialog>

class CChartHost;
class CTargetListLayer;
class QDateEdit;

#include <functional>

// showList opens the target list window on the current list.
void RegisterTargetListCommands(CChartHost& chart, CTargetListLayer& layer, std::function<void()> showList);

// The date of an observation (dialog 313): one date picker, today at the start.
class CMarkObservedDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMarkObservedDlg(QWidget* parent);
    int Day = 0, Month = 0, Year = 0;
    QDateEdit* DateEdit() const { return m_Date; }
    void accept() override;

private:
    QDateEdit* m_Date;
};
