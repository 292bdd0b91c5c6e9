#include "NightStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsEffect>
#include <QGraphicsView>
#include <QIconEngine>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QStyleOption>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace {

bool NightNow() {
    return IsNightPalette(QGuiApplication::palette());
}

// The red of greyed text, which a greyed picture's brightest part takes; 0 for a picture drawn
// enabled.
int GreyedRed() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText).red();
}

// Whether a picture is drawn for the night already: no pixel that shows has green or blue.
bool RedAlone(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0 && (qGreen(line[x]) > 0 || qBlue(line[x]) > 0)) return false;
    }
    return true;
}

// A picture as the night style draws it, in shades of red (NightShaded), its brightest part as
// bright as the text beside it: full red drawn enabled, the red of greyed text (`greyedRed`)
// greyed, and the rest in proportion. Shaded by its brightness alone, a picture whose brightest
// part is a mid grey (the style's own OK and Cancel pictures) would read at 2.4:1 on a button
// enabled and less greyed, fainter than greyed text; and a greyed picture shaded by the share
// greyed text has of full red would leave one whose brightest part is less than white fainter
// still (a print preview's greyed page arrows at 2.2:1). A picture drawn for the night (red alone)
// keeps its reds, greyed no brighter than greyed text: their brightness is the program's choice.
QImage StyleShaded(const QImage& image, int greyedRed) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const bool forTheNight = RedAlone(source);
    QImage shaded = NightShaded(source);
    // (each pixel as bright as it shows on black, its cover counted)
    int brightest = 0;
    for (int y = 0; y < shaded.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shaded.constScanLine(y));
        for (int x = 0; x < shaded.width(); ++x)
            brightest = std::max(brightest, qRed(line[x]) * qAlpha(line[x]) / 255);
    }
    const int wanted = greyedRed > 0 ? greyedRed : 255;
    if (brightest == 0 || brightest == wanted || (forTheNight && (greyedRed == 0 || brightest < wanted)))
        return shaded;
    const double strength = static_cast<double>(wanted) / brightest;
    for (int y = 0; y < shaded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shaded.scanLine(y));
        for (int x = 0; x < shaded.width(); ++x) {
            const int red = static_cast<int>(std::lround(qRed(line[x]) * strength));
            line[x] = qRgba(std::min(red, 255), 0, 0, qAlpha(line[x]));
        }
    }
    return shaded;
}

// Kept in the pixmap cache by the picture's key (which changes with its pixels) and the red of
// greyed text (`greyedRed`, 0 for a picture drawn enabled): every paint of a button, a menu item
// or a tool button shades its icon again otherwise.
QPixmap ShadedPixmap(const QPixmap& pixmap, int greyedRed = 0) {
    if (pixmap.isNull()) return pixmap;
    const QString key = QStringLiteral("corvex-night-%1-%2").arg(pixmap.cacheKey()).arg(greyedRed);
    QPixmap shaded;
    if (QPixmapCache::find(key, &shaded)) return shaded;
    shaded = QPixmap::fromImage(StyleShaded(pixmap.toImage(), greyedRed));
    shaded.setDevicePixelRatio(pixmap.devicePixelRatio());
    QPixmapCache::insert(key, shaded);
    return shaded;
}

// A picture is taken for an icon drawn dark for a light face when at least one pixel in this many
// is clear (icons stand on nothing; photographs and charts fill their frame) and its visible
// pixels are on average darker than this share of white.
constexpr int kClearShareOfIcons = 5;
constexpr double kDarkPicture = 0.3;

// A pixel's brightness (ITU-R BT.601 weights), 0-255.
int Brightness(QRgb p) {
    return static_cast<int>(std::lround(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)));
}

// Each pixel of `image` (premultiplied) that is not red takes its brightest part in red; red ones
// and black ones stay. The wrapped style draws some lines and faces in colours of its own, made
// for a light palette: white or black a little see-through (grey on the night's black), and a
// pink it derives from the red highlight for the edge of a highlighted menu item, of a field
// with the keyboard and of the default button. The greys become as dim a red, the pink the red of
// the highlight it came from; a text cursor, drawn as the inverse of the field's dark red (a cyan
// bar), becomes a bright red one.
void TurnToReds(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qGreen(p) == 0 && qBlue(p) == 0) continue;
            // (premultiplied: no part exceeds the alpha it came with)
            line[x] = qRgba(std::max({qRed(p), qGreen(p), qBlue(p)}), 0, 0, qAlpha(p));
        }
    }
}

// Whether the wrapped style's drawing is being turned to reds already (its parts call the
// style again, which then draws straight into the layer being made).
int g_LayerDepth = 0;

// A few pixels around an element's rectangle that styles draw into (focus frames, shadows).
constexpr int kLayerMargin = 4;
// Elements larger than this many pixels (frames of lists, text boxes, tab pages and windows) are
// turned to reds along their edges only, where their lines lie, a band this wide; their inside
// is drawn as it is, in the palette's colours. A layer of a whole window's size for each of them
// would make every repaint slow.
constexpr int kWholeLayerPixels = 40000;
constexpr int kEdgeBand = 8;

