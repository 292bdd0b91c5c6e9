/*
 * Connects the two target-list commands of the chart to their actions, and supplies the dialog
 * that asks for an observation date.
 */
#include "TargetListCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "TargetListLayer.h"

#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QVBoxLayout>

// The commands keep a copy of showList but a bare pointer to the layer, so the layer must live as
// long as the commands can be called. An empty showList makes its command do nothing.
void RegisterTargetListCommands(CChartHost& chart, CTargetListLayer& layer, std::function<void()> showList) {
    AddChartCommand(chart, cmd::MPlanningTargetList, [showList](int) {
        if (showList) showList();
    });
    CTargetListLayer* tour = &layer;
    AddChartCommand(chart, cmd::MPlanningTargetListTour, [tour](int) { tour->ShowTour(); });
}

CMarkObservedDlg::CMarkObservedDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Date of Observation"));
    auto* layout = new QVBoxLayout(this);
    m_Date = new QDateEdit(QDate::currentDate(), this);
    m_Date->setObjectName("178");
    // The quotes mark the spaces as literal text in Qt's date format.
    m_Date->setDisplayFormat("ddd' 'dd' 'MMM' 'yyyy");
    m_Date->setCalendarPopup(true);
    layout->addWidget(m_Date);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_Date->setFocus();
}

// The date is copied out on OK; until then Day, Month and Year hold the 0 they start with.
void CMarkObservedDlg::accept() {
    const QDate d = m_Date->date();
    Day = d.day();
    Month = d.month();
    Year = d.year();
    QDialog::accept();
}
