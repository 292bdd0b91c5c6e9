/*
 * Runs the dialog that lists the grids, the scale bar and the horizon, and applies its result to
 * the chart. RunGridList fills the dialog's public fields from the layers and grids, runs it, and
 * after OK writes them back, recomputes and redraws. Inside the dialog, exec copies the public
 * fields to working copies; clicks, the space key and the Edit button change just those, and
 * accept copies them back, so Cancel leaves the public fields as they were. A change to a row must
 * be followed by ShowRow, which renews its texts and image.
 */
#include "GridListDlg.h"

#include "ChartHost.h"
#include "ColourTables.h"
#include "CommandIds.h"
#include "CoordGrid.h"
#include "DialogControls.h"
#include "GridDialogs.h"
#include "GridLayers.h"
#include "HorizonLayer.h"
#include "LevelRangeDlg.h"
#include "MapProjection.h"
#include "MarkLayers.h"
#include "MessageBox.h"
#include "ObserverDoc.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// ImageIcon draws at fixed coordinates meant for 16, so another size needs new coordinates there.
constexpr int kImageSize = 16;

// Levels are stored one lower than shown: 0 and 4 give 1 - 5, and the pair of -1 that matches no
// level gives 0 - 0.
QString RangeText(int low, int high) {
    return QString::asprintf("%d - %d", low + 1, high + 1);
}

// Needs the four grids to be neighbours in Row, with the alt-azimuth grid first and the galactic
// grid last.
bool IsGridRow(int row) {
    return row >= CGridListDlg::kAltAzGrid && row <= CGridListDlg::kGalacticGrid;
}

}  // namespace

CGridListDlg::CGridListDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("GridListDlg");
    setWindowTitle(tr("Grids"));
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list453");
    m_List->setRootIsDecorated(false);
    m_List->setIndentation(0);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setAllColumnsShowFocus(true);
    m_List->setIconSize(QSize(kImageSize, kImageSize));
    m_List->setColumnCount(3);
    m_List->setHeaderLabels({tr("Item"), tr("Levels"), tr("Reduced levels")});
    m_List->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    m_List->setMinimumWidth(380);
    // Mouse and resize events go to the viewport and keys to the list itself, so the filter is
    // needed on both.
    m_List->viewport()->installEventFilter(this);
    m_List->installEventFilter(this);
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    connect(edit, &QPushButton::clicked, this, &CGridListDlg::OnEdit);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    LayOutLevelListDlg(this, m_List, {edit});
}

QIcon CGridListDlg::ImageIcon(int image) {
    // A box: empty (hidden), with one line (the reference circle only), with a grid (the whole
    // grid), with a tick (on).
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.drawRect(1, 1, 13, 13);
    p.setPen(QPen(QColor(0, 0, 160), 1));
    if (image == kImageReduced) {
        p.drawLine(3, 8, 12, 8);
    } else if (image == kImageFull) {
        for (int k : {5, 8, 11}) {
            p.drawLine(3, k, 12, k);
            p.drawLine(k, 3, k, 12);
        }
    } else if (image == kImageOn) {
        p.setPen(QPen(QColor(0, 0, 0), 2));
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 4);
    }
    p.end();
    return QIcon(pixmap);
}

// A grid's 0, 1 and 2 become images 1, 2 and 3, which relies on the image numbers running on in
// the order hidden, reduced, full. The other rows are just on or off.
int CGridListDlg::StateImage(int row) const {
    const int value = m_Items[static_cast<size_t>(row)].Value;
    if (IsGridRow(row)) return value + 1;
    return value ? kImageOn : kImageHidden;
}

// Works out where the style puts the icon, so that eventFilter can tell a click on it: a row 20
// high with its top at 40 gives a top of 42. A row without an item gives an empty rectangle, which
// holds no point.
QRect CGridListDlg::StateImageRect(int row) const {
    QTreeWidgetItem* item = m_List->topLevelItem(row);
    if (!item) return {};
    const QRect rect = m_List->visualItemRect(item);
    const int margin = m_List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_List) + 1;
    return QRect(rect.left() + margin, rect.top() + (rect.height() - kImageSize) / 2, kImageSize, kImageSize);
}

// Reads the working copy m_Items, so that must be changed first. The names follow the order of
// Row.
void CGridListDlg::ShowRow(int row) {
    static const char* const kNames[kRowCount] = {"Alt-Azimuth Grid", "RA/Dec Grid", "Ecliptic Grid",
                                                  "Galactic Grid",    "Scale Bar",   "Solid Horizon",
                                                  "Horizon Profile"};
    QTreeWidgetItem* item = m_List->topLevelItem(row);
    if (!item) return;
    const GridListItem& it = m_Items[static_cast<size_t>(row)];
    item->setText(0, tr(kNames[row]));
    item->setIcon(0, ImageIcon(StateImage(row)));
    item->setData(0, Qt::UserRole, StateImage(row));
    item->setText(1, RangeText(it.LevelLow, it.LevelHigh));
    item->setText(2, IsGridRow(row) ? RangeText(it.LevelLow2, it.LevelHigh2) : QStringLiteral("--"));
}

