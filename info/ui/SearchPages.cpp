/*
 * Builds the pages of an object search and moves each one's share of the search criteria into its
 * widgets and back. Load fills a page and Store reads it, returning false when a field does not
 * hold a usable number; the criteria are then left as they were. The tick lists tie a row's number
 * to a type, catalog or constellation, so the order of their rows matters. The magnitude, size and
 * surface brightness pages are one range page with different settings. The catalog page keeps its
 * choices in Rows instead of the criteria, so Rows must be filled before Load.
 */
#include "SearchPages.h"

#include "ChartCoreStrings.h"
#include "Codec.h"
#include "Constellation.h"
#include "DataFolderCatalogs.h"
#include "DialogControls.h"
#include "DialogSupport.h"
#include "FindObjectDlgs.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Matches the two positions of the sign spins: 0 is north, 1 is south.
QString SignText(int south) {
    return south ? QObject::tr("South") : QObject::tr("North");
}

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return row;
}

// Each item is appended by its constructor and owned by the list; clear deletes the old ones, so
// an item pointer must not be kept across a call.
void AddItems(QListWidget* list, const QStringList& texts) {
    list->clear();
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Setting the flags and the check state fires itemChanged, which MakeCheckList ties to the
    // current item, so the last row is current by now.
    if (list->count() > 0) list->setCurrentRow(0);
}

}  // namespace

// itemChanged reports a changed text or tooltip as well as a tick, so filling a list from code
// also moves the current row; the list pages' Load methods therefore end with SelectFirstRow.
QListWidget* MakeCheckList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName("list453");
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on the item's text selects it; a click on its box ticks it (and selects it).
    QObject::connect(list, &QListWidget::itemChanged, list,
                     [list](QListWidgetItem* item) { list->setCurrentItem(item); });
    return list;
}

