#include "VisibilityOptions.h"

#include "MessageBox.h"
#include "ObserverDoc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

template <class T>
T* Named(T* widget, int id) {
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
    return widget;
}

}  // namespace

CRangeSpinBox::CRangeSpinBox(int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent), m_Minimum(minimum), m_Maximum(maximum) {
    // The field takes any whole number typed; the range is checked when the values are taken.
    setRange(-9999, 9999);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setValue(minimum);
}

void CRangeSpinBox::stepBy(int steps) {
    setValue(std::clamp(value() + steps, m_Minimum, m_Maximum));
}

bool CRangeSpinBox::CheckRange() {
    interpretText();
    if (value() >= m_Minimum && value() <= m_Maximum) return true;
    ShowMessage(
        QObject::tr("Please enter an integer between %1 and %2.").arg(m_Minimum).arg(m_Maximum).toStdString(),
        MsgIcon::Error);
    setFocus();
    selectAll();
    return false;
}

int& CVisibilityOptionsSheet::StartPage(Kind kind) {
    static int pages[2] = {0, 0};
    return pages[kind == Best ? 0 : 1];
}

CVisibilityOptionsSheet::CVisibilityOptionsSheet(Kind kind, CObserverDoc* observer, QWidget* parent)
    : QDialog(parent), m_Kind(kind), m_Observer(observer) {
    setObjectName(kind == Best ? QStringLiteral("BestVisOptions") : QStringLiteral("CurrentVisOptions"));
    setWindowTitle(kind == Best ? tr("Best Visibility Options") : tr("Current Visibility Options"));
    auto* layout = new QVBoxLayout(this);
    m_Tabs = new QTabWidget(this);
    layout->addWidget(m_Tabs);

    // What to list.
    auto* listPage = new QWidget;
    listPage->setObjectName(kind == Best ? QStringLiteral("page3060") : QStringLiteral("page3063"));
    auto* listLayout = new QGridLayout(listPage);
    m_ShowUnobserved = Named(new QCheckBox(tr("Show only objects not yet observed")), 816);
    m_HideInvisible = Named(new QCheckBox(tr("Hide objects that never rise")), 813);
    m_AltitudeFilter =
        Named(new QCheckBox(kind == Best ? tr("Hide objects whose altitude during the observing "
                                              "window stays below")
                                         : tr("Hide objects whose altitude is now below")),
              814);
    m_MinAltitude = Named(new CRangeSpinBox(0, 90), 621);
    listLayout->addWidget(m_ShowUnobserved, 0, 0, 1, 3);
    listLayout->addWidget(m_HideInvisible, 1, 0, 1, 3);
    listLayout->addWidget(m_AltitudeFilter, 2, 0);
    listLayout->addWidget(m_MinAltitude, 2, 1);
    listLayout->addWidget(new QLabel(tr("degrees")), 2, 2);
    listLayout->setRowStretch(3, 1);
    m_Tabs->addTab(listPage, kind == Best ? tr("Objects") : tr("Display"));

    auto* timePage = new QWidget;
    auto* timeLayout = new QGridLayout(timePage);
    if (kind == Best) {
        timePage->setObjectName(QStringLiteral("page3061"));
        auto row = [&](int r, const QString& title, QRadioButton*& event, QRadioButton*& fixed,
                       QComboBox*& combo, CRangeSpinBox*& hour, CRangeSpinBox*& minute, const int ids[6],
                       const QStringList& items) {
            auto* box = new QGroupBox(title);
            auto* grid = new QGridLayout(box);
            auto* group = new QButtonGroup(box);
            event = Named(new QRadioButton(tr("At")), ids[0]);
            fixed = Named(new QRadioButton(tr("At a fixed time")), ids[1]);
            group->addButton(event);
            group->addButton(fixed);
            combo = Named(new QComboBox, ids[2]);
            combo->addItems(items);
            hour = Named(new CRangeSpinBox(0, 23), ids[3]);
            minute = Named(new CRangeSpinBox(0, 59), ids[4]);
            grid->addWidget(event, 0, 0);
            grid->addWidget(combo, 0, 1, 1, 3);
            grid->addWidget(fixed, 1, 0);
            grid->addWidget(hour, 1, 1);
            grid->addWidget(new QLabel(QStringLiteral(":")), 1, 2);
            grid->addWidget(minute, 1, 3);
            timeLayout->addWidget(box, r, 0);
        };
        const int startIds[6] = {809, 161, 810, 811, 813, 0};
        const int endIds[6] = {815, 162, 816, 817, 819, 0};
        row(0, tr("Start of the observing window"), m_StartEvent, m_StartFixed, m_StartCombo, m_StartHour,
            m_StartMin, startIds,
            {tr("Sunset"), tr("End of civil twilight"), tr("End of nautical twilight"),
             tr("End of astronomical twilight")});
        row(1, tr("End of the observing window"), m_EndEvent, m_EndFixed, m_EndCombo, m_EndHour, m_EndMin,
            endIds,
            {tr("Sunrise"), tr("Start of civil twilight"), tr("Start of nautical twilight"),
             tr("Start of astronomical twilight")});
        m_Tabs->addTab(timePage, tr("Observing window"));
    } else {
        timePage->setObjectName(QStringLiteral("page3064"));
        m_Hour = Named(new CRangeSpinBox(0, 23), 817);
        m_Minute = Named(new CRangeSpinBox(0, 59), 819);
        m_Second = Named(new CRangeSpinBox(0, 59), 824);
        timeLayout->addWidget(new QLabel(tr("Local time:")), 0, 0);
        timeLayout->addWidget(m_Hour, 0, 1);
        timeLayout->addWidget(m_Minute, 0, 2);
        timeLayout->addWidget(m_Second, 0, 3);
        auto* chart = Named(new QPushButton(tr("C&hart time")), 821);
        auto* midnight = Named(new QPushButton(tr("&Midnight")), 823);
        chart->setAutoDefault(false);
        midnight->setAutoDefault(false);
        connect(chart, &QPushButton::clicked, this, &CVisibilityOptionsSheet::OnChartTime);
        connect(midnight, &QPushButton::clicked, this, &CVisibilityOptionsSheet::OnMidnight);
        timeLayout->addWidget(chart, 1, 1);
        timeLayout->addWidget(midnight, 1, 2);
        timeLayout->setRowStretch(2, 1);
        m_Tabs->addTab(timePage, tr("Time"));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CVisibilityOptionsSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CVisibilityOptionsSheet::reject);
    layout->addWidget(buttons);

    m_Tabs->setCurrentIndex(std::clamp(StartPage(kind), 0, 1));
    connect(m_Tabs, &QTabWidget::currentChanged, this, [kind](int index) { StartPage(kind) = index; });
}

