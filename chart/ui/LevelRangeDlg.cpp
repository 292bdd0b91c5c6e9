#include "LevelRangeDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "MessageBox.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kLowest = 0, kHighest = 10;
}

CLevelRangeDlg::CLevelRangeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("LevelRangeDlg");
    setWindowTitle(tr("Activation Levels"));
    m_Low = MakeEdit(463, this);
    m_High = MakeEdit(464, this);
    m_LowSpin = MakeSpin(401, m_Low, kLowest, kHighest, this);
    m_HighSpin = MakeSpin(402, m_High, kLowest, kHighest, this);
    auto* form = new QFormLayout;
    form->addRow(tr("Minimum level"), EditWithSpin(m_Low, m_LowSpin, this));
    form->addRow(tr("Maximum level"), EditWithSpin(m_High, m_HighSpin, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLevelRangeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLevelRangeDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CLevelRangeDlg::exec() {
    ShowInt(m_Low, m_LowSpin, LevelLow);
    ShowInt(m_High, m_HighSpin, LevelHigh);
    return QDialog::exec();
}

void CLevelRangeDlg::accept() {
    int low = 0, high = 0;
    if (!ParseEditInt(m_Low, low)) return RefuseField(m_Low, "Please enter an integer.");
    if (!ParseEditInt(m_High, high)) return RefuseField(m_High, "Please enter an integer.");
    if (low < kLowest || low > kHighest)
        return RefuseField(m_Low, "The minimum activation level must be\nbetween 0 and 10.");
    if (high < kLowest || high > kHighest)
        return RefuseField(m_High, "The maximum activation level must be\nbetween 0 and 10.");
    if (low > high)
        return RefuseField(m_Low, "The minimum activation level cannot be\nhigher than the maximum level!");
    LevelLow = low;
    LevelHigh = high;
    QDialog::accept();
}

bool EditStoredLevelRange(QWidget* parent, int16_t& low, int16_t& high) {
    CLevelRangeDlg range(parent);
    range.LevelLow = low + 1;
    range.LevelHigh = high + 1;
    if (range.exec() != QDialog::Accepted) return false;
    low = static_cast<int16_t>(range.LevelLow - 1);
    high = static_cast<int16_t>(range.LevelHigh - 1);
    return true;
}

QTreeWidget* MakeLevelList(const QString& firstTitle, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName("list453");
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setColumnCount(3);
    list->setHeaderLabels({firstTitle, QTreeWidget::tr("Min Lvl"), QTreeWidget::tr("Max Lvl")});
    list->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    return list;
}

void LayOutLevelListDlg(QDialog* dialog, QTreeWidget* list, std::initializer_list<QPushButton*> buttons) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : buttons)
        side->addWidget(b);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(list);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(row);
    layout->addWidget(box);
}