// item returns null for a row outside the list, and the call then does nothing; IsChecked reads
// such a row as unticked.
void SetChecked(QListWidget* list, int row, bool checked) {
    if (QListWidgetItem* item = list->item(row)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void SelectFirstRow(QListWidget* list) {
    // Ticking rows makes each the current one; a page opens on its first.
    if (list->count() > 0) list->setCurrentRow(0);
}

bool IsChecked(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    return item && item->checkState() == Qt::Checked;
}

// ---- Type ----

CSearchPropTypeDlg::CSearchPropTypeDlg(QWidget* parent) : CSearchPage(parent) {
    m_List = MakeCheckList(this);
    QStringList types;
    // Types are added from 0 to 12 in order, so a type's row number is also its bit number in
    // TypeMask.
    for (int type = 0; type <= 12; ++type)
        types << SearchTypeName(type);
    AddItems(m_List, types);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Search for objects of these types:"), this));
    layout->addWidget(m_List, 1);
}

// Bit t ticks row t: a mask of 5, binary 101, ticks rows 0 and 2.
void CSearchPropTypeDlg::Load(const DeepSkySearchCriteria& c) {
    for (int t = 0; t < m_List->count(); ++t)
        SetChecked(m_List, t, (c.TypeMask >> t) & 1u);
    SelectFirstRow(m_List);
}

// The mask is built anew from 0, so bits of the old mask beyond the last row are dropped. Ticks on
// rows 0 and 3 alone give 1 + 8 = 9, and no ticks give 0.
bool CSearchPropTypeDlg::Store(DeepSkySearchCriteria& c) {
    uint32_t mask = 0;
    for (int t = 0; t < m_List->count(); ++t)
        if (IsChecked(m_List, t)) mask |= 1u << t;
    c.TypeMask = mask;
    return true;
}

// ---- Catalog ----

CSearchPropCatalogDlg::CSearchPropCatalogDlg(QWidget* parent) : CSearchPage(parent) {
    m_List = MakeCheckList(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Search these catalogs:"), this));
    layout->addWidget(m_List, 1);
}

// Rebuilds the list on each call because the names come from Rows. Row i of the list is Rows[i],
// which Store relies on, so Rows must keep its order and length between the two calls.
void CSearchPropCatalogDlg::Load(const DeepSkySearchCriteria&) {
    QStringList names;
    for (const CatalogSearchSelection& row : Rows)
        names << FromCp1252(row.Name);
    AddItems(m_List, names);
    for (size_t i = 0; i < Rows.size(); ++i) {
        const int row = static_cast<int>(i);
        // A catalogue the data folder lacks would match nothing: greyed, never ticked.
        if (Rows[i].NotInDataFolder) {
            QListWidgetItem* item = m_List->item(row);
            // Both places are filled in one arg call, so a percent sign with a digit in a catalog
            // name is not taken for a place to fill.
            item->setText(QStringLiteral("%1 (%2)").arg(item->text(), QString::fromUtf8(kNotInDataFolder)));
            item->setToolTip(tr("The files of this catalog are not in the data folder."));
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        }
        SetChecked(m_List, row, Rows[i].Include != 0 && !Rows[i].NotInDataFolder);
    }
    SelectFirstRow(m_List);
}

// A catalog that is not in the data folder is stored as 0 even if its Include was set before Load,
// so that choice does not return by itself when the files do.
bool CSearchPropCatalogDlg::Store(DeepSkySearchCriteria&) {
    for (size_t i = 0; i < Rows.size(); ++i)
        Rows[i].Include = IsChecked(m_List, static_cast<int>(i)) && !Rows[i].NotInDataFolder ? 1 : 0;
    return true;
}

// ---- Constellation ----

CSearchPropConstDlg::CSearchPropConstDlg(QWidget* parent) : CSearchPage(parent) {
    m_List = MakeCheckList(this);
    // Row 0 stands for all, so constellation i sits in row i + 1, here and in Load and Store.
    QStringList names{tr("All constellations")};
    for (int i = 0; i < kConstellationCount; ++i) {
        // The size is tested before the element is read. A missing or empty name falls back to the
        // abbreviation instead of being left out, so that the rows stay in step with the
        // constellation numbers.
        const bool full =
            static_cast<size_t>(i) < ConstellationNames.size() && !ConstellationNames[i].empty();
        names << (full ? FromCp1252(ConstellationNames[static_cast<size_t>(i)])
                       : QString::fromUtf8(ConstellationAbbreviation(i)));
    }
    AddItems(m_List, names);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Search in these constellations:"), this));
    layout->addWidget(m_List, 1);
}

// A filter of 0 ticks row 0, and the constellations' own ticks are shown beside it. The rows were
// made in the constructor, so only ticks change here.
void CSearchPropConstDlg::Load(const DeepSkySearchCriteria& c) {
    SetChecked(m_List, 0, c.ConstellationFilter == 0);
    for (int i = 0; i < kConstellationCount; ++i)
        SetChecked(m_List, i + 1, c.Constellations[static_cast<size_t>(i)] != 0);
    SelectFirstRow(m_List);
}

bool CSearchPropConstDlg::Store(DeepSkySearchCriteria& c) {
    // The ticks of the constellations are kept while "all" is ticked; they count again when it is
    // cleared.
    c.ConstellationFilter = IsChecked(m_List, 0) ? 0 : 1;
    for (int i = 0; i < kConstellationCount; ++i)
        c.Constellations[static_cast<size_t>(i)] = IsChecked(m_List, i + 1) ? 1 : 0;
    return true;
}

// ---- Location ----

CSearchPropLocationDlg::CSearchPropLocationDlg(QWidget* parent) : CSearchPage(parent) {
    // A button's place in these arrays is the mode number that ShowModeFields, Load and Store use:
    // 0 whole sky, 1 altitude, 2 declination, 3 right ascension, 4 both ranges, 5 radius.
    // Reordering the texts would change what a mode number means.
    const int radioIds[6] = {160, 161, 163, 164, 165, 166};
    const QString radioTexts[6] = {tr("&Whole sky"),
                                   tr("Objects reaching at least this &altitude:"),
                                   tr("&Declination range"),
                                   tr("&Right ascension range"),
                                   tr("Right ascension a&nd declination range"),
                                   tr("Within this radi&us of a position:")};
    for (int i = 0; i < 6; ++i) {
        m_Mode[i] = MakeRadio(radioIds[i], radioTexts[i], this);
        connect(m_Mode[i], &QRadioButton::toggled, this, [this] { ShowModeFields(); });
    }
    m_Altitude = MakeEdit(680, this);
    m_Radius = MakeEdit(681, this);
    m_RAFromHours = MakeEdit(683, this, 40);
    m_RAFromMinutes = MakeEdit(685, this, 40);
    m_RAToHours = MakeEdit(212, this, 40);
    m_RAToMinutes = MakeEdit(213, this, 40);
    m_DecFrom = MakeEdit(214, this, 40);
    m_DecTo = MakeEdit(215, this, 40);
    CUpDown* altitudeSpin = MakeSpin(6800, m_Altitude, 0, 90, this);
    CUpDown* radiusSpin = MakeSpin(6810, m_Radius, 0, 180, this);
    CUpDown* raFromHoursSpin = MakeSpin(6830, m_RAFromHours, 0, 23, this);
    CUpDown* raFromMinutesSpin = MakeSpin(6850, m_RAFromMinutes, 0, 59, this);
    CUpDown* raToHoursSpin = MakeSpin(2120, m_RAToHours, 0, 23, this);
    CUpDown* raToMinutesSpin = MakeSpin(2130, m_RAToMinutes, 0, 59, this);
    CUpDown* decFromSpin = MakeSpin(2140, m_DecFrom, 0, 90, this);
    CUpDown* decToSpin = MakeSpin(2150, m_DecTo, 0, 90, this);
    // These spins have no edit field; the label beside each one shows its position as a word.
    m_DecFromSign = MakeSpin(700, nullptr, 0, 1, this);
    m_DecToSign = MakeSpin(391, nullptr, 0, 1, this);
    m_DecFromSignText = new QLabel(SignText(0), this);
    m_DecFromSignText->setObjectName("static699");
    m_DecToSignText = new QLabel(SignText(0), this);
    m_DecToSignText->setObjectName("static217");
    connect(m_DecFromSign, &CUpDown::positionChanged, this,
            [this](int south) { m_DecFromSignText->setText(SignText(south)); });
    connect(m_DecToSign, &CUpDown::positionChanged, this,
            [this](int south) { m_DecToSignText->setText(SignText(south)); });

    auto label = [this](const QString& text) { return new QLabel(text, this); };
    // Each vector holds a whole line, labels included, so that ShowModeFields can hide it without
    // leaving a stray label.
    m_AltitudeRow = {label(tr("Altitude:")), EditWithSpin(m_Altitude, altitudeSpin, this),
                     label(tr("degrees"))};
    m_RadiusRow = {label(tr("Radius:")), EditWithSpin(m_Radius, radiusSpin, this), label(tr("degrees"))};
    m_RAFromRow = {label(tr("RA from:")), EditWithSpin(m_RAFromHours, raFromHoursSpin, this), label(tr("h")),
                   EditWithSpin(m_RAFromMinutes, raFromMinutesSpin, this), label(tr("m"))};
    m_RAToRow = {label(tr("RA to:")), EditWithSpin(m_RAToHours, raToHoursSpin, this), label(tr("h")),
                 EditWithSpin(m_RAToMinutes, raToMinutesSpin, this), label(tr("m"))};
    m_DecFromRow = {label(tr("Dec from:")), EditWithSpin(m_DecFrom, decFromSpin, this), label(tr("degrees")),
                    m_DecFromSignText, m_DecFromSign};
    m_DecToRow = {label(tr("Dec to:")), EditWithSpin(m_DecTo, decToSpin, this), label(tr("degrees")),
                  m_DecToSignText, m_DecToSign};

    auto* layout = new QVBoxLayout(this);
    for (QRadioButton* r : m_Mode)
        layout->addWidget(r);
    auto* fields = new QGridLayout;
    int line = 0;
    for (const std::vector<QWidget*>* row :
         {&m_AltitudeRow, &m_RadiusRow, &m_RAFromRow, &m_RAToRow, &m_DecFromRow, &m_DecToRow}) {
        auto* box = new QHBoxLayout;
        for (QWidget* w : *row)
            box->addWidget(w);
        box->addStretch();
        fields->addLayout(box, line++, 0);
    }
    layout->addLayout(fields);
    layout->addStretch();
}

// Works from the buttons' present state, so it can be called at any time after construction. With
// no button on, the mode stays 0 and all six lines are hidden.
void CSearchPropLocationDlg::ShowModeFields() {
    int mode = 0;
    for (int i = 0; i < 6; ++i)
        if (m_Mode[i]->isChecked()) mode = i;
    auto show = [](const std::vector<QWidget*>& row, bool visible) {
        for (QWidget* w : row)
            w->setVisible(visible);
    };
    show(m_AltitudeRow, mode == 1);
    show(m_RadiusRow, mode == 5);
    // The "from" fields serve twice: as the start of a range in modes 2 to 4 and as the position
    // in mode 5, which therefore shows them without the "to" fields.
    show(m_DecFromRow, mode == 2 || mode == 4 || mode == 5);
    show(m_DecToRow, mode == 2 || mode == 4);
    show(m_RAFromRow, mode == 3 || mode == 4 || mode == 5);
    show(m_RAToRow, mode == 3 || mode == 4);
}

void CSearchPropLocationDlg::Load(const DeepSkySearchCriteria& c) {
    const LocationPageValues v = LocationPageFromCriteria(c);
    // A mode outside 0 to 5 falls back to the whole sky instead of indexing past the array.
    m_Mode[v.Mode >= 0 && v.Mode < 6 ? v.Mode : 0]->setChecked(true);
    ShowDouble(m_Altitude, v.Altitude);
    ShowDouble(m_Radius, v.Radius);
    m_RAFromHours->setText(QString::number(v.RAFromHours));
    m_RAFromMinutes->setText(QString::number(v.RAFromMinutes));
    m_RAToHours->setText(QString::number(v.RAToHours));
    m_RAToMinutes->setText(QString::number(v.RAToMinutes));
    m_DecFrom->setText(QString::number(v.DecFromDegrees));
    m_DecTo->setText(QString::number(v.DecToDegrees));
    m_DecFromSign->SetPosition(v.DecFromSouth);
    m_DecToSign->SetPosition(v.DecToSouth);
    // The labels are set here as well, so they are right even if a spin was already at this
    // position and reports no change.
    m_DecFromSignText->setText(SignText(v.DecFromSouth));
    m_DecToSignText->setText(SignText(v.DecToSouth));
    // Needed although toggled is connected: checking a button that is already on emits no signal.
    ShowModeFields();
}

// Fills a local copy first and hands it over only after the last field is accepted. The fields are
// read in every mode, hidden ones included, so a hidden field must hold a number in range too.
bool CSearchPropLocationDlg::Store(DeepSkySearchCriteria& c) {
    LocationPageValues v;
    for (int i = 0; i < 6; ++i)
        if (m_Mode[i]->isChecked()) v.Mode = i;
    if (!TakeDouble(m_Altitude, 0, 90, v.Altitude) || !TakeDouble(m_Radius, 0.1, 180, v.Radius) ||
        !ReadIntegerField(m_RAFromHours, 0, 23, v.RAFromHours) ||
        !ReadIntegerField(m_RAFromMinutes, 0, 59, v.RAFromMinutes) ||
        !ReadIntegerField(m_RAToHours, 0, 23, v.RAToHours) ||
        !ReadIntegerField(m_RAToMinutes, 0, 59, v.RAToMinutes) ||
        !ReadIntegerField(m_DecFrom, 0, 90, v.DecFromDegrees) ||
        !ReadIntegerField(m_DecTo, 0, 90, v.DecToDegrees))
        return false;
    v.DecFromSouth = m_DecFromSign->Position();
    v.DecToSouth = m_DecToSign->Position();
    LocationPageToCriteria(v, c);
    return true;
}

// ---- Magnitude, size and surface brightness ----

CSearchRangePage::CSearchRangePage(const Ids& ids, const QString& unit, bool integers, double low,
                                   double high, const QString& note, QWidget* parent)
    : CSearchPage(parent), m_Integers(integers), m_Low(low), m_High(high) {
    // The fields do not follow the buttons' numbers: button 1 uses field 0, button 2 uses fields 1
    // and 2, button 3 uses field 3, and button 0 uses none. Brighter means a smaller magnitude, so
    // button 1 asks for values below its field there, while on the size page it asks for values
    // above it.
    const QString texts[4] = {tr("&All"), integers ? tr("&Larger than") : tr("&Brighter than"),
                              tr("B&etween"), integers ? tr("&Smaller than") : tr("&Fainter than")};
    for (int i = 0; i < 4; ++i) {
        m_Radios[i] = MakeRadio(ids.radios[i], texts[i], this);
        m_Edits[i] = MakeEdit(ids.edits[i], this);
    }
    // The wording follows from two settings: whole numbers mean the size page; otherwise an id for
    // dark objects means magnitude and none means surface brightness. A further kind of page would
    // get one of these three texts.
    m_IncludeWithout =
        MakeCheck(ids.includeWithout,
                  integers ? tr("Include objects &without a size")
                           : (ids.includeDark ? tr("Include objects &without a magnitude")
                                              : tr("Include galaxies &without surface brightness")),
                  this);
    // An id of 0 means no such box, which is why Show and Take test the pointer.
    if (ids.includeDark)
        m_IncludeDark = MakeCheck(ids.includeDark, tr("Include &dark objects such as dark nebulae"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Radios[0]);
    layout->addWidget(Row(this, {m_Radios[1], m_Edits[0], new QLabel(unit, this)}));
    layout->addWidget(Row(
        this, {m_Radios[2], m_Edits[1], new QLabel(tr("and"), this), m_Edits[2], new QLabel(unit, this)}));
    layout->addWidget(Row(this, {m_Radios[3], m_Edits[3], new QLabel(unit, this)}));
    layout->addWidget(m_IncludeWithout);
    if (m_IncludeDark) layout->addWidget(m_IncludeDark);
    if (!note.isEmpty()) {
        auto* text = new QLabel(note, this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    layout->addStretch();
}

void CSearchRangePage::Show(const RangePageValues& v) {
    m_Radios[v.Mode >= 0 && v.Mode < 4 ? v.Mode : 0]->setChecked(true);
    // First, Low, High, Last is the order of the fields, and Take lists its targets the same way;
    // the two must change together.
    const double values[4] = {v.First, v.Low, v.High, v.Last};
    for (int i = 0; i < 4; ++i) {
        // On a page of whole numbers a fraction is rounded, halves away from zero: 2.4 shows as 2
        // and 2.5 as 3, and Take reads that whole number back.
        if (m_Integers)
            m_Edits[i]->setText(QString::number(std::lround(values[i])));
        else
            ShowDouble(m_Edits[i], values[i]);
    }
    m_IncludeWithout->setChecked(v.IncludeWithout != 0);
    if (m_IncludeDark) m_IncludeDark->setChecked(v.IncludeDark != 0);
}

// On failure v can be half filled, as the values are written one by one; the callers then drop it.
// All four fields are read whatever button is on.
bool CSearchRangePage::Take(RangePageValues& v) {
    for (int i = 0; i < 4; ++i)
        if (m_Radios[i]->isChecked()) v.Mode = i;
    double* values[4] = {&v.First, &v.Low, &v.High, &v.Last};
    for (int i = 0; i < 4; ++i) {
        if (m_Integers) {
            int number = 0;
            // The limits are kept as doubles for both kinds of page; the size page's 0 and 9999
            // convert to int without loss.
            if (!ReadIntegerField(m_Edits[i], static_cast<int>(m_Low), static_cast<int>(m_High), number))
                return false;
            *values[i] = number;
        } else if (!TakeDouble(m_Edits[i], m_Low, m_High, *values[i])) {
            return false;
        }
    }
    v.IncludeWithout = m_IncludeWithout->isChecked() ? 1 : 0;
    v.IncludeDark = m_IncludeDark && m_IncludeDark->isChecked() ? 1 : 0;
    return true;
}

// The braces give the ids of the four buttons, the four fields, the box for objects without a
// magnitude and, as the last is not 0, the box for dark objects.
CSearchPropMagnitudeDlg::CSearchPropMagnitudeDlg(QWidget* parent)
    : CSearchRangePage({{533, 534, 535, 537}, {536, 681, 682, 219}, 677, 678}, tr("mag"), false, -99, 99,
                       QString(), parent) {}

void CSearchPropMagnitudeDlg::Load(const DeepSkySearchCriteria& c) {
    Show(MagnitudePageFromCriteria(c));
}

bool CSearchPropMagnitudeDlg::Store(DeepSkySearchCriteria& c) {
    RangePageValues v;
    if (!Take(v)) return false;
    MagnitudePageToCriteria(v, c);
    return true;
}

// The true selects whole numbers and with them the size wording; the final 0 in the ids leaves out
// the box for dark objects.
CSearchPropSizeDlg::CSearchPropSizeDlg(QWidget* parent)
    : CSearchRangePage({{706, 7061, 7062, 7063}, {701, 702, 703, 704}, 705, 0}, tr("arcmin"), true, 0, 9999,
                       QString(), parent) {}

void CSearchPropSizeDlg::Load(const DeepSkySearchCriteria& c) {
    Show(SizePageFromCriteria(c));
}

bool CSearchPropSizeDlg::Store(DeepSkySearchCriteria& c) {
    RangePageValues v;
    if (!Take(v)) return false;
    SizePageToCriteria(v, c);
    return true;
}

CSearchPropSurfDlg::CSearchPropSurfDlg(QWidget* parent)
    : CSearchRangePage({{707, 7071, 7072, 7073}, {708, 709, 710, 711}, 712, 0}, tr("mag/arcmin\u00b2"), false,
                       -99, 99,
                       tr("The surface brightness applies to galaxies only. It is measured in magnitudes per "
                          "square arcminute."),
                       parent) {}

void CSearchPropSurfDlg::Load(const DeepSkySearchCriteria& c) {
    Show(SurfacePageFromCriteria(c));
}

bool CSearchPropSurfDlg::Store(DeepSkySearchCriteria& c) {
    RangePageValues v;
    if (!Take(v)) return false;
    SurfacePageToCriteria(v, c);
    return true;
}

// ---- Name ----

CSearchPropNameDlg::CSearchPropNameDlg(QWidget* parent) : CSearchPage(parent) {
    m_All = MakeRadio(713, tr("&All names"), this);
    m_Matching = MakeRadio(160, tr("&Names beginning with:"), this);
    m_Patterns = MakeEdit(253, this, 240);
    // Store writes cp1252, which has one byte per character, so this also bounds the stored list
    // at 255 bytes.
    m_Patterns->setMaxLength(255);
    auto* note =
        new QLabel(tr("Separate several names with commas or semicolons: NGC,IC finds the objects of "
                      "both catalogs. Blanks before and after a name count: M finds every name "
                      "beginning with M, \"M \" (M and a blank) finds the Messier objects."),
                   this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_All);
    layout->addWidget(m_Matching);
    layout->addWidget(m_Patterns);
    layout->addWidget(note);
    layout->addStretch();
}

void CSearchPropNameDlg::Load(const DeepSkySearchCriteria& c) {
    (c.NameFilterOn ? m_Matching : m_All)->setChecked(true);
    // The names are shown even when the filter is off, as Store keeps them in that case too.
    m_Patterns->setText(FromCp1252(c.NameList));
}

// The text is stored untrimmed, because a blank is part of a name: "M " and "M" find different
// objects. No field is checked here, so this page does not refuse its input.
bool CSearchPropNameDlg::Store(DeepSkySearchCriteria& c) {
    c.NameFilterOn = m_Matching->isChecked() ? 1 : 0;
    c.NameList = ToCp1252(m_Patterns->text());
    return true;
}