// `font` as a painter on `widget` completes it, with every attribute then given as the font's own.
// A painter on a widget completes what a font leaves open from the widget's font; the painter of a
// layer (an image) would complete it from the program's default font instead, and so draw the
// texts of menu items, list rows and tool buttons, whose options carry fonts that leave much open,
// in another face, size or smoothing than the widget shows.
QFont CompletedFont(const QFont& font, const QWidget* widget, const QPainter* painter) {
    QFont f = font.resolve(widget ? widget->font() : painter->font());
    if (f.families().isEmpty())
        f.setFamily(f.family());
    else
        f.setFamilies(f.families());
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF());
    else
        f.setPixelSize(f.pixelSize());
    f.setWeight(f.weight());
    f.setStyle(f.style());
    f.setUnderline(f.underline());
    f.setOverline(f.overline());
    f.setStrikeOut(f.strikeOut());
    f.setFixedPitch(f.fixedPitch());
    f.setKerning(f.kerning());
    f.setStyleHint(f.styleHint(), f.styleStrategy());
    f.setStretch(f.stretch());
    f.setLetterSpacing(f.letterSpacingType(), f.letterSpacing());
    f.setWordSpacing(f.wordSpacing());
    f.setCapitalization(f.capitalization());
    f.setHintingPreference(f.hintingPreference());
    return f;
}