void CVisibilityOptionsSheet::SetFilters(const ListFilters& filters) {
    m_ShowUnobserved->setChecked(filters.showUnobserved);
    m_HideInvisible->setChecked(filters.hideInvisible);
    m_AltitudeFilter->setChecked(filters.altitudeFilter);
    m_MinAltitude->setValue(filters.minAltitude);
}

ListFilters CVisibilityOptionsSheet::Filters() const {
    ListFilters filters;
    filters.showUnobserved = m_ShowUnobserved->isChecked();
    filters.hideInvisible = m_HideInvisible->isChecked();
    filters.altitudeFilter = m_AltitudeFilter->isChecked();
    filters.minAltitude = m_MinAltitude->value();
    return filters;
}

void CVisibilityOptionsSheet::SetWindow(const WindowOptions& window) {
    if (!m_StartEvent) return;
    (window.startOption == 1 ? m_StartFixed : m_StartEvent)->setChecked(true);
    m_StartCombo->setCurrentIndex(window.standardStart);
    m_StartHour->setValue(window.startHour);
    m_StartMin->setValue(window.startMin);
    (window.endOption == 1 ? m_EndFixed : m_EndEvent)->setChecked(true);
    m_EndCombo->setCurrentIndex(window.standardEnd);
    m_EndHour->setValue(window.endHour);
    m_EndMin->setValue(window.endMin);
}

WindowOptions CVisibilityOptionsSheet::Window() const {
    WindowOptions window;
    if (!m_StartEvent) return window;
    window.startOption = m_StartFixed->isChecked() ? 1 : 0;
    window.standardStart = std::max(0, m_StartCombo->currentIndex());
    window.startHour = m_StartHour->value();
    window.startMin = m_StartMin->value();
    window.endOption = m_EndFixed->isChecked() ? 1 : 0;
    window.standardEnd = std::max(0, m_EndCombo->currentIndex());
    window.endHour = m_EndHour->value();
    window.endMin = m_EndMin->value();
    return window;
}

void CVisibilityOptionsSheet::SetMoment(int hour, int minute, int second) {
    m_MomentHour = hour;
    m_MomentMinute = minute;
    m_MomentSecond = second;
    if (m_Hour) {
        m_Hour->setValue(hour);
        m_Minute->setValue(minute);
        m_Second->setValue(second);
    }
}

void CVisibilityOptionsSheet::GetMoment(int& hour, int& minute, int& second) const {
    hour = m_MomentHour;
    minute = m_MomentMinute;
    second = m_MomentSecond;
}

void CVisibilityOptionsSheet::OnChartTime() {
    if (!m_Observer || !m_Hour) return;
    int second, minute, hour, day, month, year;
    m_Observer->GetLocalTime(second, minute, hour, day, month, year);
    SetMoment(hour, minute, second);
}

void CVisibilityOptionsSheet::OnMidnight() {
    if (!m_Hour) return;
    // The fields are taken (and checked) first, as the page's data exchange does.
    for (CRangeSpinBox* field : {m_Hour, m_Minute, m_Second})
        if (!field->CheckRange()) return;
    SetMoment(0, 0, 0);
}

bool CVisibilityOptionsSheet::CheckFields() {
    for (CRangeSpinBox* field :
         {m_MinAltitude, m_StartHour, m_StartMin, m_EndHour, m_EndMin, m_Hour, m_Minute, m_Second}) {
        if (field && !field->CheckRange()) {
            // Show the page that holds the field.
            for (int i = 0; i < m_Tabs->count(); ++i)
                if (m_Tabs->widget(i)->isAncestorOf(field)) m_Tabs->setCurrentIndex(i);
            return false;
        }
    }
    return true;
}

void CVisibilityOptionsSheet::accept() {
    if (!CheckFields()) return;
    if (m_Hour) {
        m_MomentHour = m_Hour->value();
        m_MomentMinute = m_Minute->value();
        m_MomentSecond = m_Second->value();
    }
    StartPage(m_Kind) = m_Tabs->currentIndex();
    QDialog::accept();
}