// Starts each run from the public fields, dropping what a cancelled run left in the working
// copies. The caller must therefore set the fields before this call.
int CGridListDlg::exec() {
    m_Items = Items;
    m_Grids = Grids;
    m_Altitudes = Altitudes;
    m_HorizonFile = HorizonFile;
    m_HorizonFileRead = HorizonFileRead;
    m_HorizonChanged = false;
    // Without this a second run would add its rows below the old ones.
    m_List->clear();
    for (int row = 0; row < kRowCount; ++row) {
        new QTreeWidgetItem(m_List);
        ShowRow(row);
    }
    SizeColumns();
    m_List->setCurrentItem(m_List->topLevelItem(0));
    // OnEdit and the space key act on a row that is selected, not merely current.
    m_List->topLevelItem(0)->setSelected(true);
    m_List->setFocus();
    return QDialog::exec();
}

// The shares add up to 95 percent, which leaves room to spare: a width of 400 gives 200, 80 and
// 100.
void CGridListDlg::SizeColumns() {
    const int width = m_List->viewport()->width();
    m_List->setColumnWidth(0, width / 2);
    m_List->setColumnWidth(1, width / 5);
    m_List->setColumnWidth(2, width / 4);
}

// A grid goes round 0, 1, 2 and back to 0, that is hidden, reference circle, whole grid; other
// rows flip between 0 and 1. A row of -1, the index of no item, is ignored.
void CGridListDlg::Toggle(int row) {
    if (row < 0 || row >= kRowCount) return;
    GridListItem& item = m_Items[static_cast<size_t>(row)];
    if (IsGridRow(row))
        item.Value = (item.Value + 1) % 3;
    else
        item.Value = item.Value ? 0 : 1;
    ShowRow(row);
}

// Handles clicks on a row's image and the space key. A single press on the image still goes on to
// the list, so the row it toggles is selected as well.
bool CGridListDlg::eventFilter(QObject* watched, QEvent* event) {
    // The list has its width only once it is laid out and shown, after the dialog was filled;
    // a new width (not a scroll bar across the bottom) shares it out again.
    if (watched == m_List->viewport() && event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width()) SizeColumns();
    }
    if (watched == m_List->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            QTreeWidgetItem* item = m_List->itemAt(at);
            const int row = item ? m_List->indexOfTopLevelItem(item) : -1;
            if (row >= 0 && StateImageRect(row).contains(at)) {
                Toggle(row);
                // A double click on the image is a second click, not an edit.
                if (event->type() == QEvent::MouseButtonDblClick) return true;
            }
        }
    }
    if (watched == m_List && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        QTreeWidgetItem* item = m_List->currentItem();
        if (item && item->isSelected()) Toggle(m_List->indexOfTopLevelItem(item));
        // Taken even when no row is selected, so the list does not act on the key itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CGridListDlg::OnEdit() {
    QTreeWidgetItem* current = m_List->currentItem();
    // A row can be current without being selected, for instance after Ctrl and a click take the
    // selection away; it then counts as none.
    const int row = current && current->isSelected() ? m_List->indexOfTopLevelItem(current) : -1;
    if (row < 0) {
        ShowMessage(
            "To edit an item, select it by clicking\non its name in the list, and then click\nthe \"Edit\" "
            "button.",
            MsgIcon::Error);
        return;
    }
    GridListItem& item = m_Items[static_cast<size_t>(row)];
    if (IsGridRow(row)) {
        GridListSettings& grid = m_Grids[static_cast<size_t>(row)];
        std::unique_ptr<CGridOptionsDlg> dialog;
        if (row == kAltAzGrid)
            dialog = std::make_unique<CAltAzGridDlg>(this);
        else if (row == kRADecGrid)
            dialog = std::make_unique<CRADecGridDlg>(this);
        else
            dialog = std::make_unique<CLongLatGridDlg>(
                row == kEclipticGrid ? tr("Ecliptic Coordinate Grid") : tr("Galactic Coordinate Grid"), this);
        dialog->LabelVisible = grid.LabelVisible;
        dialog->Method = grid.Method;
        dialog->Interval1 = grid.Interval1;
        dialog->Interval2 = grid.Interval2;
        // The dialog works with shown levels: a stored -1 goes in as 0 and a stored 9 as 10, and
        // the results come back one lower.
        dialog->LevelLow = item.LevelLow + 1;
        dialog->LevelHigh = item.LevelHigh + 1;
        dialog->LevelLow2 = item.LevelLow2 + 1;
        dialog->LevelHigh2 = item.LevelHigh2 + 1;
        if (dialog->exec() != QDialog::Accepted) return;
        grid = {dialog->LabelVisible, dialog->Method, dialog->Interval1, dialog->Interval2};
        item.LevelLow = static_cast<int16_t>(dialog->LevelLow - 1);
        item.LevelHigh = static_cast<int16_t>(dialog->LevelHigh - 1);
        item.LevelLow2 = static_cast<int16_t>(dialog->LevelLow2 - 1);
        item.LevelHigh2 = static_cast<int16_t>(dialog->LevelHigh2 - 1);
    } else if (row == kHorizonProfile) {
        CHorizonEditorDlg editor(this);
        editor.LevelLow = item.LevelLow + 1;
        editor.LevelHigh = item.LevelHigh + 1;
        editor.Altitudes = m_Altitudes;
        editor.FileName = m_HorizonFile;
        editor.FileRead = m_HorizonFileRead;
        editor.NightColours = NightColours;
        if (editor.exec() != QDialog::Accepted) return;
        item.LevelLow = static_cast<int16_t>(editor.LevelLow - 1);
        item.LevelHigh = static_cast<int16_t>(editor.LevelHigh - 1);
        m_Altitudes = editor.Altitudes;
        m_HorizonFile = editor.FileName;
        m_HorizonFileRead = editor.FileRead;
        // Set on every OK, even when nothing was altered; RunGridList then recomputes the profile
        // although it may be hidden.
        m_HorizonChanged = true;
    } else {
        // The stored levels are handed over as they are, without the shift by one used above.
        if (!EditStoredLevelRange(this, item.LevelLow, item.LevelHigh)) return;
    }
    ShowRow(row);
}