// `draw` drawn into a layer covering `area` of the painter (logical coordinates; what it draws
// elsewhere is dropped), premultiplied, as it is; null when no layer could be made.
template <typename Draw>
QImage LayerOf(const QPainter* painter, const QRect& area, const QWidget* widget, Draw& draw) {
    const QPaintDevice* device = painter->device();
    const qreal ratio = device->devicePixelRatioF();
    QImage layer((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return layer;
    layer.setDevicePixelRatio(ratio);
    // Fonts given in points come out at the size they have on the painter's device.
    layer.setDotsPerMeterX(static_cast<int>(std::lround(device->logicalDpiX() / 0.0254)));
    layer.setDotsPerMeterY(static_cast<int>(std::lround(device->logicalDpiY() / 0.0254)));
    layer.fill(Qt::transparent);
    QPainter inner(&layer);
    inner.setRenderHints(painter->renderHints());
    inner.setFont(CompletedFont(painter->font(), widget, painter));
    inner.setPen(painter->pen());
    inner.setBrush(painter->brush());
    inner.setBackground(painter->background());
    inner.setBackgroundMode(painter->backgroundMode());
    inner.setLayoutDirection(painter->layoutDirection());
    inner.translate(-area.topLeft());
    inner.setBrushOrigin(painter->brushOrigin());
    ++g_LayerDepth;
    draw(&inner);
    --g_LayerDepth;
    // The drawing is finished before the image leaves: a copy made while a painter is still
    // active on it would miss what the painter holds back.
    inner.end();
    return layer;
}

// `area` as far as the painter's clipping lets anything of it show.
QRect ShownPart(const QPainter* painter, const QRect& area) {
    return painter->hasClipping() ? area & painter->clipBoundingRect().toAlignedRect() : area;
}

// Draws `draw` into a layer covering `area` of the painter (logical coordinates; what it draws
// elsewhere is dropped), turns the layer to reds and lays it onto the painter.
template <typename Draw>
void DrawLayer(QPainter* painter, QRect area, const QWidget* widget, Draw& draw) {
    area = ShownPart(painter, area);
    if (area.isEmpty()) return;  // (nothing of it would show)
    QImage layer = LayerOf(painter, area, widget, draw);
    if (layer.isNull()) {
        draw(painter);
        return;
    }
    TurnToReds(layer);
    painter->drawImage(area.topLeft(), layer);
}

// Whether what is drawn with the painter can be drawn into layers first: a raster painter that
// at most moves what it draws and lays it over what is there (not a printer, a recorded picture,
// or a painter that scales or turns).
bool TakesLayers(const QPainter* painter) {
    return painter && painter->isActive() && painter->paintEngine() &&
           painter->paintEngine()->type() == QPaintEngine::Raster && painter->device() &&
           painter->worldTransform().type() <= QTransform::TxTranslate &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Runs `draw` (the wrapped style drawing an element within `rect`, in the painter's logical
// coordinates) with what it draws turned to reds: drawn into a layer of its own, turned, and
// laid onto the painter (for a large element, its edges so; kWholeLayerPixels; unless `whole`: a
// face the wrapped style shades in colours of its own, as it does the default button's, is turned
// whole at any size). A painter that is not a raster one (a printer, a recorded picture), or one
// that scales or turns, gets the drawing as it is.
template <typename Draw>
void DrawInReds(QPainter* painter, const QRect& rect, const QWidget* widget, Draw&& draw,
                bool whole = false) {
    if (g_LayerDepth > 0 || !TakesLayers(painter)) {
        draw(painter);
        return;
    }
    const QRect around = rect.adjusted(-kLayerMargin, -kLayerMargin, kLayerMargin, kLayerMargin);
    const QRect inside = rect.adjusted(kEdgeBand, kEdgeBand, -kEdgeBand, -kEdgeBand);
    if (whole || static_cast<qint64>(rect.width()) * rect.height() <= kWholeLayerPixels || inside.isEmpty()) {
        DrawLayer(painter, around, widget, draw);
        return;
    }
    painter->save();
    painter->setClipRect(inside, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    draw(painter);
    painter->restore();
    const QRect bands[] = {
        QRect(around.left(), around.top(), around.width(), inside.top() - around.top()),
        QRect(around.left(), inside.bottom() + 1, around.width(), around.bottom() - inside.bottom()),
        QRect(around.left(), inside.top(), inside.left() - around.left(), inside.height()),
        QRect(inside.right() + 1, inside.top(), around.right() - inside.right(), inside.height()),
    };
    for (const QRect& band : bands)
        DrawLayer(painter, band, widget, draw);
}

// The marks that say a control's state (the dot of a chosen radio button, the tick of a check box)
// and the arrows (of spin boxes, drop-down lists, scroll bars, menus, trees, tool buttons and
// sorted columns) are drawn by the wrapped style fainter than the text beside them: in a darker
// shade of the text colour, a little see-through over the field or face they stand on. At night
// that leaves a dot at 1.8:1 against the dark red of its disc, an arrow just under 2.5:1 against
// black and a greyed arrow at 1.7:1. They are drawn here in the text colour itself, full red, or for a greyed
// control the dim red of greyed text, as the text is. To find them the element is drawn a second time with
// the palette's ink for them next to no red: what differs is the marks, each pixel by its share of them.
// Their solid part then takes the text colour, and their smoothed edges their share of it.
constexpr int kFaintInk = 1;

// Raises the marks of `shown` (a layer, premultiplied, its reds as drawn with the palette's `ink`)
// found against `faint` (the same drawing with the ink kFaintInk) to the full `ink`.
void RaiseMarks(QImage& shown, const QImage& faint, int ink) {
    if (shown.size() != faint.size() || ink <= kFaintInk) return;
    const int width = shown.width(), height = shown.height();
    // The red the marks give each pixel (their colour times their cover, the cover being what
    // their two inks change), from a style that draws them in a shade of the ink it is given.
    const double perDifference = static_cast<double>(ink) / (ink - kFaintInk);
    std::vector<double> share(static_cast<size_t>(width) * height, 0.0);
    bool any = false;
    for (int y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* f = reinterpret_cast<const QRgb*>(faint.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (const int d = qRed(s[x]) - qRed(f[x]); d > 0) {
                share[static_cast<size_t>(y) * width + x] = d * perDifference;
                any = true;
            }
    }
    if (!any) return;
    // Each mark on its own (the pixels that touch): an element draws several in the ink, in
    // shades of their own, and a line drawn in the ink in full (the edge of a drop-down list's
    // face, this style's own) would otherwise set the solid part of a fainter arrow beside it,
    // which then kept its faintness (2.49:1 on black).
    std::vector<bool> taken(share.size(), false);
    std::vector<size_t> mark, pending;
    for (size_t first = 0; first < share.size(); ++first) {
        if (share[first] <= 0 || taken[first]) continue;
        mark.clear();
        pending.assign(1, first);
        taken[first] = true;
        double most = 0;
        while (!pending.empty()) {
            const size_t at = pending.back();
            pending.pop_back();
            mark.push_back(at);
            most = std::max(most, share[at]);
            const int x = static_cast<int>(at % width), y = static_cast<int>(at / width);
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                    const size_t next = static_cast<size_t>(ny) * width + nx;
                    if (share[next] > 0 && !taken[next]) {
                        taken[next] = true;
                        pending.push_back(next);
                    }
                }
        }
        // Its solid part: the share most of its strong pixels have (a dot's fill, not the ring
        // the style draws round it a little stronger), less the step of one level of red the
        // drawing rounds to; the pixels with less are its smoothed edges.
        std::array<int, 257> strong{};
        for (size_t at : mark)
            if (share[at] >= most / 2)
                ++strong[static_cast<size_t>(std::clamp<long>(std::lround(share[at]), 0, 256))];
        const double solid =
            static_cast<double>(std::max_element(strong.begin(), strong.end()) - strong.begin()) - 1;
        if (solid <= 0) continue;
        for (size_t at : mark) {
            QRgb& p = reinterpret_cast<QRgb*>(shown.scanLine(static_cast<int>(at / width)))[at % width];
            const double d = share[at];
            const double cover = std::min(1.0, d / solid);
            // What lies under the mark, as much of it as the mark now leaves, and the mark over it.
            const int alpha = static_cast<int>(std::lround(qAlpha(p) * (1 - cover) + 255 * cover));
            const double under = std::max(0.0, qRed(p) - d);
            const int red = static_cast<int>(std::lround(under * (1 - cover) + ink * cover));
            p = qRgba(std::clamp(red, 0, alpha), 0, 0, alpha);
        }
    }
}

// Draws `draw(painter, option)` (the wrapped style drawing an element from `option`, a copy of
// its own class) with the marks it draws in the palette's `inks` in full: the first of them, in the
// option's colour group, is the colour they take. Turned to reds as DrawInReds turns them, here
// also inside another element's layer (a menu's arrow, a list's tick). A painter that takes no
// layers gets the drawing as it is.
template <typename Option, typename Draw>
void DrawMarksInFull(QPainter* painter, const Option& option, const QWidget* widget,
                     std::span<const QPalette::ColorRole> inks, Draw&& draw) {
    const int ink = option.palette.color(inks.front()).red();
    auto asGiven = [&](QPainter* p) { draw(p, option); };
    const QRect area =
        ShownPart(painter, option.rect.adjusted(-kLayerMargin, -kLayerMargin, kLayerMargin, kLayerMargin));
    if (!TakesLayers(painter) || ink <= kFaintInk || area.isEmpty()) {
        DrawInReds(painter, option.rect, widget, asGiven);
        return;
    }
    Option faint = option;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : inks)
            faint.palette.setColor(group, role, QColor(kFaintInk, 0, 0));
    auto faintly = [&](QPainter* p) { draw(p, faint); };
    QImage shown = LayerOf(painter, area, widget, asGiven);
    QImage without = LayerOf(painter, area, widget, faintly);
    if (shown.isNull() || without.isNull()) {
        DrawInReds(painter, option.rect, widget, asGiven);
        return;
    }
    TurnToReds(shown);
    TurnToReds(without);
    RaiseMarks(shown, without, ink);
    painter->drawImage(area.topLeft(), shown);
}

// Runs `use` with a copy of `option` as the class it is (the classes marks are drawn from: a
// plain option for arrows, those of buttons, menu items, column titles, tool buttons, spin boxes,
// drop-down lists, scroll bars and list rows); false for any other.
template <typename Use>
bool WithCopyOf(const QStyleOption* option, Use&& use) {
    auto as = [&]<typename Option>(Option*) {
        const auto* o = qstyleoption_cast<const Option*>(option);
        if (!o || o->type != Option::Type) return false;
        Option copy = *o;
        use(copy);
        return true;
    };
    switch (option->type) {
        case QStyleOption::SO_Default:
            return as(static_cast<QStyleOption*>(nullptr));
        case QStyleOption::SO_Button:
            return as(static_cast<QStyleOptionButton*>(nullptr));
        case QStyleOption::SO_MenuItem:
            return as(static_cast<QStyleOptionMenuItem*>(nullptr));
        case QStyleOption::SO_Header:
            return as(static_cast<QStyleOptionHeaderV2*>(nullptr)) ||
                   as(static_cast<QStyleOptionHeader*>(nullptr));
        case QStyleOption::SO_ToolButton:
            return as(static_cast<QStyleOptionToolButton*>(nullptr));
        case QStyleOption::SO_SpinBox:
            return as(static_cast<QStyleOptionSpinBox*>(nullptr));
        case QStyleOption::SO_ComboBox:
            return as(static_cast<QStyleOptionComboBox*>(nullptr));
        case QStyleOption::SO_Slider:
            return as(static_cast<QStyleOptionSlider*>(nullptr));
        case QStyleOption::SO_ViewItem:
            return as(static_cast<QStyleOptionViewItem*>(nullptr));
        default:
            return false;
    }
}

// The palette's colours the wrapped style draws an element's marks in, the first the one they
// take in full: the text colour for a state's mark, the window's text colour for an arrow (the
// button text's too, which drop-down lists use). None for any other element.
constexpr QPalette::ColorRole kStateInks[] = {QPalette::Text};
constexpr QPalette::ColorRole kArrowInks[] = {QPalette::WindowText, QPalette::ButtonText};

std::span<const QPalette::ColorRole> MarkInks(QStyle::PrimitiveElement element) {
    switch (element) {
        case QStyle::PE_IndicatorRadioButton:
        case QStyle::PE_IndicatorCheckBox:
            return kStateInks;
        case QStyle::PE_IndicatorArrowUp:
        case QStyle::PE_IndicatorArrowDown:
        case QStyle::PE_IndicatorArrowLeft:
        case QStyle::PE_IndicatorArrowRight:
        case QStyle::PE_IndicatorHeaderArrow:
        case QStyle::PE_IndicatorBranch:
        case QStyle::PE_IndicatorSpinUp:
        case QStyle::PE_IndicatorSpinDown:
        case QStyle::PE_IndicatorSpinPlus:
        case QStyle::PE_IndicatorSpinMinus:
            return kArrowInks;
        default:
            return {};
    }
}

// What shows where a control is and what it holds, which the wrapped style draws in shades of
// the face colour (a box or ring that is not ticked, the frame of a field, the handle and the
// groove of a scroll bar, the frame of a tab page, the face of a push button that is not the
// default and of a drop-down list one cannot type in): on the night's black faces they are not
// there at all, or fainter than greyed text (the inside of a box, the dark red of the fields, at
// 1.9:1; a greyed box not at all; a scroll bar's handle, a tab page's frame and a button's edge
// lines at 1.06:1). Their edge is drawn over them in the colour of the text they hold or stand
// beside, full red, or the dim red of greyed text for a greyed control, as that text is.
enum class Edge { None, Box, Ring, Frame };

struct EdgeAndInk {
    Edge edge = Edge::None;
    QPalette::ColorRole ink = QPalette::Text;
};

EdgeAndInk EdgeOf(QStyle::PrimitiveElement element) {
    switch (element) {
        case QStyle::PE_IndicatorCheckBox:
            return {Edge::Box, QPalette::Text};
        case QStyle::PE_IndicatorRadioButton:
            return {Edge::Ring, QPalette::Text};
        case QStyle::PE_FrameLineEdit:
        case QStyle::PE_Frame:
            return {Edge::Frame, QPalette::Text};
        // (the face of a push button, of a drop-down list one cannot type in, and of a tool
        // button that is raised, pressed or ticked)
        case QStyle::PE_PanelButtonCommand:
            return {Edge::Frame, QPalette::ButtonText};
        case QStyle::PE_FrameTabWidget:
            return {Edge::Frame, QPalette::WindowText};
        default:
            return {};
    }
}

// The sides of a rectangle, for edges drawn along some of them.
enum Side { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kAllSides = 15 };

// Lines one pixel wide along the inside of `rect` in `ink`, on the `sides` given. (Filled, not
// stroked: a stroked rectangle that reaches far beyond a layer, as a group's frame does beyond
// the layer of its edge band, loses its corner pixel where the stroke is cut to the layer.)
void DrawSides(QPainter* painter, const QRect& rect, const QColor& ink, int sides) {
    if (!rect.isValid()) return;
    if (sides & kTop) painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), ink);
    if (sides & kBottom) painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), ink);
    if (sides & kLeft) painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), ink);
    if (sides & kRight) painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), ink);
}

