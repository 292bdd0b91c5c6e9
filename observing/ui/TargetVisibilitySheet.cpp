/*
 * Shows when and where the targets of a list can be seen, on one page for the best moment of a
 * night and on another for a chosen moment. Setup computes the night and one element per target;
 * both pages work on these shared elements and turn the ones that pass their filters into table
 * rows. m_RowElements leads from a table row back to its element. A chosen row becomes the sheet's
 * focused element, which Go to uses. Marking changes the element and the target list together and
 * flags the other page, which rebuilds when next shown.
 */
#include "TargetVisibilitySheet.h"

#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "ListTable.h"
#include "MessageBox.h"
#include "NightStyle.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SaveFileDialog.h"
#include "TargetCompare.h"
#include "TargetList.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The page ids serve as object names and tell NotifyPageChanged which page made a change. They are
// not the tab indices, which are 0 and 1.
constexpr int kBestPageId = 3058;
constexpr int kCurrentPageId = 3062;
const char* const kSection = "ObsPlan";

// Each id is turned into the object name "ctl" plus the number, which CVisibilityPage::Button
// looks up.
enum PageControl {
    IDC_PAGE_COPY = 307,
    IDC_PAGE_OPTIONS = 308,
    IDC_PAGE_LOG = 392,
    IDC_PAGE_SAVE = 506,
    IDC_PAGE_QUERY = 632,
    IDC_PAGE_MARK = 633,
};

QString Degrees(const char* format, int value) {
    return QString::fromStdString(FormatDegrees(format, value));
}

// The "Con" column's text: the constellation's abbreviation ("And"), which its sample "UMa  "
// sizes it for; the full name would be cut to "Andr...".
QString ConstellationText(int index) {
    return QString::fromLatin1(ConstellationAbbreviation(index));
}

QString CompassText(double azimuth) {
    std::string text;
    CompassPointName(azimuth, text);
    return QString::fromStdString(text);
}

// The number of the compass point, used to sort the direction column by the order of the points
// instead of by their letters.
int CompassIndex(double azimuth) {
    std::string text;
    return CompassPointName(azimuth, text);
}

// "Sat 09 Mar 2024", with "BC" for years before 1.
QString LongDateText(double jd) {
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(jd, second, minute, hour, day, month, year);
    // DayOfWeek gives 0 where Qt's dayName expects 7 for Sunday; the other days have the same
    // number in both.
    const int weekday = CObserverDoc::DayOfWeek(jd);
    // Astronomical years have a year 0, so year 0 becomes "01 BC" and year -43 becomes "44 BC"
    // through 1 - year.
    QString text = QStringLiteral("%1 %2 %3 %4")
                       .arg(QLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat))
                       .arg(day, 2, 10, QLatin1Char('0'))
                       .arg(QLocale().monthName(month, QLocale::ShortFormat))
                       .arg(year < 1 ? 1 - year : year, 2, 10, QLatin1Char('0'));
    if (year < 1) text += QStringLiteral(" BC");
    return text;
}

// Comparators return an int, and a plain conversion would turn a difference of 0.4 into 0 and
// treat the two rows as equal.
int Sign(double value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}  // namespace

// The palette is read at each call, so an icon made earlier keeps the colours of the scheme it was
// drawn in.
QIcon VisibilityStateIcon(bool observed) {
    // In the night scheme an open box and tick on the row's own ground, not a lit square: red, and
    // black on the red of a chosen row.
    const bool night = IsNightPalette(QApplication::palette());
    auto draw = [observed, night](const QColor& edge, const QColor& tick) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(night ? QBrush(Qt::NoBrush) : QBrush(QColor(255, 255, 255)));
        // The half-pixel offset puts the one-pixel edge, which is centred on the line, on whole
        // pixels; at whole coordinates antialiasing would smear it over two.
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (observed) {
            painter.setPen(QPen(tick, 2));
            painter.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5)}));
        }
        // The painter has to finish before the pixmap is handed out.
        painter.end();
        return pixmap;
    };
    if (!night) return QIcon(draw(QColor(64, 64, 64), QColor(0, 128, 0)));
    QIcon icon(draw(QColor(255, 0, 0), QColor(255, 0, 0)));
    // Qt takes the Selected pixmap for a chosen row, which is how the box turns black there
    // without a new icon.
    icon.addPixmap(draw(QColor(0, 0, 0), QColor(0, 0, 0)), QIcon::Selected);
    return icon;
}

// ---- The sheet ----

CTargetVisibilitySheet::CTargetVisibilitySheet(const QString& caption, QWidget* parent, int* startPage)
    : QDialog(parent), m_StartPage(startPage) {
    // startPage belongs to the caller and may be null. Setup reads it and OnSetActive writes the
    // shown page's index to it, so it must outlive the sheet.
    setObjectName(QStringLiteral("TargetVisibilitySheet"));
    setWindowTitle(caption);
    setSizeGripEnabled(true);
}

