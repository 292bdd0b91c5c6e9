#include "DayNightChartDlg.h"

#include "ColourTables.h"
#include "InfoStrings.h"
#include "PageFiles.h"
#include "StringTable.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum { kChartArea = 431 };

// The chart's own face, the map information's (string 1057).
QFont ChartFont(int points, int dpiY) {
    std::string face = LoadResString(1057);
    if (face.empty()) face = "DejaVu Sans";
    QFont font(QString::fromStdString(face));
    font.setPixelSize(std::max(1, points * dpiY / 72));
    return font;
}

class CChartArea : public QWidget {
public:
    CChartArea(const DayNightChartData& data, QWidget* parent) : QWidget(parent), m_Data(data) {
        setObjectName(QStringLiteral("static%1").arg(kChartArea));
        setMinimumSize(480, 200);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintDayNightChart(painter, rect(), logicalDpiX(), logicalDpiY(), m_Data,
                           palette().color(QPalette::Window), PageColourMode());
    }

private:
    const DayNightChartData& m_Data;
};

}  // namespace

QColor DayNightBandColour(int band, int colourMode) {
    // (grey levels, and in red mode the red levels, from daylight to darkness)
    static constexpr int kGreys[] = {255, 192, 128, 64, 0};
    static constexpr int kReds[] = {64, 44, 28, 14, 0};
    const int level = std::clamp(band, 0, 4);
    if (colourMode == kColourModeRed) return QColor(kReds[level], 0, 0);
    return QColor(kGreys[level], kGreys[level], kGreys[level]);
}

void PaintDayNightChart(QPainter& painter, const QRect& area, int X, int Y, const DayNightChartData& data,
                        const QColor& background, int colourMode) {
    const bool red = colourMode == kColourModeRed;
    const QColor ink = red ? QColor(255, 0, 0) : QColor(Qt::black);
    painter.save();
    painter.translate(area.topLeft());
    const int W = area.width(), H = area.height();
    painter.fillRect(QRect(0, 0, W, H), red ? QColor(Qt::black) : background);

    // The frame from (X/15, Y/2) to (W - X/15 + 1, H - Y/3), its right and bottom edges outside.
    const int left = X / 15, top = Y / 2, right = W - X / 15 + 1, bottom = H - Y / 3;
    const auto hourX = [&](double t) { return left + static_cast<int>((right - left) * t / 24.0); };

    // The bands inside the frame, without an outline.
    for (const DayNightInterval& band : WalkDayNightBands(data)) {
        const int x1 = hourX(band.from), x2 = hourX(band.to) + 1;
        painter.fillRect(QRect(QPoint(x1, top + 1), QPoint(x2 - 1, bottom - 1)),
                         DayNightBandColour(band.band, colourMode));
    }
    painter.setPen(QPen(ink, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));

    // The hour scale.
    const int tick = Y / 20;
    const QFont small = ChartFont(6, Y);
    painter.setFont(small);
    const QFontMetrics smallMetrics(small);
    for (int t = 0; t <= 24; ++t) {
        const int x = hourX(t);
        painter.drawLine(x, bottom, x, bottom + tick);
        const QString label = QString::number(t);
        const int w = smallMetrics.horizontalAdvance(label);
        painter.drawText(QRect(x - w / 2 - 1, bottom + tick * 5 / 4, w + 2, smallMetrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }

    // The legend.
    const QFont large = ChartFont(8, Y);
    painter.setFont(large);
    const QFontMetrics largeMetrics(large);
    struct Entry {
        int band, id, x, y;
    };
    const int row1 = Y / 10, row2 = Y / 10 + Y / 5;
    const Entry entries[] = {
        {kBandDarkness, IDS_DAYNIGHT_DARKNESS, X / 10, row1},
        {kBandAstronomical, IDS_DAYNIGHT_ASTRONOMICAL, W / 3, row1},
        {kBandNautical, IDS_DAYNIGHT_NAUTICAL, 2 * W / 3, row1},
        {kBandCivil, IDS_DAYNIGHT_CIVIL, X / 10, row2},
        {kBandDaylight, IDS_DAYNIGHT_DAYLIGHT, W / 3, row2},
    };
    const QSize swatch(X / 10 + 1, Y / 10 + 1);
    for (const Entry& e : entries) {
        painter.setBrush(DayNightBandColour(e.band, colourMode));
        painter.drawRect(QRect(QPoint(e.x, e.y), swatch - QSize(1, 1)));
        painter.drawText(QPoint(e.x + X / 8, e.y + (swatch.height() + largeMetrics.ascent()) / 2 - 1),
                         QString::fromStdString(LoadResString(e.id)));
    }
    painter.restore();
}

CDayNightChartDlg::CDayNightChartDlg(const DayNightChartData& data, QWidget* parent)
    : QDialog(parent), m_Data(data) {
    RegisterInfoStrings();
    setObjectName(QStringLiteral("DayNightChartDlg"));
    QString caption = QString::fromStdString(LoadResString(IDS_DAYNIGHT_CAPTION));
    caption.replace(QStringLiteral("%1"), QString::fromStdString(data.dateText));
    setWindowTitle(caption);
    m_Area = new CChartArea(m_Data, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("button1"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Area, 1);
    layout->addWidget(buttons);
    resize(640, 300);
}

void InstallDayNightChartWindow() {
    CSolarSystem::SetDayNightChartHandler([](const DayNightChartData& data) {
        CDayNightChartDlg dialog(data, QApplication::activeWindow());
        dialog.exec();
    });
}