// A line along the inside of `rect` in `ink`: a rectangle one pixel wide, or the circle the
// rectangle holds, a little wider, so that its smoothed pixels still reach the ink.
void DrawEdge(QPainter* painter, const QRect& rect, const QColor& ink, bool round) {
    if (!rect.isValid()) return;
    if (!round) {
        DrawSides(painter, rect, ink, kAllSides);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    constexpr qreal kWidth = 1.5;
    painter->setPen(QPen(ink, kWidth));
    painter->setBrush(Qt::NoBrush);
    const QRectF inside = QRectF(rect).adjusted(kWidth / 2, kWidth / 2, -kWidth / 2, -kWidth / 2);
    const qreal side = std::min(inside.width(), inside.height());
    painter->drawEllipse(QRectF(inside.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
    painter->restore();
}

// The bounds of what `draw` draws within `area` of the painter (logical coordinates), as far as
// anything of it covers a pixel; empty when it draws nothing there or no layer could be made.
template <typename Draw>
QRect DrawnBounds(const QPainter* painter, const QRect& area, const QWidget* widget, Draw&& draw) {
    if (area.isEmpty() || !TakesLayers(painter)) return {};
    const QImage layer = LayerOf(painter, area, widget, draw);
    if (layer.isNull()) return {};
    int left = layer.width(), top = layer.height(), right = -1, bottom = -1;
    for (int y = 0; y < layer.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    // (from the layer's device pixels to the logical pixels they lie in)
    const qreal ratio = layer.devicePixelRatio();
    const auto logical = [ratio](int pixel) { return static_cast<int>(std::floor(pixel / ratio)); };
    return QRect(QPoint(logical(left), logical(top)), QPoint(logical(right), logical(bottom)))
        .translated(area.topLeft());
}

// Which of what the wrapped style draws takes the ink (DrawInInk): everything it draws (lines in
// a shade of the black face, which would not show at all), or what it draws lighter than the face
// (white a little see-through, which would show as a dim red), the rest staying as it is.
enum class Inked { Drawn, Lit };

// Draws `draw` (the wrapped style drawing an element within `rect`) into a layer, with its
// pixels that `which` names in `ink`, solid: the grips of toolbars and windows and the edge line
// of a toolbar, which the wrapped style draws in the light shade it lays over any face (a red of
// 90 at night, 1.43:1), and the tick marks of a slider, which it draws in a shade of the face
// (black at night). A painter that takes no layers gets the drawing as it is.
template <typename Draw>
void DrawInInk(QPainter* painter, const QRect& rect, const QWidget* widget, Draw&& draw, const QColor& ink,
               Inked which) {
    const QRect area =
        ShownPart(painter, rect.adjusted(-kLayerMargin, -kLayerMargin, kLayerMargin, kLayerMargin));
    if (area.isEmpty()) return;  // (nothing of it would show)
    QImage layer = TakesLayers(painter) ? LayerOf(painter, area, widget, draw) : QImage();
    if (layer.isNull()) {
        draw(painter);
        return;
    }
    TurnToReds(layer);
    const QRgb inked = qRgb(ink.red(), 0, 0);
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (which == Inked::Drawn ? qAlpha(line[x]) > 0 : qRed(line[x]) > 0) line[x] = inked;
    }
    painter->drawImage(area.topLeft(), layer);
}

// The edges of a page's tab, along the inside of `rect`, in `ink`: every side but the one that
// faces the page, where the current tab is open to its page and the others stand on the page's
// frame.
void DrawTabEdge(QPainter* painter, const QRect& rect, QTabBar::Shape shape, const QColor& ink) {
    switch (shape) {
        case QTabBar::RoundedSouth:
        case QTabBar::TriangularSouth:
            DrawSides(painter, rect, ink, kLeft | kBottom | kRight);
            break;
        case QTabBar::RoundedWest:
        case QTabBar::TriangularWest:
            DrawSides(painter, rect, ink, kTop | kLeft | kBottom);
            break;
        case QTabBar::RoundedEast:
        case QTabBar::TriangularEast:
            DrawSides(painter, rect, ink, kTop | kRight | kBottom);
            break;
        default:  // (the tabs above their pages)
            DrawSides(painter, rect, ink, kLeft | kTop | kRight);
            break;
    }
}

// An icon whose pictures are shaded red while the night palette is on. The palette is read each
// time a picture is asked for, so the icon follows a change of scheme.
class CNightIconEngine : public QIconEngine {
public:
    explicit CNightIconEngine(const QIcon& icon) : m_Icon(icon) {}

    QIconEngine* clone() const override { return new CNightIconEngine(m_Icon); }
    QString key() const override { return QStringLiteral("CorvexNightIcon"); }
    bool isNull() override { return m_Icon.isNull(); }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_Icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return m_Icon.availableSizes(mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (!NightNow()) return m_Icon.pixmap(size, scale, mode, state);
        // The picture as it is, shaded here: the wrapped icon's own greying would make it grey.
        const QIcon::Mode drawn = mode == QIcon::Disabled ? QIcon::Normal : mode;
        return ShadedPixmap(m_Icon.pixmap(size, scale, drawn, state),
                            mode == QIcon::Disabled ? GreyedRed() : 0);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap picture = scaledPixmap(rect.size(), mode, state, scale);
        if (picture.isNull()) return;
        // Centred in the rectangle at its own size, as icons are drawn.
        QSize shown = picture.size() / picture.devicePixelRatio();
        if (shown.width() > rect.width() || shown.height() > rect.height())
            shown.scale(rect.size(), Qt::KeepAspectRatio);
        const QRect target(rect.x() + (rect.width() - shown.width()) / 2,
                           rect.y() + (rect.height() - shown.height()) / 2, shown.width(), shown.height());
        painter->drawPixmap(target, picture);
    }

private:
    QIcon m_Icon;
};

}  // namespace

bool IsNightPalette(const QPalette& palette) {
    const QColor face = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
    return face == QColor(Qt::black) && text.red() > 0 && text.green() == 0 && text.blue() == 0;
}

QImage NightShaded(const QImage& image, double strength) {
    QImage shaded = image.convertToFormat(QImage::Format_ARGB32);
    // A picture drawn for the night (red alone) keeps its reds. Any other is drawn in its
    // brightness, all of it: keeping only its red parts as they are would make a red disc with a
    // white cross (the error sign) one plain red disc. A picture drawn dark for a light face (an
    // icon whose visible part is dark, with nothing about it: the black cross of a Close button)
    // would vanish on the night's black face; its brightness is turned over.
    const bool redAlone = RedAlone(shaded);
    int visible = 0, clear = 0;
    double brightness = 0;
    for (int y = 0; y < shaded.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shaded.constScanLine(y));
        for (int x = 0; x < shaded.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) == 0) ++clear;
            if (qAlpha(p) >= 128) {
                ++visible;
                brightness += Brightness(p) / 255.0;
            }
        }
    }
    const int pixels = shaded.width() * shaded.height();
    const bool darkForLight = !redAlone && visible > 0 && clear * kClearShareOfIcons >= pixels &&
                              brightness / visible < kDarkPicture;
    for (int y = 0; y < shaded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shaded.scanLine(y));
        for (int x = 0; x < shaded.width(); ++x) {
            const QRgb p = line[x];
            const int red = redAlone ? qRed(p) : darkForLight ? 255 - Brightness(p) : Brightness(p);
            line[x] = qRgba(static_cast<int>(std::lround(red * strength)), 0, 0, qAlpha(p));
        }
    }
    return shaded;
}