// To be called once, before the sheet is shown, as the constructor makes no widgets. The order is
// fixed: the elements need the night, and the pages' Init needs both. The list is kept by address
// and must live as long as the sheet; sources.observer and sources.solar must not be null.
void CTargetVisibilitySheet::Setup(CTargetList& list, const PlanningSources& sources, PlanningHooks hooks) {
    m_List = &list;
    m_Sources = sources;
    m_Hooks = std::move(hooks);
    CObserverDoc& observer = *sources.observer;
    int second, minute, hour;
    // Today's local date becomes the first date offered for marking; the time of day is not used.
    observer.GetLocalTime(second, minute, hour, m_MarkDay, m_MarkMonth, m_MarkYear);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_Night = ComputeNightData(observer, *sources.solar, observer.JulianDate());
    // The elements.
    std::vector<TargetInput> targets;
    TargetInput target;
    // The same TargetInput is refilled at each step and copied into the vector.
    for (bool more =
             list.GetFirst(target.name, target.type, target.observed, target.day, target.month, target.year);
         more; more = list.GetNext(target.name, target.type, target.observed, target.day, target.month,
                                   target.year))
        targets.push_back(target);
    m_Elements = BuildElements(m_Night, m_Sources, targets);
    // No element is focused until the user chooses a row, so Go to has no target before that.
    m_Focused = -1;
    m_ListTitle = list.GetTitle();
    m_ListChanged = false;
    QApplication::restoreOverrideCursor();

    auto* layout = new QVBoxLayout(this);
    m_Tabs = new QTabWidget(this);
    layout->addWidget(m_Tabs);
    m_Best = new CTargetBestVisibilityDlg(*this);
    m_Current = new CTargetCurrentVisibilityDlg(*this);
    m_Tabs->addTab(m_Best, tr("Best Visibility"));
    m_Tabs->addTab(m_Current, tr("Current Visibility"));
    m_Best->Init();
    m_Current->Init();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_GoTo = new QPushButton(tr("&Go to"), this);
    m_GoTo->setObjectName(QStringLiteral("ctl1"));
    m_Close = new QPushButton(tr("OK"), this);
    m_Close->setObjectName(QStringLiteral("ctl2"));
    // Enter in the target list must not press one of these buttons and close the sheet.
    m_GoTo->setAutoDefault(false);
    m_Close->setAutoDefault(false);
    buttons->addWidget(m_GoTo);
    buttons->addWidget(m_Close);
    layout->addLayout(buttons);
    connect(m_GoTo, &QPushButton::clicked, this, [this] { Close(GoTo); });
    connect(m_Close, &QPushButton::clicked, this, [this] { Close(Closed); });

    // A null pointer opens page 0. Stored values are clamped, so 5 opens page 1 and -1 opens page
    // 0.
    const int start = m_StartPage ? std::clamp(*m_StartPage, 0, 1) : 0;
    m_Tabs->setCurrentIndex(start);
    (start == 0 ? static_cast<CVisibilityPage*>(m_Best) : m_Current)->OnSetActive();
    // Connected after the first page is set. The direct call above activates that page, since
    // setting index 0 on a tab widget already at 0 sends no signal.
    connect(m_Tabs, &QTabWidget::currentChanged, this, [this](int index) {
        (index == 0 ? static_cast<CVisibilityPage*>(m_Best) : m_Current)->OnSetActive();
    });
    resize(760, 640);
}

// The result is recorded and both pages save their settings before accept() or reject() ends the
// dialog. Both pages save, whichever is shown, because each has its own filters and column layout.
void CTargetVisibilitySheet::Close(Result result) {
    RecordResult(result);
    m_Best->SaveSettings();
    m_Current->SaveSettings();
    if (result == GoTo)
        accept();
    else
        reject();
}

void CTargetVisibilitySheet::RecordResult(Result result) {
    // The first result wins; a later call, for instance while the dialog is closing, changes
    // nothing.
    if (m_ResultRecorded) return;
    m_ResultRecorded = true;
    m_Result = result;
    if (result == GoTo) {
        // Go to without a focused element is recorded as Closed. The stored position therefore has
        // a meaning only when m_Result is GoTo, which says more than the dialog's return code.
        if (m_Focused >= 0 && m_Focused < static_cast<int>(m_Elements.size())) {
            m_GoToRA = m_Elements[static_cast<size_t>(m_Focused)].ra;
            m_GoToDec = m_Elements[static_cast<size_t>(m_Focused)].dec;
        } else {
            m_Result = Closed;
        }
    }
}

// Moves only the chart's moment. The sunset, twilight and midnight of the night stay, and the
// current places are out of date until the page runs ComputeCurrentPlaces.
void CTargetVisibilitySheet::SetTimeChanged(double jd) {
    m_TimeChanged = true;
    m_Night.chartJD = jd;
}

void CTargetVisibilitySheet::ShowElementInfo(int element) {
    const VisibilityElement& e = m_Elements.at(static_cast<size_t>(element));
    // An unknown type goes out as 0. displayName takes the type by reference and may change it, so
    // it must run before showObjectInfo is given the type.
    int type = e.type == kObjectUnknown ? 0 : e.type;
    std::string name = m_Hooks.displayName ? m_Hooks.displayName(e.name, type) : e.name;
    if (m_Hooks.showObjectInfo) m_Hooks.showObjectInfo(type, name);
}

// Does nothing unless the log is open and can show records. An element index out of range throws
// from at().
void CTargetVisibilitySheet::QueryElementLog(int element) {
    if (!m_Hooks.logOpen || !m_Hooks.logOpen() || !m_Hooks.showLogRecords) return;
    const VisibilityElement& e = m_Elements.at(static_cast<size_t>(element));
    // Double and variable stars are looked up as plain stars. This is a local copy; the element
    // keeps its own type.
    int type = (e.type == kObjectDoubleStar || e.type == kObjectVariableStar) ? kObjectStar : e.type;
    std::vector<std::string> all =
        m_Hooks.alternativeNames ? m_Hooks.alternativeNames(e.name, type) : std::vector<std::string>{e.name};
    std::vector<std::string> names;
    // Drops repeated names but keeps their order: "M 31", "NGC 224", "M 31" becomes "M 31", "NGC
    // 224".
    for (const std::string& name : all)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Done after alternativeNames, which receives the type by reference and may have replaced the
    // unknown one.
    if (type == kObjectUnknown) type = -1;
    m_Hooks.showLogRecords(names, type);
}