// Copies the results out before the base class ends the dialog, so code reacting to its accepted
// signal already sees them.
void CGridListDlg::accept() {
    Items = m_Items;
    Grids = m_Grids;
    Altitudes = m_Altitudes;
    HorizonFile = m_HorizonFile;
    HorizonFileRead = m_HorizonFileRead;
    HorizonChanged = m_HorizonChanged;
    QDialog::accept();
}

// ---- The command ----

namespace {

void TakeLayer(GridListItem& item, const CGridLayer& layer) {
    item = {layer.Visible, layer.LevelLow, layer.LevelHigh, layer.LevelLow2, layer.LevelHigh2};
}

void PutLayer(const GridListItem& item, CGridLayer& layer) {
    layer.Visible = static_cast<int16_t>(item.Value);
    layer.LevelLow = item.LevelLow;
    layer.LevelHigh = item.LevelHigh;
    layer.LevelLow2 = item.LevelLow2;
    layer.LevelHigh2 = item.LevelHigh2;
}

void TakeGrid(GridListSettings& settings, const CCoordGrid& grid) {
    settings = {grid.LabelVisible, grid.Method, grid.Interval1, grid.Interval2};
}

// A Method other than 1 becomes 0, and a LabelVisible other than 0 becomes 1.
void PutGrid(const GridListSettings& settings, CCoordGrid& grid) {
    grid.LabelVisible = static_cast<int16_t>(settings.LabelVisible ? 1 : 0);
    grid.Method = static_cast<int16_t>(settings.Method == 1 ? 1 : 0);
    grid.Interval1 = static_cast<int16_t>(settings.Interval1);
    grid.Interval2 = static_cast<int16_t>(settings.Interval2);
    // Interval1Clamped takes no argument and works on the grid itself, so the new settings have to
    // be stored before it is called.
    grid.Interval1 = static_cast<int16_t>(grid.Interval1Clamped());
    grid.Interval2 = static_cast<int16_t>(grid.Interval2Clamped());
}

}  // namespace

