/*
 * Edits the general settings, which the dialog holds as plain values beside its widgets. The
 * constructor only builds the widgets; UpdateData(false) copies the values into them and has to
 * run before the user sees the dialog, or the fields stay empty. OK goes through accept to
 * UpdateData(true), which copies them back, and the caller then reads the values from the dialog.
 */
#include "GeneralOptionsDlg.h"

#include "DialogSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CGeneralOptionsDlg::CGeneralOptionsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("GeneralOptionsDlg");
    setWindowTitle(tr("General Options"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_CDPath = new QLineEdit(this);
    m_CDPath->setObjectName("edit428");
    // A folder of any length: the field is not cut to a fixed size.
    m_CDPath->setMaxLength(32767);
    form->addRow(tr("Second &data folder:"), m_CDPath);

    // Only digits are typed; the range is checked on OK.
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this);
    m_RealTime = new QLineEdit(this);
    m_RealTime->setObjectName("edit184");
    m_RealTime->setValidator(digits);
    form->addRow(tr("&Real-time update period (seconds):"), m_RealTime);

    auto* tickRow = new QHBoxLayout;
    m_Ticks = new QLineEdit(this);
    m_Ticks->setObjectName("edit185");
    m_Ticks->setValidator(digits);
    tickRow->addWidget(m_Ticks, 1);
    auto* up = new QToolButton(this);
    up->setObjectName("updown724up");
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setObjectName("updown724down");
    down->setArrowType(Qt::DownArrow);
    connect(up, &QToolButton::clicked, this, [this] { StepTicks(+1); });
    connect(down, &QToolButton::clicked, this, [this] { StepTicks(-1); });
    tickRow->addWidget(up);
    tickRow->addWidget(down);
    auto* tickLabel = new QLabel(tr("Telescope &updates every (quarter seconds):"), this);
    // The form sets no buddy for a row whose field is a layout, so the label's shortcut key is
    // tied to the edit field here.
    tickLabel->setBuddy(m_Ticks);
    form->addRow(tickLabel, tickRow);
    layout->addLayout(form);

    // Adding a box to the group's layout also makes the group its parent in place of the dialog.
    auto addCheck = [this](QLayout* to, const QString& text, int id) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString("check%1").arg(id));
        to->addWidget(box);
        return box;
    };
    auto* chart = new QGroupBox(tr("Charts"), this);
    auto* chartLayout = new QVBoxLayout(chart);
    m_DisplayTTInfo = addCheck(chartLayout, tr("Show object &tooltips"), 877);
    m_MaximizeMap = addCheck(chartLayout, tr("&Maximise new chart windows"), 288);
    m_ConfirmZoom = addCheck(chartLayout, tr("Co&nfirm zooming in on an area"), 289);
    m_ShowSearchMarker = addCheck(chartLayout, tr("Show the &search marker"), 290);
    layout->addWidget(chart);
    auto* menu = new QGroupBox(tr("Object menu items"), this);
    auto* menuLayout = new QVBoxLayout(menu);
    m_MenuPicture = addCheck(menuLayout, tr("&Picture"), 291);
    m_MenuTargetList = addCheck(menuLayout, tr("Add to t&arget list"), 292);
    m_MenuQuery = addCheck(menuLayout, tr("&Query the observing log"), 293);
    m_MenuLog = addCheck(menuLayout, tr("&Log an observation"), 294);
    layout->addWidget(menu);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGeneralOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Text that is not a number, such as an empty field, counts as the minimum before the step: up
// then gives the minimum plus one, down stays at the minimum. The nine digits that can be typed
// fit an int with room for the step.
void CGeneralOptionsDlg::StepTicks(int step) {
    bool ok = false;
    int value = m_Ticks->text().toInt(&ok);
    if (!ok) value = kMinTickFreq;
    value = std::clamp(value + step, kMinTickFreq, kMaxTickFreq);
    m_Ticks->setText(QString::number(value));
}

bool CGeneralOptionsDlg::UpdateData(bool save) {
    // One table serves both directions, so a box paired with its value here is both loaded and
    // saved. Any non-zero value shows as ticked and is saved as 1.
    const std::pair<QCheckBox*, int*> checks[] = {
        {m_DisplayTTInfo, &DisplayTTInfo}, {m_MaximizeMap, &MaximizeMap},
        {m_ConfirmZoom, &ConfirmZoom},     {m_ShowSearchMarker, &ShowSearchMarker},
        {m_MenuPicture, &MenuPicture},     {m_MenuTargetList, &MenuTargetList},
        {m_MenuQuery, &MenuQuery},         {m_MenuLog, &MenuLog},
    };
    if (!save) {
        m_CDPath->setText(QString::fromStdString(CDPath));
        m_RealTime->setText(QString::number(RealTimePeriod));
        m_Ticks->setText(QString::number(TickFreq));
        for (auto [box, value] : checks)
            box->setChecked(*value != 0);
        return true;
    }
    int period = 0, ticks = 0;
    // Both numbers are checked before anything is stored, so a refused field leaves every setting
    // at its old value, including the folder and the boxes.
    if (!ReadIntegerField(m_RealTime, 1, kMaxRealTimePeriod, period)) return false;
    if (!ReadIntegerField(m_Ticks, kMinTickFreq, kMaxTickFreq, ticks)) return false;
    CDPath = m_CDPath->text().toStdString();
    RealTimePeriod = period;
    TickFreq = ticks;
    for (auto [box, value] : checks)
        *value = box->isChecked() ? 1 : 0;
    return true;
}

// A refused number keeps the dialog open for correction, since the base class is called only after
// a full save.
void CGeneralOptionsDlg::accept() {
    if (UpdateData(true)) QDialog::accept();
}