QIcon NightIcon(const QIcon& icon) {
    if (icon.isNull()) return icon;
    return QIcon(new CNightIconEngine(icon));
}

CNightStyle::CNightStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void CNightStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (!option || !IsNightPalette(option->palette)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (element == PE_PanelMenu) {
        // The menu's own face, black, with a red edge that sets it off the window behind.
        painter->save();
        painter->setPen(option->palette.color(QPalette::Dark));
        painter->setBrush(option->palette.window());
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_FrameFocusRect) {
        // The mark of what has the keyboard (the current row of a list): an edge, not a pale
        // wash over it that dims its text; drawn, as the style draws it, once the keyboard
        // was used.
        if (!(option->state & State_KeyboardFocusChange)) return;
        auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        const QColor highlight = option->palette.color(QPalette::Highlight);
        const bool onHighlight = focus && focus->backgroundColor == highlight;
        painter->save();
        painter->setPen(onHighlight ? option->palette.color(QPalette::HighlightedText) : highlight);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_FrameGroupBox) {
        // The frame of a group, which the wrapped style draws in a shade of the black face (a
        // grey, where the group is large enough to be drawn as it is inside its edge band), is an
        // edge in the colour of the window's text, where the wrapped style puts it (below the
        // title, where the style sets the title above the frame). A painter that takes no layers
        // gets the wrapped style's frame.
        const QRect bounds = DrawnBounds(painter, option->rect, widget, [&](QPainter* p) {
            QProxyStyle::drawPrimitive(element, option, p, widget);
        });
        if (bounds.isValid())
            DrawEdge(painter, bounds, option->palette.color(QPalette::WindowText), false);
        else if (!TakesLayers(painter))
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (element == PE_IndicatorToolBarHandle) {
        // A toolbar's grip, where it is taken to be moved: in the colour of the window's text.
        DrawInInk(
            painter, option->rect, widget,
            [&](QPainter* p) { QProxyStyle::drawPrimitive(element, option, p, widget); },
            option->palette.color(QPalette::WindowText), Inked::Drawn);
        return;
    }
    if (element == PE_PanelItemViewItem && !(option->state & State_Enabled)) {
        // A greyed row stands on the ground of a greyed field.
        painter->fillRect(option->rect, option->palette.brush(QPalette::Disabled, QPalette::Base));
    }
    // A state's mark (drawn in the text colour) or an arrow (in the window's), in full.
    const std::span<const QPalette::ColorRole> inks = MarkInks(element);
    if (inks.empty() || !WithCopyOf(option, [&](const auto& copy) {
            DrawMarksInFull(painter, copy, widget, inks, [&](QPainter* p, const QStyleOption& o) {
                QProxyStyle::drawPrimitive(element, &o, p, widget);
            });
        }))
        DrawInReds(
            painter, option->rect, widget,
            [&](QPainter* p) { QProxyStyle::drawPrimitive(element, option, p, widget); },
            element == PE_PanelButtonCommand);
    // The edge of a box, a ring, a field, a button or a tab page, in the colour of its text.
    if (const EdgeAndInk edge = EdgeOf(element); edge.edge != Edge::None)
        DrawEdge(painter, option->rect, option->palette.color(edge.ink), edge.edge == Edge::Ring);
}

void CNightStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (!option || !IsNightPalette(option->palette)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (element == CE_SizeGrip || element == CE_ToolBar) {
        // The grip in a window's corner, in the colour of the window's text; and a toolbar's edge
        // lines, the light one in that colour (the dark one stays black, as the face around it).
        DrawInInk(
            painter, option->rect, widget,
            [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); },
            option->palette.color(QPalette::WindowText), element == CE_SizeGrip ? Inked::Drawn : Inked::Lit);
        return;
    }
    // Draws the element from a copy of its option with its picture made a night icon and its font
    // completed (for the options that carry them); false when the option is not of that class.
    const auto drawNight = [&]<typename Option>(QIcon Option::*icon) {
        const auto* o = qstyleoption_cast<const Option*>(option);
        if (!o) return false;
        Option copy = *o;
        copy.*icon = NightIcon(copy.*icon);
        if constexpr (requires { copy.font; }) copy.font = CompletedFont(copy.font, widget, painter);
        DrawInReds(painter, option->rect, widget,
                   [&](QPainter* p) { QProxyStyle::drawControl(element, &copy, p, widget); });
        return true;
    };
    bool drawn = false;
    switch (element) {
        case CE_ItemViewItem:
            drawn = drawNight(&QStyleOptionViewItem::icon);
            break;
        case CE_PushButton:
        case CE_PushButtonLabel:
        case CE_CheckBox:
        case CE_CheckBoxLabel:
        case CE_RadioButton:
        case CE_RadioButtonLabel:
            drawn = drawNight(&QStyleOptionButton::icon);
            break;
        case CE_ToolButtonLabel:
            drawn = drawNight(&QStyleOptionToolButton::icon);
            break;
        case CE_MenuItem:
        case CE_MenuBarItem:
            drawn = drawNight(&QStyleOptionMenuItem::icon);
            break;
        case CE_TabBarTab:
        case CE_TabBarTabLabel:
            drawn = drawNight(&QStyleOptionTab::icon);
            break;
        case CE_ComboBoxLabel:
            drawn = drawNight(&QStyleOptionComboBox::currentIcon);
            break;
        case CE_Header:
        case CE_HeaderLabel:
            drawn = drawNight(&QStyleOptionHeader::icon);
            break;
        case CE_ToolBoxTab:
        case CE_ToolBoxTabLabel:
            drawn = drawNight(&QStyleOptionToolBox::icon);
            break;
        default:
            break;
    }
    if (!drawn)
        DrawInReds(painter, option->rect, widget,
                   [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); });
    // The edges of a tab, where the wrapped style draws its shape (the current tab stands taller
    // than the others), in the colour of its text.
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element == CE_TabBarTabShape && tab) {
        QRect shape = DrawnBounds(painter, option->rect, widget,
                                  [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); });
        // The current tab reaches over the edge of its page's frame to hide it; its sides end
        // on that edge, the first line of the frame the tab bar overlaps.
        if (option->state & State_Selected) {
            const int over = std::max(0, proxy()->pixelMetric(PM_TabBarBaseOverlap, option, widget) - 1);
            switch (tab->shape) {
                case QTabBar::RoundedSouth:
                case QTabBar::TriangularSouth:
                    shape.setTop(std::min(shape.top() + over, shape.bottom()));
                    break;
                case QTabBar::RoundedWest:
                case QTabBar::TriangularWest:
                    shape.setRight(std::max(shape.right() - over, shape.left()));
                    break;
                case QTabBar::RoundedEast:
                case QTabBar::TriangularEast:
                    shape.setLeft(std::min(shape.left() + over, shape.right()));
                    break;
                default:
                    shape.setBottom(std::max(shape.bottom() - over, shape.top()));
                    break;
            }
        }
        DrawTabEdge(painter, shape, tab->shape, option->palette.color(QPalette::WindowText));
    }
}

void CNightStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    if (!option || !IsNightPalette(option->palette)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    std::optional<QStyleOptionToolButton> button;
    if (const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
        button = *o;
        button->font = CompletedFont(button->font, widget, painter);
    }
    const QStyleOptionComplex* drawn = button ? &*button : option;
    if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        control == CC_Slider && slider) {
        DrawSlider(*slider, painter, widget);
        return;
    }
    // The arrows of spin boxes, drop-down lists and scroll bars, which the wrapped style draws
    // itself, in full.
    if (!((control == CC_SpinBox || control == CC_ComboBox || control == CC_ScrollBar) &&
          WithCopyOf(option, [&](const auto& copy) {
              DrawMarksInFull(painter, copy, widget, kArrowInks, [&](QPainter* p, const auto& o) {
                  if constexpr (std::is_base_of_v<QStyleOptionComplex, std::decay_t<decltype(o)>>)
                      QProxyStyle::drawComplexControl(control, &o, p, widget);
              });
          })))
        DrawInReds(painter, option->rect, widget,
                   [&](QPainter* p) { QProxyStyle::drawComplexControl(control, drawn, p, widget); });
    // The groove of a scroll bar, where its handle runs, edged in the colour of its arrows.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar && (bar->subControls & SC_ScrollBarGroove))
        DrawEdge(painter, proxy()->subControlRect(control, option, SC_ScrollBarGroove, widget),
                 option->palette.color(kArrowInks[0]), false);
    // The frame of a spin box's field, as any field's.
    const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    if (control == CC_SpinBox && spin && spin->frame)
        DrawEdge(painter, option->rect, option->palette.color(QPalette::Text), false);
    // The handle of a scroll bar that has somewhere to go, edged in the colour of its arrows.
    if (control == CC_ScrollBar && bar && (bar->subControls & SC_ScrollBarSlider) &&
        bar->maximum > bar->minimum)
        DrawEdge(painter, proxy()->subControlRect(control, option, SC_ScrollBarSlider, widget),
                 option->palette.color(kArrowInks[0]), false);
}