void CTargetVisibilitySheet::LogElementObservation(int element) {
    if (!m_Hooks.logOpen || !m_Hooks.logOpen() || !m_Hooks.logObservation) return;
    const VisibilityElement& e = m_Elements.at(static_cast<size_t>(element));
    int type = (e.type == kObjectDoubleStar || e.type == kObjectVariableStar) ? kObjectStar : e.type;
    std::string name = m_Hooks.displayName ? m_Hooks.displayName(e.name, type) : e.name;
    // summary is called with 0 for an unknown type, and on success a type still 0 is turned back
    // into kObjectUnknown for the log.
    if (type == kObjectUnknown) type = 0;
    double ra = 0, dec = 0;
    int magnitude = 9999;
    if (m_Hooks.summary && m_Hooks.summary(name, e.name, type, ra, dec, magnitude)) {
        if (type == 0) type = kObjectUnknown;
        // The element holds altitude and azimuth in degrees and the log hook gets radians: 30
        // degrees goes out as about 0.524. These are the places for the sheet's chosen moment,
        // last computed by the current page for every element.
        m_Hooks.logObservation(name, type, ra, dec, e.currentAltitude * kPi / 180,
                               e.currentAzimuth * kPi / 180, magnitude);
    } else {
        // Without a summary the observation is still logged, under the list's own name and with
        // zeros for the positions.
        m_Hooks.logObservation(e.name, type, 0, 0, 0, 0, 9999);
    }
}

// Returns whether the element is observed afterwards, so a cancelled date gives false just as
// unmarking does. The element is changed along with the list because the elements are not read
// from the list again while the sheet is open.
bool CTargetVisibilitySheet::ToggleElementObserved(int element) {
    VisibilityElement& e = m_Elements.at(static_cast<size_t>(element));
    if (e.observed) {
        if (m_List) m_List->MarkNotObserved(e.name, e.type, true);
        e.observed = false;
        e.observedYear = e.observedMonth = e.observedDay = 0;
        m_ListChanged = true;
        return false;
    }
    // Working copies: a cancelled question leaves the remembered date alone, while an accepted one
    // becomes the suggestion for the next target.
    int year = m_MarkYear, month = m_MarkMonth, day = m_MarkDay;
    if (m_Hooks.chooseMarkDate && !m_Hooks.chooseMarkDate(year, month, day)) return false;
    m_MarkYear = year;
    m_MarkMonth = month;
    m_MarkDay = day;
    // MarkObserved takes day, month, year, whereas chooseMarkDate above takes year, month, day.
    // All are ints, so the compiler would not notice a swap.
    if (m_List) m_List->MarkObserved(e.name, e.type, day, month, year, true);
    e.observed = true;
    e.observedYear = year;
    e.observedMonth = month;
    e.observedDay = day;
    m_ListChanged = true;
    return true;
}

// pageId is the page that made the change and is already up to date. The other one is only flagged
// and does the work in OnSetActive, when it is next shown.
void CTargetVisibilitySheet::NotifyPageChanged(int pageId) {
    if (pageId == kBestPageId)
        m_Current->RebuildWhenShown = true;
    else
        m_Best->RebuildWhenShown = true;
}

// ---- What both pages share ----

CVisibilityPage::CVisibilityPage(CTargetVisibilitySheet& sheet, int pageId, int pageIndex)
    : m_Sheet(sheet), m_PageId(pageId), m_PageIndex(pageIndex) {
    setObjectName(QStringLiteral("page%1").arg(pageId));
}

QPushButton* CVisibilityPage::Button(int id) const {
    return findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
}