// Nothing in the layers, grids or profile is set until the dialog returns Accepted; then the
// settings are all stored before the recomputation, so that it works with the new ones.
void RunGridList(CChartHost& chart, const GridListParts& parts) {
    const ChartGridParts& grids = parts.grids;
    CGridListDlg dialog(chart.DialogParent());
    using Row = CGridListDlg::Row;
    TakeLayer(dialog.Items[Row::kAltAzGrid], grids.altazLayer);
    TakeLayer(dialog.Items[Row::kRADecGrid], grids.radecLayer);
    TakeLayer(dialog.Items[Row::kEclipticGrid], grids.eclipticLayer);
    TakeLayer(dialog.Items[Row::kGalacticGrid], grids.galacticLayer);
    const CScaleLineLayer& scale = parts.scaleLine;
    // These rows have one level range; the second pair gets the defaults of GridListItem.
    dialog.Items[Row::kScaleBar] = {scale.Visible, scale.LevelLow, scale.LevelHigh};
    const CAltAzGridLayer& altaz = grids.altazLayer;
    dialog.Items[Row::kSolidHorizon] = {altaz.SolidHorizon, altaz.SolidHorizonLevelLow,
                                        altaz.SolidHorizonLevelHigh};
    const CHorizonLayer& horizon = parts.horizonLayer;
    dialog.Items[Row::kHorizonProfile] = {horizon.Visible, horizon.LevelLow, horizon.LevelHigh};
    TakeGrid(dialog.Grids[Row::kAltAzGrid], grids.altaz);
    TakeGrid(dialog.Grids[Row::kRADecGrid], grids.radec);
    TakeGrid(dialog.Grids[Row::kEclipticGrid], grids.ecliptic);
    TakeGrid(dialog.Grids[Row::kGalacticGrid], grids.galactic);
    CHorizonProfile& profile = parts.profile;
    profile.GetAltitudes(dialog.Altitudes);
    dialog.HorizonFile = profile.FileName();
    dialog.HorizonFileRead = profile.FileRead();
    dialog.NightColours = chart.Program().ScreenColourMode() == kColourModeRed;
    if (dialog.exec() != QDialog::Accepted) return;

    PutLayer(dialog.Items[Row::kAltAzGrid], grids.altazLayer);
    PutLayer(dialog.Items[Row::kRADecGrid], grids.radecLayer);
    PutLayer(dialog.Items[Row::kEclipticGrid], grids.eclipticLayer);
    PutLayer(dialog.Items[Row::kGalacticGrid], grids.galacticLayer);
    const GridListItem& bar = dialog.Items[Row::kScaleBar];
    parts.scaleLine.Visible = static_cast<int16_t>(bar.Value ? 1 : 0);
    parts.scaleLine.LevelLow = bar.LevelLow;
    parts.scaleLine.LevelHigh = bar.LevelHigh;
    const GridListItem& solid = dialog.Items[Row::kSolidHorizon];
    grids.altazLayer.SolidHorizon = static_cast<int16_t>(solid.Value ? 1 : 0);
    grids.altazLayer.SolidHorizonLevelLow = solid.LevelLow;
    grids.altazLayer.SolidHorizonLevelHigh = solid.LevelHigh;
    const GridListItem& line = dialog.Items[Row::kHorizonProfile];
    parts.horizonLayer.Visible = static_cast<int16_t>(line.Value ? 1 : 0);
    parts.horizonLayer.LevelLow = line.LevelLow;
    parts.horizonLayer.LevelHigh = line.LevelHigh;
    PutGrid(dialog.Grids[Row::kAltAzGrid], grids.altaz);
    PutGrid(dialog.Grids[Row::kRADecGrid], grids.radec);
    PutGrid(dialog.Grids[Row::kEclipticGrid], grids.ecliptic);
    PutGrid(dialog.Grids[Row::kGalacticGrid], grids.galactic);
    profile.SetAltitudes(dialog.Altitudes);
    profile.SetFileName(dialog.HorizonFile);
    profile.SetFileRead(dialog.HorizonFileRead);

    RecomputeGrids(chart, grids);
    const CMapProjection& p = chart.Projection();
    const bool positionsValid = chart.State().PositionsValid;
    // A length is chosen for a bar that shows, and just while positions are valid, as it depends
    // on the projection's field.
    if (parts.scaleLine.Visible && positionsValid)
        parts.scaleLine.ChooseLength(chart.WindowMetrics(), 2.0 * p.m_Field,
                                     QRect(p.m_Rect.left, p.m_Rect.top, p.m_Rect.Width(), p.m_Rect.Height()),
                                     0);
    // An edited profile is computed even while hidden; an untouched one just when it shows.
    if (dialog.HorizonChanged || parts.horizonLayer.Visible) {
        profile.SetLoaded(true);
        // Done even when positions are not valid; the computation and the copy into the layer are
        // then left out.
        profile.Invalidate();
        if (positionsValid) {
            profile.Compute(chart.Observer(), p);
            parts.horizonLayer.BuildFromProfile(profile, p);
        }
    }
    chart.Redraw();
}

// The handler copies parts and keeps a pointer to the chart, so the chart and the layers that
// parts refers to must live as long as the command. Its int argument is not used.
void RegisterGridListCommand(CChartHost& chart, const GridListParts& parts) {
    CChartHost* host = &chart;
    AddChartCommand(chart, cmd::TGridConfigure, [host, parts](int) { RunGridList(*host, parts); });
}