void CNightStyle::DrawSlider(const QStyleOptionSlider& slider, QPainter* painter,
                             const QWidget* widget) const {
    // The wrapped style draws a slider's groove, where it is not yet filled, its tick marks and the
    // edge of its handle in shades of the black face, and the handle's face a little lighter (a
    // red of 30, 1.06:1): at 0 % nothing of it shows but that. Drawn here in its parts, in the
    // order the wrapped style draws them: the groove, edged in the colour of the window's text
    // (the dim red of greyed text for a greyed slider), the tick marks in that colour, and the
    // handle over them, edged likewise. A painter that takes no layers gets the parts as drawn.
    const QColor ink = slider.palette.color(QPalette::WindowText);
    const auto part = [&](SubControl sub) {
        QStyleOptionSlider only = slider;
        only.subControls &= sub;
        return only;
    };
    const QStyleOptionSlider groove = part(SC_SliderGroove), ticks = part(SC_SliderTickmarks),
                             handle = part(SC_SliderHandle);
    const auto drawer = [this, widget](const QStyleOptionSlider& only) {
        return [this, widget, &only](QPainter* p) {
            QProxyStyle::drawComplexControl(CC_Slider, &only, p, widget);
        };
    };
    // The edge of a part where the wrapped style puts it (the place it is given, where the
    // painter takes no layers).
    const auto edge = [&](const QStyleOptionSlider& only, SubControl sub) {
        const QRect bounds = DrawnBounds(painter, slider.rect, widget, drawer(only));
        DrawEdge(painter,
                 bounds.isValid() ? bounds : proxy()->subControlRect(CC_Slider, &slider, sub, widget), ink,
                 false);
    };
    if (groove.subControls) {
        DrawInReds(painter, slider.rect, widget, drawer(groove));
        edge(groove, SC_SliderGroove);
    }
    if (ticks.subControls) DrawInInk(painter, slider.rect, widget, drawer(ticks), ink, Inked::Drawn);
    if (handle.subControls) {
        DrawInReds(painter, slider.rect, widget, drawer(handle));
        edge(handle, SC_SliderHandle);
    }
}

void CNightStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                 const QPixmap& pixmap) const {
    QProxyStyle::drawItemPixmap(painter, rect, alignment, NightNow() ? ShadedPixmap(pixmap) : pixmap);
}

QIcon CNightStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const {
    return NightIcon(QProxyStyle::standardIcon(icon, option, widget));
}

QPixmap CNightStyle::standardPixmap(StandardPixmap icon, const QStyleOption* option,
                                    const QWidget* widget) const {
    const QPixmap pixmap = QProxyStyle::standardPixmap(icon, option, widget);
    return NightNow() ? ShadedPixmap(pixmap) : pixmap;
}

QPixmap CNightStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                         const QStyleOption* option) const {
    if (!NightNow()) return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    return ShadedPixmap(pixmap, mode == QIcon::Disabled ? GreyedRed() : 0);
}

int CNightStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    if (hint == SH_EtchDisabledText && NightNow()) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

namespace {

// A field whose text the user edits or reads: a one-line field (also those of spin boxes and
// editable drop-down lists) or the page of a text box.
bool IsTextField(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w)) return true;
    const auto* area =
        w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w &&
           (qobject_cast<const QTextEdit*>(area) || qobject_cast<const QPlainTextEdit*>(area));
}

// A text field drawn as it draws itself, with its colours then turned to reds. The toolkit
// draws a field's text cursor as the inverse of what lies under it: on the night's dark red field
// a bright cyan bar, which this turns to a bright red one. Outside the night palette the field
// is drawn as it is.
class CNightFieldEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit CNightFieldEffect(QWidget* field) : m_Field(field) {}

protected:
    void draw(QPainter* painter) override {
        if (!m_Field || !IsNightPalette(m_Field->palette()) || g_LayerDepth > 0) {
            drawSource(painter);
            return;
        }
        // In the device's own pixels, so that the field is not scaled twice.
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull()) return;
        QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        TurnToReds(image);
        const QTransform transform = painter->worldTransform();
        painter->setWorldTransform(QTransform());
        painter->drawImage(offset, image);
        painter->setWorldTransform(transform);
    }

private:
    // (the field owns its effect)
    const QWidget* m_Field;
};

// The view of a print preview, where the pages lie.
QGraphicsView* PreviewView(QWidget* w) {
    auto* view = w ? qobject_cast<QGraphicsView*>(w) : nullptr;
    return view && qobject_cast<QPrintPreviewWidget*>(view->parentWidget()) ? view : nullptr;
}

// The ground around the previewed pages: the window's face in the night palette (the preview's
// own light grey otherwise). The pages themselves are the pages that print.
void SetPreviewGround(QGraphicsView* view) {
    view->setBackgroundBrush(IsNightPalette(view->palette()) ? view->palette().window() : QBrush());
}

}  // namespace

void CNightStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // (a field that carries an effect of its own keeps it)
    if (IsTextField(widget) && !widget->graphicsEffect())
        widget->setGraphicsEffect(new CNightFieldEffect(widget));
    if (QGraphicsView* view = PreviewView(widget)) {
        view->installEventFilter(this);
        SetPreviewGround(view);
    }
}

void CNightStyle::unpolish(QWidget* widget) {
    if (qobject_cast<CNightFieldEffect*>(widget->graphicsEffect())) widget->setGraphicsEffect(nullptr);
    if (PreviewView(widget)) widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool CNightStyle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        if (QGraphicsView* view = PreviewView(qobject_cast<QWidget*>(watched))) SetPreviewGround(view);
    return QProxyStyle::eventFilter(watched, event);
}

void InstallNightStyle() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<CNightStyle*>(current)) return;
    QApplication::setStyle(new CNightStyle(current ? current->name() : QString()));
}

#include "NightStyle.moc"