// Separate from the constructor because it calls the derived page's Titles, Samples, ReadFilters,
// TitleText and FillList, and virtual calls in a base constructor do not reach the derived class.
void CVisibilityPage::Init() {
    auto* layout = new QVBoxLayout(this);
    m_Title = new QLabel(this);
    m_Title->setObjectName(QStringLiteral("ctl293"));
    layout->addWidget(m_Title);

    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    const NightData& night = m_Sheet.Night();
    // Paired by position with values below. 724 stands before 723 so that the labels follow the
    // course of the night, twilight before sunrise.
    const int ids[5] = {720, 721, 722, 724, 723};
    const QString values[5] = {tr("Sunset: %1").arg(QString::fromStdString(night.sunsetText)),
                               tr("Twilight ends: %1").arg(QString::fromStdString(night.twilightEndText)),
                               night.darkText.empty()
                                   ? tr("Dark: none")
                                   : tr("Dark: %1").arg(QString::fromStdString(night.darkText)),
                               tr("Twilight begins: %1").arg(QString::fromStdString(night.twilightStartText)),
                               tr("Sunrise: %1").arg(QString::fromStdString(night.sunriseText))};
    for (int i = 0; i < 5; ++i) {
        m_NightTexts[i] = new QLabel(values[i], this);
        m_NightTexts[i]->setObjectName(QStringLiteral("ctl%1").arg(ids[i]));
        texts->addWidget(m_NightTexts[i]);
    }
    texts->addStretch(1);
    top->addLayout(texts);
    auto* chartColumn = new QVBoxLayout;
    m_Chart = new CNightChartFrame(this);
    m_Chart->setMinimumSize(360, 130);
    // The chart gets the address of the sheet's night, not a copy, so it sees the moment that
    // SetTimeChanged sets as soon as it repaints.
    m_Chart->Inputs().night = &m_Sheet.Night();
    chartColumn->addWidget(m_Chart, 1);
    chartColumn->addWidget(new QLabel(tr("Time axis: noon to noon of the next day (local time)"), this));
    top->addLayout(chartColumn, 1);
    layout->addLayout(top);

    m_List = new QTreeWidget(this);
    m_List->setObjectName(QStringLiteral("ctl453"));
    m_List->setRootIsDecorated(false);
    m_List->setIconSize(QSize(16, 16));
    // The comparison receives row numbers, meaning positions in m_RowElements, not positions in
    // the displayed order.
    m_Table = new CListTable(m_List, Titles(),
                             [this](int a, int b, int column) { return CompareRows(a, b, column); });
    // The sample texts give the starting widths; the layout stored in the profile is read after
    // them so that it can replace them.
    m_Table->SetWidthsFromSamples(m_List->font(), Samples(), true);
    m_Table->ReadLayout(kSection, KeyFormat().toStdString());
    layout->addWidget(m_List, 1);
    // Mouse events of a tree go to its viewport, so a filter on the tree itself would miss the
    // clicks on the state image.
    m_List->viewport()->installEventFilter(this);
    // A target is the page's (its curve, Mark, Go to) once the user chooses its row: a click or
    // the arrow keys make it current and select it. The list taking the focus makes its first row
    // current without selecting it, and so chooses nothing.
    connect(m_List, &QTreeWidget::currentItemChanged, this, [this] { OnChosenChanged(); });
    // Both signals are needed. An item may become current before it is selected, and
    // OnChosenChanged ignores it until it is both.
    connect(m_List, &QTreeWidget::itemSelectionChanged, this, [this] { OnChosenChanged(); });
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnInfo(); });

    auto* buttons = new QHBoxLayout;
    const struct {
        int id;
        QString text;
    } defs[] = {{IDC_PAGE_OPTIONS, tr("&Options...")}, {IDC_PAGE_SAVE, tr("&Save...")},
                {IDC_PAGE_COPY, tr("&Copy")},          {IDC_PAGE_MARK, tr("&Mark")},
                {IDC_PAGE_LOG, tr("&Log...")},         {IDC_PAGE_QUERY, tr("&Query...")}};
    for (const auto& def : defs) {
        auto* button = new QPushButton(def.text, this);
        button->setObjectName(QStringLiteral("ctl%1").arg(def.id));
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(Button(IDC_PAGE_OPTIONS), &QPushButton::clicked, this, [this] { OnOptions(); });
    connect(Button(IDC_PAGE_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(Button(IDC_PAGE_COPY), &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(Button(IDC_PAGE_MARK), &QPushButton::clicked, this, [this] { OnMark(); });
    connect(Button(IDC_PAGE_LOG), &QPushButton::clicked, this, [this] { OnLog(); });
    connect(Button(IDC_PAGE_QUERY), &QPushButton::clicked, this, [this] { OnQuery(); });
    // Asked once while the page is built, so these two buttons keep their state for as long as the
    // sheet is open.
    const bool logOpen = m_Sheet.Hooks().logOpen && m_Sheet.Hooks().logOpen();
    Button(IDC_PAGE_LOG)->setEnabled(logOpen);
    Button(IDC_PAGE_QUERY)->setEnabled(logOpen);

    // The filters come first: reading them also computes the observing window or the current
    // places that the list is built from. The chart already exists by then, so its markers are set
    // too.
    ReadFilters();
    m_Title->setText(TitleText());
    FillList();
}

void CVisibilityPage::SetRows(const std::vector<int>& elements, const std::vector<QStringList>& cells) {
    const int column = m_Table->SortColumn();
    const int direction = m_Table->SortDirection();
    // Must be in place before the table gets its rows or sorts them, because CompareRows looks up
    // elements through it.
    m_RowElements = elements;
    m_Table->SetRows(cells);
    // The list keeps the order the user chose.
    if (column != 0) m_Table->ClickColumn(column);
    // This counts on SetRows leaving column 0 in ascending order. Column 4 descending then takes
    // two clicks, one to choose the column and one to reverse it, while column 0 descending takes
    // one.
    if (direction < 0) m_Table->ClickColumn(column);
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        UpdateStateIcon(m_List->topLevelItem(i));
}

// The row number comes from the item itself, so it still leads to the right element after sorting.
// Items without a valid row are left alone.
void CVisibilityPage::UpdateStateIcon(QTreeWidgetItem* item) {
    const int row = CListTable::RowOf(item);
    if (row < 0 || row >= static_cast<int>(m_RowElements.size())) return;
    const VisibilityElement& e =
        m_Sheet.Elements()[static_cast<size_t>(m_RowElements[static_cast<size_t>(row)])];
    item->setIcon(0, VisibilityStateIcon(e.observed));
}

// The selection is carried over by the text of the first column, because the row numbers change
// when the filters let other elements through. It is read before FillList replaces the items. If
// the object is no longer listed, nothing is selected afterwards.
void CVisibilityPage::RebuildList() {
    QString selected;
    if (QTreeWidgetItem* item = m_List->currentItem(); item && item->isSelected())
        selected = item->text(0);
    else if (!m_List->selectedItems().isEmpty())
        selected = m_List->selectedItems().front()->text(0);
    FillList();
    if (selected.isEmpty()) return;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        if (m_List->topLevelItem(i)->text(0).compare(selected, Qt::CaseInsensitive) == 0) {
            m_Table->SelectRow(CListTable::RowOf(m_List->topLevelItem(i)));
            break;
        }
    }
}

// Remembers the page for the next opening, then does the rebuild the other page asked for. Several
// changes made meanwhile cost a single rebuild.
void CVisibilityPage::OnSetActive() {
    if (int* start = m_Sheet.StartPageAddress()) *start = m_PageIndex;
    if (RebuildWhenShown) {
        RebuildWhenShown = false;
        RebuildList();
    }
}

void CVisibilityPage::SaveSettings() {
    WriteFilters();
    m_Table->WriteLayout(kSection, KeyFormat().toStdString());
}

// Called twice for many clicks, once per signal. An item that is current but not selected changes
// neither the chart nor the focused element.
void CVisibilityPage::OnChosenChanged() {
    QTreeWidgetItem* item = m_List->currentItem();
    if (!item || !item->isSelected()) return;
    const int row = CListTable::RowOf(item);
    if (row < 0 || row >= static_cast<int>(m_RowElements.size())) return;
    const int element = m_RowElements[static_cast<size_t>(row)];
    m_Chart->Inputs().target = ComputeTargetCurve(m_Sheet.Night(), m_Sheet.Sources(),
                                                  m_Sheet.Elements()[static_cast<size_t>(element)]);
    m_Chart->Inputs().targetCurve = true;
    m_Chart->update();
    // Has to come before UpdateMarkButton, which reads the focused element from the sheet.
    m_Sheet.SetFocused(element);
    UpdateMarkButton();
}

// m_MarkOffers is true while the button reads "Mark". The text is touched only when the state
// differs from it, so the two must be changed together.
void CVisibilityPage::UpdateMarkButton() {
    const int focused = m_Sheet.Focused();
    if (focused < 0) return;
    const bool observed = m_Sheet.Elements()[static_cast<size_t>(focused)].observed;
    if (observed && m_MarkOffers) {
        Button(IDC_PAGE_MARK)->setText(tr("Un&mark"));
        m_MarkOffers = false;
    } else if (!observed && !m_MarkOffers) {
        Button(IDC_PAGE_MARK)->setText(tr("&Mark"));
        m_MarkOffers = true;
    }
}

void CVisibilityPage::OnMark() {
    QTreeWidgetItem* item = m_List->currentItem();
    if (m_List->selectedItems().isEmpty() || !item) {
        ShowMessage(
            "To mark an item as \"observed\", or \"not observed\",\nselect it in the list and then click the "
            "\"Mark\" or\n\"Unmark\" button.",
            MsgIcon::Error);
        return;
    }
    const int row = CListTable::RowOf(item);
    const int element = m_RowElements.at(static_cast<size_t>(row));
    const bool observed = m_Sheet.ToggleElementObserved(element);
    // With only unobserved targets shown, a target just marked leaves the list at once.
    // takeTopLevelItem hands over ownership, hence the delete, and item must not be used after it.
    // m_RowElements keeps its entry so that the row numbers of the remaining items still fit.
    if (observed && m_Filters.showUnobserved) {
        delete m_List->takeTopLevelItem(m_List->indexOfTopLevelItem(item));
    } else {
        UpdateStateIcon(item);
    }
    UpdateMarkButton();
    // Also sent after a cancelled date, where it costs the other page no more than a rebuild.
    m_Sheet.NotifyPageChanged(m_PageId);
}

// Reached by a double click on a row. It needs exactly one selected row and has a separate message
// for none and for several.
void CVisibilityPage::OnInfo() {
    const std::vector<int> rows = m_Table->SelectedRows();
    if (rows.size() == 1) {
        m_Sheet.ShowElementInfo(m_RowElements.at(static_cast<size_t>(rows[0])));
    } else if (rows.size() > 1) {
        ShowMessage(
            "You can display information about a single object\nat a time. Please select one item from the "
            "list, then\nselect the \"Info\" menu item.",
            MsgIcon::Error);
    } else {
        ShowMessage(
            "To display information about an object, select the\nobject in the list, then select the "
            "\"Info\" menu item.",
            MsgIcon::Error);
    }
}

void CVisibilityPage::OnQuery() {
    const std::vector<int> rows = m_Table->SelectedRows();
    if (rows.size() != 1) {
        ShowMessage(
            "To search the observing log database for observations\nof an object, select the object in the "
            "list, then click\nthe \"Query\" button.",
            MsgIcon::Error);
        return;
    }
    m_Sheet.QueryElementLog(m_RowElements.at(static_cast<size_t>(rows[0])));
}

void CVisibilityPage::OnLog() {
    const std::vector<int> rows = m_Table->SelectedRows();
    if (rows.size() != 1) {
        ShowMessage(
            "To log an observation of an object, select the object\nin the list, then click the \"Log\" "
            "button.",
            MsgIcon::Error);
        return;
    }
    m_Sheet.LogElementObservation(m_RowElements.at(static_cast<size_t>(rows[0])));
}

bool CVisibilityPage::eventFilter(QObject* watched, QEvent* event) {
    // A click on a row's state image marks it.
    if (watched == m_List->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        QTreeWidgetItem* item = m_List->itemAt(pos);
        if (item && mouse->button() == Qt::LeftButton) {
            // The column's position in the viewport takes sideways scrolling and moved columns
            // into account; a fixed 0 would not.
            const int x = m_List->header()->sectionViewportPosition(0);
            const QRect rect = m_List->visualItemRect(item);
            const int iconLeft =
                x + m_List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_List);
            // The zone runs from the column's left edge to 4 pixels past the icon. With the column
            // at 0, a margin of 3 and a 16-pixel icon, x from 0 to 22 counts as a click on the
            // box.
            if (pos.x() >= x && pos.x() < iconLeft + m_List->iconSize().width() + 4 &&
                pos.y() >= rect.top() && pos.y() <= rect.bottom()) {
                // OnMark works on the current, selected item, so the clicked row is made the only
                // selected one first. This also focuses its element through OnChosenChanged.
                m_List->clearSelection();
                m_List->setCurrentItem(item);
                item->setSelected(true);
                OnMark();
                // The press is used up here; the tree would otherwise handle it as an ordinary
                // click as well.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

int CVisibilityPage::CompareNames(int a, int b) const {
    const auto& elements = m_Sheet.Elements();
    const std::string& x = elements[static_cast<size_t>(m_RowElements[static_cast<size_t>(a)])].name;
    const std::string& y = elements[static_cast<size_t>(m_RowElements[static_cast<size_t>(b)])].name;
    return CompareTargetNames(x, y);
}

// The title and the five night texts are taken from the labels as shown, followed by the table.
// The caller chooses the line end: OnCopy passes "\r\n" and OnSave "\n".
QString CVisibilityPage::ReportText(const QString& lineEnd) const {
    QString heading = m_Title->text() + lineEnd + lineEnd;
    for (int i = 0; i < 5; ++i)
        heading += m_NightTexts[i]->text() + lineEnd;
    heading += lineEnd;
    return m_Table->Text(heading, lineEnd);
}

void CVisibilityPage::OnCopy() {
    QApplication::clipboard()->setText(ReportText(QStringLiteral("\r\n")));
}

void CVisibilityPage::OnSave() {
    const std::string folder = GetProfileString("Paths", "Reports", "");
    CSaveFileDialog dialog(this, tr("Save"), FileDialogStart(folder), tr("Text Files (*.txt);;All Files (*)"),
                           QStringLiteral("txt"));
    dialog.setObjectName("ReportFileDlg");
    const QString chosen = dialog.Choose();
    if (chosen.isEmpty()) return;
    // The folder is remembered once a file is chosen, before anything is written. Cancelling
    // returns earlier and keeps the old folder.
    WriteProfileString("Paths", "Reports", QFileInfo(chosen).absolutePath().toStdString());
    SaveChosenFile(chosen, ReportText(QStringLiteral("\n")).toUtf8());
}

// ---- Best visibility ----

CTargetBestVisibilityDlg::CTargetBestVisibilityDlg(CTargetVisibilitySheet& sheet)
    : CVisibilityPage(sheet, kBestPageId, 0) {}

// The column order is shared with Samples, the cells built in FillList and the case numbers in
// CompareRows; a column added or moved has to change in all four.
QStringList CTargetBestVisibilityDlg::Titles() const {
    return {tr("Object"),          tr("Type"),           QStringLiteral("Con"),  tr("Time"),
            QStringLiteral("Alt"), QStringLiteral("Az"), QStringLiteral("Hrzn"), QStringLiteral("Dir")};
}

QStringList CTargetBestVisibilityDlg::Samples() const {
    return {QStringLiteral("NGC 1234567  "), QString::fromLatin1(ObjectTypeName(kObjectPlanetaryNebula)),
            QStringLiteral("UMa  "),         QStringLiteral("00h 00mT "),
            QStringLiteral("+88°00"),        QStringLiteral("888°00"),
            QStringLiteral("+88°00"),        QStringLiteral("Dir00")};
}

// Without stored values the fixed hours are 18:00 to 6:00, never-rising objects are hidden and the
// lowest altitude is 30 degrees. The keys must match WriteFilters, and those with "Best" in them
// keep these filters apart from the other page's.
void CTargetBestVisibilityDlg::ReadFilters() {
    m_Window.startOption = GetProfileInt(kSection, "StartOption", 0);
    m_Window.standardStart = GetProfileInt(kSection, "StandardStart", 0);
    m_Window.startHour = GetProfileInt(kSection, "StartHour", 18);
    m_Window.startMin = GetProfileInt(kSection, "StartMin", 0);
    m_Window.endOption = GetProfileInt(kSection, "EndOption", 0);
    m_Window.standardEnd = GetProfileInt(kSection, "StandardEnd", 0);
    m_Window.endHour = GetProfileInt(kSection, "EndHour", 6);
    m_Window.endMin = GetProfileInt(kSection, "EndMin", 0);
    m_Filters.showUnobserved = GetProfileInt(kSection, "ShowBestUnobserved", 0) != 0;
    m_Filters.hideInvisible = GetProfileInt(kSection, "HideBestInvisible", 1) != 0;
    m_Filters.altitudeFilter = GetProfileInt(kSection, "AltBestFilter", 1) != 0;
    m_Filters.minAltitude = GetProfileInt(kSection, "MinBestAlt", 30);
    ComputeWindow();
}

void CTargetBestVisibilityDlg::WriteFilters() const {
    WriteProfileInt(kSection, "StartOption", m_Window.startOption);
    WriteProfileInt(kSection, "StandardStart", m_Window.standardStart);
    WriteProfileInt(kSection, "StartHour", m_Window.startHour);
    WriteProfileInt(kSection, "StartMin", m_Window.startMin);
    WriteProfileInt(kSection, "EndOption", m_Window.endOption);
    WriteProfileInt(kSection, "StandardEnd", m_Window.standardEnd);
    WriteProfileInt(kSection, "EndHour", m_Window.endHour);
    WriteProfileInt(kSection, "EndMin", m_Window.endMin);
    WriteProfileInt(kSection, "ShowBestUnobserved", m_Filters.showUnobserved ? 1 : 0);
    WriteProfileInt(kSection, "HideBestInvisible", m_Filters.hideInvisible ? 1 : 0);
    WriteProfileInt(kSection, "AltBestFilter", m_Filters.altitudeFilter ? 1 : 0);
    WriteProfileInt(kSection, "MinBestAlt", m_Filters.minAltitude);
}

void CTargetBestVisibilityDlg::ComputeWindow() {
    ComputeObservingWindow(m_Sheet.Night(), m_Window, m_Start, m_End);
    // The two ends of the window become marker lines on the chart. The chart shows them at its
    // next update().
    if (m_Chart) m_Chart->Inputs().markers = {m_Start, m_End};
}

QString CTargetBestVisibilityDlg::TitleText() const {
    const NightData& night = m_Sheet.Night();
    // Subtracting the time difference gives local midnight; 0.75 day earlier is 06:00 on the date
    // the night begins, well clear of a change of date. For the midnight between 9 and 10 March,
    // day1 falls on the 9th and day1 + 1 on the 10th.
    const double day1 = night.midnightUT - m_Sheet.Sources().observer->TimeDifference() - 1 + 0.25;
    return tr("Best visibility: %1 - %2").arg(LongDateText(day1), LongDateText(day1 + 1));
}

void CTargetBestVisibilityDlg::FillList() {
    ComputeWindow();
    std::vector<int> rows;
    std::vector<QStringList> cells;
    auto& elements = m_Sheet.Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        VisibilityElement& e = elements[i];
        if ((m_Filters.showUnobserved && e.observed) || (m_Filters.hideInvisible && e.state == kNeverRises))
            continue;
        // Has to run before the altitude test, which reads the bestAltitude it computes. Elements
        // skipped above keep whatever best place they had, but get no row.
        ComputeBestPlace(m_Sheet.Night(), m_Sheet.Sources(), m_Start, m_End, e);
        // The unrounded altitude is compared, so with a minimum of 30 an object at 29.6 degrees is
        // left out although it would be shown as 30.
        if (m_Filters.altitudeFilter && e.bestAltitude < m_Filters.minAltitude) continue;
        rows.push_back(static_cast<int>(i));
        cells.push_back(
            {QString::fromStdString(e.name), QString::fromStdString(e.typeText),
             ConstellationText(e.constellation), QString::fromStdString(FormatHour(e.bestTime, true)),
             Degrees("%+3d", NearestDegree(e.bestAltitude)), Degrees("%3d", NearestDegree(e.bestAzimuth)),
             Degrees("%+2d", NearestDegree(e.bestHorizonAltitude)), CompassText(e.bestAzimuth)});
    }
    SetRows(rows, cells);
}

// Altitudes are compared the other way round, y against x, so that ascending order puts the
// highest first: 60 degrees against 20 gives Sign(20 - 60) = -1, and the 60 comes on top.
int CTargetBestVisibilityDlg::CompareRows(int a, int b, int column) const {
    const auto& elements = m_Sheet.Elements();
    const VisibilityElement& x = elements[static_cast<size_t>(m_RowElements[static_cast<size_t>(a)])];
    const VisibilityElement& y = elements[static_cast<size_t>(m_RowElements[static_cast<size_t>(b)])];
    switch (column) {
        case 0:
            return CompareNames(a, b);
        case 1:
            return x.typeText.compare(y.typeText);
        case 2:
            return ConstellationText(x.constellation).compare(ConstellationText(y.constellation));
        case 3:
            return Sign(x.bestTime - y.bestTime);
        case 4:
            return Sign(y.bestAltitude - x.bestAltitude);
        case 5:
            return Sign(x.bestAzimuth - y.bestAzimuth);
        case 6:
            return Sign(y.bestHorizonAltitude - x.bestHorizonAltitude);
        default:
            return CompassIndex(x.bestAzimuth) - CompassIndex(y.bestAzimuth);
    }
}

// A new window changes each object's best time and place, so the rows are computed again and not
// merely filtered. The options reach the profile later, when SaveSettings runs.
void CTargetBestVisibilityDlg::ApplyOptions(const ListFilters& filters, const WindowOptions& window) {
    m_Filters = filters;
    m_Window = window;
    ComputeWindow();
    m_Chart->update();
    RebuildList();
}

void CTargetBestVisibilityDlg::OnOptions() {
    CVisibilityOptionsSheet sheet(CVisibilityOptionsSheet::Best, m_Sheet.Sources().observer, this);
    sheet.SetFilters(m_Filters);
    sheet.SetWindow(m_Window);
    // Cancelling the options leaves the filters, the window and the list untouched.
    if (sheet.exec() == QDialog::Accepted) ApplyOptions(sheet.Filters(), sheet.Window());
}

// ---- Current visibility ----

CTargetCurrentVisibilityDlg::CTargetCurrentVisibilityDlg(CTargetVisibilitySheet& sheet)
    : CVisibilityPage(sheet, kCurrentPageId, 1) {}

QStringList CTargetCurrentVisibilityDlg::Titles() const {
    return {tr("Object"),
            tr("Type"),
            QStringLiteral("Con"),
            QStringLiteral("Alt"),
            QStringLiteral("Az"),
            QStringLiteral("Hrzn"),
            tr("Rise"),
            QStringLiteral("Tran"),
            tr("Set"),
            QStringLiteral("Dir")};
}

QStringList CTargetCurrentVisibilityDlg::Samples() const {
    return {QStringLiteral("NGC 1234567  "), QString::fromLatin1(ObjectTypeName(kObjectPlanetaryNebula)),
            QStringLiteral("UMa  "),         QStringLiteral("+88°00"),
            QStringLiteral("888°00"),        QStringLiteral("+88°00"),
            QStringLiteral("00h 00mT00"),    QStringLiteral("00h 00mT00"),
            QStringLiteral("00h 00mT00"),    QStringLiteral("Dir00")};
}

// Computes the places at the end, so the first title and list are built from the chart's moment.
void CTargetCurrentVisibilityDlg::ReadFilters() {
    m_Filters.showUnobserved = GetProfileInt(kSection, "ShowCurrentUnobserved", 0) != 0;
    m_Filters.hideInvisible = GetProfileInt(kSection, "HideCurrentInvisible", 1) != 0;
    m_Filters.altitudeFilter = GetProfileInt(kSection, "AltCurrentFilter", 1) != 0;
    m_Filters.minAltitude = GetProfileInt(kSection, "MinCurrentAlt", 30);
    ComputeCurrentPlaces();
}

// Holds the filters alone. A moment chosen in the options is not stored in the profile.
void CTargetCurrentVisibilityDlg::WriteFilters() const {
    WriteProfileInt(kSection, "ShowCurrentUnobserved", m_Filters.showUnobserved ? 1 : 0);
    WriteProfileInt(kSection, "HideCurrentInvisible", m_Filters.hideInvisible ? 1 : 0);
    WriteProfileInt(kSection, "AltCurrentFilter", m_Filters.altitudeFilter ? 1 : 0);
    WriteProfileInt(kSection, "MinCurrentAlt", m_Filters.minAltitude);
}

// Covers all elements, also those the filters hide, because the sheet reads the current altitude
// and azimuth when an observation is logged from either page.
void CTargetCurrentVisibilityDlg::ComputeCurrentPlaces() {
    NightData& night = m_Sheet.Night();
    const double dh = (night.chartJD - night.midnightUT) * 24;
    for (VisibilityElement& e : m_Sheet.Elements())
        ComputeCurrentPlace(night, m_Sheet.Sources(), dh, e);
    // On the chart's scale midnight is 24, so a moment two hours before midnight has dh = -2 and
    // its marker at 22.
    if (m_Chart) m_Chart->Inputs().markers = {24 + dh};
}

QString CTargetCurrentVisibilityDlg::TitleText() const {
    const NightData& night = m_Sheet.Night();
    const double local = night.chartJD - m_Sheet.Sources().observer->TimeDifference();
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(local, second, minute, hour, day, month, year);
    return tr("Current visibility: %1:%2:%3 -- %4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'))
        .arg(LongDateText(local));
}

void CTargetCurrentVisibilityDlg::FillList() {
    ComputeCurrentPlaces();
    std::vector<int> rows;
    std::vector<QStringList> cells;
    const auto& elements = m_Sheet.Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const VisibilityElement& e = elements[i];
        // Needs the places just computed, since the altitude test uses the current altitude. Any
        // one of the three filters is enough to leave the element out.
        if ((m_Filters.showUnobserved && e.observed) || (m_Filters.hideInvisible && e.state == kNeverRises) ||
            (m_Filters.altitudeFilter && e.currentAltitude < m_Filters.minAltitude))
            continue;
        rows.push_back(static_cast<int>(i));
        // The transit cell shows nightTransit, but transit1 decides whether there is one. A
        // negative transit1 gives the text for kNoTime, and CompareRows makes the same test so
        // that these rows sort as missing.
        cells.push_back(
            {QString::fromStdString(e.name), QString::fromStdString(e.typeText),
             ConstellationText(e.constellation), Degrees("%+3d", NearestDegree(e.currentAltitude)),
             Degrees("%3d", NearestDegree(e.currentAzimuth)),
             Degrees("%+2d", static_cast<int>(e.currentHorizonAltitude)),
             QString::fromStdString(FormatHour(e.rise, true)),
             QString::fromStdString(e.transit1 >= 0 ? FormatHour(e.nightTransit, true) : FormatHour(kNoTime)),
             QString::fromStdString(FormatHour(e.set, true)), CompassText(e.currentAzimuth)});
    }
    SetRows(rows, cells);
}

int CTargetCurrentVisibilityDlg::CompareRows(int a, int b, int column) const {
    const auto& elements = m_Sheet.Elements();
    const VisibilityElement& x = elements[static_cast<size_t>(m_RowElements[static_cast<size_t>(a)])];
    const VisibilityElement& y = elements[static_cast<size_t>(m_RowElements[static_cast<size_t>(b)])];
    // A missing event sorts as 9999 times the direction: such rows stay at the end either way.
    const double missing = 9999.0 * m_Table->SortDirection();
    // A negative time means no event. A rise at 21.5 against a missing one is compared with 9999
    // in ascending order, giving -1, and with -9999 in descending order, giving 1, which the
    // reversal turns round. Two missing events compare equal.
    auto time = [missing](double t) { return t < 0 ? missing : t; };
    auto transit = [&](const VisibilityElement& e) {
        return e.transit1 >= 0 ? time(e.nightTransit) : missing;
    };
    switch (column) {
        case 0:
            return CompareNames(a, b);
        case 1:
            return x.typeText.compare(y.typeText);
        case 2:
            return ConstellationText(x.constellation).compare(ConstellationText(y.constellation));
        case 3:
            return Sign(y.currentAltitude - x.currentAltitude);
        case 4:
            return Sign(x.currentAzimuth - y.currentAzimuth);
        case 5:
            return Sign(y.currentHorizonAltitude - x.currentHorizonAltitude);
        case 6:
            return Sign(time(x.rise) - time(y.rise));
        case 7:
            return Sign(transit(x) - transit(y));
        case 8:
            return Sign(time(x.set) - time(y.set));
        default:
            return CompassIndex(x.currentAzimuth) - CompassIndex(y.currentAzimuth);
    }
}

void CTargetCurrentVisibilityDlg::ApplyOptions(const ListFilters& filters, int hour, int minute, int second) {
    m_Filters = filters;
    NightData& night = m_Sheet.Night();
    int givenHour = 0, givenMinute = 0, givenSecond = 0;
    MomentToClock(night, night.chartJD, givenHour, givenMinute, givenSecond);
    // The clock values are whole seconds. Setting them back unchanged could shift the chart's
    // moment by a fraction of a second and flag a time change nobody made, so only a real
    // difference is taken over.
    if (hour != givenHour || minute != givenMinute || second != givenSecond) {
        m_Sheet.SetTimeChanged(ClockToMoment(night, hour, minute, second));
        // Run before the title and the chart are refreshed, since it moves the marker. FillList
        // below computes the places again, whether or not the time changed.
        ComputeCurrentPlaces();
        m_Title->setText(TitleText());
        m_Chart->update();
    }
    FillList();
}

void CTargetCurrentVisibilityDlg::OnOptions() {
    CVisibilityOptionsSheet sheet(CVisibilityOptionsSheet::Current, m_Sheet.Sources().observer, this);
    sheet.SetFilters(m_Filters);
    int hour = 0, minute = 0, second = 0;
    // The dialog starts from the sheet's own moment, converted just as ApplyOptions converts it,
    // so that accepting without an edit compares as equal there.
    MomentToClock(m_Sheet.Night(), m_Sheet.Night().chartJD, hour, minute, second);
    sheet.SetMoment(hour, minute, second);
    if (sheet.exec() == QDialog::Accepted) {
        sheet.GetMoment(hour, minute, second);
        ApplyOptions(sheet.Filters(), hour, minute, second);
    }
}
