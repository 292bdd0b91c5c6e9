/*
 * Builds the page for star magnitudes, drawing style and symbol sizes, together with the small
 * widget that previews a symbol. Show converts stored hundredths of a magnitude and 1/10000 inch
 * radii into what the controls display, and Take converts them back. The two radii have no edit
 * field: while the page is open they live in m_BrightRadius and m_FaintRadius, which the arrows
 * change along with the preview. Take relies on an earlier Show, which gives the arrows their
 * range and the radii their values.
 */
#include "StarPageDisplay.h"

#include "DialogControls.h"
#include "DialogSupport.h"
#include "NightStyle.h"
#include "UpDown.h"
#include "Utility.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double kMagnitudeRange = 99.0;
constexpr int kPreviewSize = 40;  // pixels, square
}  // namespace

// ---- Preview ----

CStarRadiusPreview::CStarRadiusPreview(int id, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("preview%1").arg(id));
    setFixedSize(kPreviewSize, kPreviewSize);
    // Qt does not erase the background of such a widget before painting, so paintEvent has to fill
    // the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStarRadiusPreview::SetRadius(int radius) {
    m_Radius = radius;
    // Only schedules a repaint; paintEvent reads m_Radius when it runs.
    update();
}

void CStarRadiusPreview::paintEvent(QPaintEvent*) {
    // A star as the chart prints it, black on white; in the night scheme as every picture then, red
    // on black.
    const bool night = IsNightPalette(QApplication::palette());
    const QColor ink = night ? QColor(255, 0, 0) : QColor(Qt::black);
    QPainter painter(this);
    painter.fillRect(rect(), night ? QColor(Qt::black) : QColor(Qt::white));
    painter.setPen(ink);
    painter.setBrush(ink);
    const QPoint centre = rect().center();
    // Radius 0 still has to be visible, so it becomes a single pixel, drawn before antialiasing is
    // switched on.
    if (m_Radius <= 0) {
        painter.drawPoint(centre);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // For a 40 pixel box the integer centre is (19, 19). The added half moves the circle to the
    // middle of that pixel, so it grows evenly around the point drawn for radius 0.
    painter.drawEllipse(QPointF(centre) + QPointF(0.5, 0.5), m_Radius, m_Radius);
}

// ---- Page ----

CStarPageDisplay::CStarPageDisplay(QWidget* parent) : QWidget(parent) {
    setObjectName("StarPageDisplay");
    m_MagLimit = MakeEdit(139, this);
    m_MagBright = MakeEdit(140, this);
    auto* magnitudes = new QFormLayout;
    magnitudes->addRow(tr("Faintest star shown (magnitude)"), m_MagLimit);
    magnitudes->addRow(tr("Brightest end of the size scale"), m_MagBright);

    m_Symbols = MakeRadio(750, tr("Draw stars as symbols"), this);
    m_Bitmaps = MakeRadio(751, tr("Draw stars as bitmaps"), this);
    m_BitmapLow = MakeEdit(141, this);
    m_BitmapHigh = MakeEdit(142, this);
    m_BitmapLowSpin = MakeSpin(953, m_BitmapLow, 0, 10, this);
    m_BitmapHighSpin = MakeSpin(954, m_BitmapHigh, 0, 10, this);
    auto* bitmapLevels = new QFormLayout;
    bitmapLevels->addRow(tr("Bitmaps from level"), EditWithSpin(m_BitmapLow, m_BitmapLowSpin, this));
    bitmapLevels->addRow(tr("to level"), EditWithSpin(m_BitmapHigh, m_BitmapHighSpin, this));
    auto* drawBox = new QVBoxLayout;
    drawBox->addWidget(m_Symbols);
    drawBox->addWidget(m_Bitmaps);
    drawBox->addLayout(bitmapLevels);
    auto* drawing = new QGroupBox(tr("Drawing"), this);
    drawing->setLayout(drawBox);

    m_BrightPreview = new CStarRadiusPreview(144, this);
    m_FaintPreview = new CStarRadiusPreview(145, this);
    // These arrows have no edit field to work on, so the handlers below carry each position to the
    // member and its preview. The range stays 0 to 0 until Show knows the largest radius.
    m_BrightSpin = MakeSpin(383, nullptr, 0, 0, this);
    m_FaintSpin = MakeSpin(384, nullptr, 0, 0, this);
    connect(m_BrightSpin, &CUpDown::positionChanged, this, [this](int position) {
        m_BrightRadius = position;
        m_BrightPreview->SetRadius(position);
    });
    connect(m_FaintSpin, &CUpDown::positionChanged, this, [this](int position) {
        m_FaintRadius = position;
        m_FaintPreview->SetRadius(position);
    });
    auto* sizes = new QGridLayout;
    sizes->addWidget(new QLabel(tr("Brightest"), this), 0, 0);
    sizes->addWidget(m_BrightPreview, 1, 0);
    sizes->addWidget(m_BrightSpin, 1, 1);
    sizes->addWidget(new QLabel(tr("Faintest"), this), 0, 2);
    sizes->addWidget(m_FaintPreview, 1, 2);
    sizes->addWidget(m_FaintSpin, 1, 3);
    auto* sizeBox = new QGroupBox(tr("Symbol sizes"), this);
    sizeBox->setLayout(sizes);

    m_Visible = MakeCheck(482, tr("Show stars on the chart"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(magnitudes);
    layout->addWidget(drawing);
    layout->addWidget(sizeBox);
    layout->addWidget(m_Visible);
    layout->addStretch();
}

int CStarPageDisplay::Dpi() const {
    // Take divides by this value, so a screen that reports nothing usable counts as 96 and the
    // result is never zero.
    return logicalDpiY() > 0 ? logicalDpiY() : 96;
}

void CStarPageDisplay::Show(const StarSettings& s) {
    ShowDouble(m_MagLimit, s.MagLimit / 100.0);
    ShowDouble(m_MagBright, s.StarMagBright / 100.0);
    // The radios exclude each other as children of one group box, and Qt does not let the checked
    // one be unchecked directly. The call that passes true does the switching.
    m_Symbols->setChecked(s.ShowBitmaps == 0);
    m_Bitmaps->setChecked(s.ShowBitmaps != 0);
    ShowInt(m_BitmapLow, m_BitmapLowSpin, s.LevelBitmapLow + 1);
    ShowInt(m_BitmapHigh, m_BitmapHighSpin, s.LevelBitmapHigh + 1);
    // Radii in pixels of this screen, at most half the preview's height.
    const int dpi = Dpi();
    const int largest = m_BrightPreview->height() / 2;
    // Rounds to the nearest pixel and then limits the result. At 96 dpi a stored 208 gives 1.9968,
    // plus 0.5 and cut to 2; a stored 5000 gives 48 and is limited to 20, half of the 40 pixel
    // box.
    auto pixels = [dpi, largest](int16_t radius) {
        return std::clamp(static_cast<int>(dpi * radius / 10000.0 + 0.5), 0, largest);
    };
    m_BrightRadius = pixels(s.StarRadBright);
    m_FaintRadius = pixels(s.StarRadFaint);
    // The range has to come before the position, as the constructor left it at 0 to 0. Members and
    // previews are set directly too, so they do not depend on the arrows signalling a change.
    m_BrightSpin->SetRange(0, largest);
    m_FaintSpin->SetRange(0, largest);
    m_BrightSpin->SetPosition(m_BrightRadius);
    m_FaintSpin->SetPosition(m_FaintRadius);
    m_BrightPreview->SetRadius(m_BrightRadius);
    m_FaintPreview->SetRadius(m_FaintRadius);
    m_Visible->setChecked(s.Visible != 0);
    m_MagLimit->setFocus();
    m_MagLimit->selectAll();
}

bool CStarPageDisplay::Take(StarSettings& s) {
    double limit = 0, bright = 0;
    int low = 0, high = 0;
    // All four fields that can be refused are read before the first write to s.
    if (!TakeDouble(m_MagLimit, -kMagnitudeRange, kMagnitudeRange, limit)) return false;
    if (!TakeDouble(m_MagBright, -kMagnitudeRange, kMagnitudeRange, bright)) return false;
    if (!ReadIntegerField(m_BitmapLow, 0, 10, low)) return false;
    if (!ReadIntegerField(m_BitmapHigh, 0, 10, high)) return false;
    // Hundredths are rounded because a product can fall just short: 0.29 * 100.0 is slightly under
    // 29, and a plain cast would store 28. The limit of 99 gives 9900, which fits 16 bits.
    s.MagLimit = static_cast<int16_t>(NearestInt(limit * 100.0));
    s.StarMagBright = static_cast<int16_t>(NearestInt(bright * 100.0));
    s.ShowBitmaps = m_Bitmaps->isChecked() ? 1 : 0;
    s.LevelBitmapLow = static_cast<int16_t>(low - 1);
    s.LevelBitmapHigh = static_cast<int16_t>(high - 1);
    const int dpi = Dpi();
    // Integer division drops less than one unit, too little to change the pixel shown next time: 2
    // pixels at 96 dpi are stored as 20000 / 96 = 208, which Show turns back into 2.
    s.StarRadBright = static_cast<int16_t>(m_BrightRadius * 10000 / dpi);
    s.StarRadFaint = static_cast<int16_t>(m_FaintRadius * 10000 / dpi);
    s.Visible = m_Visible->isChecked() ? 1 : 0;
    return true;
}
