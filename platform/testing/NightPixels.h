// What a person sees of a window in the night (red) scheme, read from its pixels as the style and
// the program drew them (a style may take colours that no palette role names): every text of a
// menu, list or tree stands out from its own ground at least as well as a given contrast, every
// picture is red on black, and so is every pixel of a window (its frames, bars, grips, icons and
// focus marks), the text cursor of a field included. Each check returns its findings as short
// texts that name what is wrong; an empty list means the window reads as written.
#pragma once

#include "QtTestWaits.h"
#include "WindowFit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QIdentityProxyModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QSizeGrip>
#include <QSlider>
#include <QStyleHints>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <typeinfo>
#include <vector>

// ---- Pixels ----

// A pixel of another hue than red: any green or blue at all. A grey, however faint (a style's
// edge line at (22, 22, 22) on black), is not red, nor a pink that a style derives from a red
// highlight, as (255, 65, 65); the night has red and black alone.
inline bool NotRedPixel(QRgb p) {
    return qGreen(p) > 0 || qBlue(p) > 0;
}

// A ground dark enough to be called black: at most 1.5:1 against black (the darkest reds, up to
// about RGB(90, 0, 0)).
inline bool DarkGround(const QColor& c) {
    return ContrastRatio(c, Qt::black) <= 1.5;
}

// The colour most pixels of `area` (in the image's own pixels) have, counting only those `use`
// accepts (all, without one); none when no pixel counts.
// (Counted by runs of one colour along each row: a walk of the program's windows counts the
// pixels of many thousands of areas.)
inline std::optional<QColor> MostCommonColour(const QImage& image, const QRect& area,
                                              const std::function<bool(int, int)>& use = {}) {
    // As QImage::pixel gives them: these formats as they are, the others premultiplied.
    const QImage::Format format = image.format();
    const QImage argb = format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied ||
                                format == QImage::Format_RGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QHash<QRgb, int> counts;
    const QRect inside = area & argb.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb run = 0;
        int length = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (use && !use(x, y)) continue;
            const QRgb p = row[x] | 0xff000000u;
            if (length > 0 && p == run) {
                ++length;
                continue;
            }
            if (length > 0) counts[run] += length;
            run = p;
            length = 1;
        }
        if (length > 0) counts[run] += length;
    }
    if (counts.isEmpty()) return std::nullopt;
    auto best = counts.cbegin();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best.value()) best = it;
    return QColor::fromRgb(best.key());
}

// The pixels of `area` that are not red, as "12 pixels not red (the first #00ff00 at 3,4)";
// empty when there are none. Transparent pixels do not count.
inline QString NotRedPixels(const QImage& picture, const QRect& area) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRect inside = area & image.rect();
    int count = 0;
    QString first;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0 || !NotRedPixel(p)) continue;
            if (count++ == 0)
                first = QString("%1 at %2,%3")
                            .arg(QColor::fromRgb(p).name())
                            .arg(x - inside.left())
                            .arg(y - inside.top());
        }
    return count == 0 ? QString() : QString("%1 pixels not red (the first %2)").arg(count).arg(first);
}

// What keeps a picture from being red on black: its pixels that are not red, and its ground (the
// colour of most of its pixels) when that is not dark, as "12 pixels not red (the first #00ff00
// at 3,4); ground #ffffff not black". Empty when the picture is red on black.
inline QString NotRedOnBlack(const QImage& picture, const QRect& area) {
    QStringList faults;
    const QString notRed = NotRedPixels(picture, area);
    if (!notRed.isEmpty()) faults << notRed;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const std::optional<QColor> ground =
        MostCommonColour(image, area, [&image](int x, int y) { return qAlpha(image.pixel(x, y)) > 0; });
    if (ground && !DarkGround(*ground)) faults << QString("ground %1 not black").arg(ground->name());
    return faults.join("; ");
}

// ---- Text on its ground ----

struct InkOnGround {
    QColor ink, ground;
    double ratio = 0;
    bool found = false;  // some text pixel was there
};

// The contrast of the text whose pixels `text` marks, in the image `shown` drawn without
// antialiasing: the ground is the colour most of the area's other pixels have, the ink the colour
// most of the text's pixels have (the glyphs' own colour, exactly). A text drawn in its ground's
// own colour reads at 1:1.
inline InkOnGround TextOnGround(const QImage& shown, const QImage& text, const QRect& area) {
    InkOnGround result;
    const QRect inside = area & shown.rect() & text.rect();
    auto isText = [&text](int x, int y) { return qAlpha(text.pixel(x, y)) > 0; };
    const std::optional<QColor> ink = MostCommonColour(shown, inside, isText);
    if (!ink) return result;
    result.found = true;
    result.ink = *ink;
    result.ground =
        MostCommonColour(shown, inside, [&](int x, int y) { return !isText(x, y); }).value_or(*ink);
    result.ratio = ContrastRatio(result.ink, result.ground);
    return result;
}

// The contrast of a text as a person sees it, its glyphs' edges smoothed: the ground is the colour
// most of the area's other pixels have, the ink the colour of the text's pixels that stands out
// from it most (the middle of its strokes: the smoothing fades the rest, and a thin slanted
// stroke never reaches the full colour it is drawn in). `text` marks the text's pixels.
inline InkOnGround SmoothedTextOnGround(const QImage& shown, const QImage& text, const QRect& area) {
    InkOnGround result;
    const QRect inside = area & shown.rect() & text.rect();
    auto isText = [&text](int x, int y) { return qAlpha(text.pixel(x, y)) > 0; };
    const std::optional<QColor> ground =
        MostCommonColour(shown, inside, [&](int x, int y) { return !isText(x, y); });
    if (!ground) return result;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!isText(x, y)) continue;
            const QColor ink = QColor::fromRgb(shown.pixel(x, y));
            const double ratio = ContrastRatio(ink, *ground);
            if (!result.found || ratio > result.ratio) {
                result = {ink, *ground, ratio, true};
            }
        }
    return result;
}

// The pixels that `draw` changes when it draws with the text and without it, in an image of
// `size` logical pixels at `ratio` device pixels each: the text's own pixels (opaque in the
// result), wherever the style places it. Drawn on black and on white, so that a text of either
// colour shows; pixels drawn in the colour `besides` (an etched shadow the style draws beside
// the text, given that colour) are left out.
inline QImage TextPixels(const QSize& size, qreal ratio, const std::function<void(QPainter&, bool)>& draw,
                         std::optional<QColor> besides = std::nullopt) {
    auto render = [&](bool withText, Qt::GlobalColor ground) {
        QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(ground);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        draw(painter, withText);
        return image;
    };
    QImage mask((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    for (Qt::GlobalColor ground : {Qt::black, Qt::white}) {
        const QImage with = render(true, ground), without = render(false, ground);
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y) &&
                    (!besides || with.pixel(x, y) != besides->rgb()))
                    mask.setPixel(x, y, 0xffffffffu);
    }
    return mask;
}

// Draws a widget's texts without antialiasing while it lives, so that every pixel of a glyph has
// the text's own colour.
class UnsoftenedText {
public:
    explicit UnsoftenedText(QWidget* widget) : m_Widget(widget), m_Font(widget->font()) {
        QFont hard = m_Font;
        hard.setStyleStrategy(QFont::NoAntialias);
        widget->setFont(hard);
        FlushEvents();
    }
    ~UnsoftenedText() {
        m_Widget->setFont(m_Font);
        FlushEvents();
    }
    UnsoftenedText(const UnsoftenedText&) = delete;
    UnsoftenedText& operator=(const UnsoftenedText&) = delete;

private:
    QWidget* m_Widget;
    QFont m_Font;
};

inline QString ContrastText(const InkOnGround& r) {
    return QString("%1 on %2 reads at %3:1").arg(r.ink.name(), r.ground.name()).arg(r.ratio, 0, 'f', 2);
}

// ---- Marks and arrows ----

// The contrast of a mark a style draws to say a state or a way (a radio button's dot, a check
// box's tick, an arrow, a button's picture) against what it stands on, read from two drawings of
// the same place that differ in the mark alone: `shown`, as a person sees it, and `other`, with
// the mark left out (`otherLeavesItOut`) or drawn in another colour. The mark is what differs. Its
// ground is what it covers (the colour most of its pixels have without it) or, when no drawing
// without it is given, the colour most of the pixels about it have. Its ink, as for a smoothed
// text, is the colour of its pixels that stands out from the ground most: the middle of its
// strokes, or its brightest part (the smoothing of the edges fades the rest, and a picture has
// shades of its own).
inline InkOnGround MarkOnGround(const QImage& shownPicture, const QImage& otherPicture,
                                bool otherLeavesItOut) {
    InkOnGround result;
    const QImage shown = shownPicture.convertToFormat(QImage::Format_ARGB32);
    const QImage other = otherPicture.convertToFormat(QImage::Format_ARGB32);
    if (shown.size() != other.size()) return result;
    // Where the two pictures differ, read row by row (a walk of the program's windows reads many
    // thousands of marks).
    const int width = shown.width(), height = shown.height();
    std::vector<unsigned char> differs(static_cast<size_t>(width) * static_cast<size_t>(height));
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (a[x] != b[x]) {
                differs[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 1;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (bottom < 0) return result;
    const QRect mark(QPoint(left, top), QPoint(right, bottom));
    auto isMark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               differs[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
    };
    // The ground: where the other picture leaves the mark out, what it shows in the mark's place;
    // else what is around the mark in the picture shown.
    const auto mostCommon = [&](const QImage& image, const QRect& area,
                                bool onMark) -> std::optional<QColor> {
        QHash<QRgb, int> counts;
        const QRect inside = area & image.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const unsigned char* marked =
                differs.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            QRgb run = 0;
            int length = 0;
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if ((marked[x] != 0) != onMark) continue;
                const QRgb p = row[x] | 0xff000000u;
                if (length > 0 && p == run) {
                    ++length;
                    continue;
                }
                if (length > 0) counts[run] += length;
                run = p;
                length = 1;
            }
            if (length > 0) counts[run] += length;
        }
        if (counts.isEmpty()) return std::nullopt;
        auto best = counts.cbegin();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > best.value()) best = it;
        return QColor::fromRgb(best.key());
    };
    const std::optional<QColor> ground = otherLeavesItOut
                                             ? mostCommon(other, mark, true)
                                             : mostCommon(shown, mark.adjusted(-2, -2, 2, 2), false);
    if (!ground) return result;
    // The brightest ink against the ground; each colour of the mark is measured once.
    QSet<QRgb> measured;
    for (int y = mark.top(); y <= mark.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = mark.left(); x <= mark.right(); ++x) {
            if (!isMark(x, y) || measured.contains(a[x])) continue;
            measured.insert(a[x]);
            const QColor ink = QColor::fromRgb(a[x]);
            const double ratio = ContrastRatio(ink, *ground);
            if (!result.found || ratio > result.ratio) result = {ink, *ground, ratio, true};
        }
    }
    return result;
}

// The style options controls paint with (their own, protected, functions).
template <typename Widget, typename Option>
class NightPixelsOptionOf : public Widget {
public:
    static void Init(const Widget* w, Option* option) {
        (w->*(&NightPixelsOptionOf::initStyleOption))(option);
    }
};

// A picture of `size` logical pixels (at `ratio` device pixels each) on `ground`, as `draw` paints it.
inline QImage MarkPicture(const QSize& size, qreal ratio, const QColor& ground,
                          const std::function<void(QPainter&)>& draw) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The style option a tab bar paints a tab with (the bar's own, protected, function).
class NightPixelsTabOption : public QTabBar {
public:
    static void Init(const QTabBar* bar, QStyleOptionTab* option, int tab) {
        (bar->*(&NightPixelsTabOption::initStyleOption))(option, tab);
    }
};

// The palette in which an arrow is drawn in another colour than its own, to find it: the colours
// arrows are drawn in (the window's and the buttons' text colours) next to no red. (Not the
// fields' text colour, which the frame of a spin box's or a drop-down list's field takes.)
inline void InOtherInk(QPalette& palette) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(group, role, QColor(1, 0, 0));
}

// One mark or arrow of a control as read: what it is ("dot", "tick", "arrow", "picture"), whether
// it was drawn greyed, and its contrast against its ground.
struct MarkRead {
    QString what;
    bool greyed = false;
    InkOnGround contrast;
};

// ---- Menus ----

// The style option a menu paints an item with (the menu's own, protected, function).
class NightPixelsMenuOption : public QMenu {
public:
    static void Init(const QMenu* menu, QStyleOptionMenuItem* option, const QAction* action) {
        (menu->*(&NightPixelsMenuOption::initStyleOption))(option, action);
    }
};

// How many menu items were read, how many of them greyed, and how many of their marks (ticks,
// dots and the arrows of submenus).
struct MenuItemsRead {
    int items = 0, greyed = 0, marks = 0;
};

// The marks of a menu item as drawn in `size` on the menu's `ground`, in the item's own state: its
// tick or dot when it can be ticked (drawn ticked, and not), and its arrow when it opens a submenu
// (drawn in its own colour and in another, the item's text left out).
inline std::vector<MarkRead> MenuItemMarks(const QMenu* menu, const QAction* action, const QSize& size,
                                           const QColor& ground) {
    std::vector<MarkRead> marks;
    QStyleOptionMenuItem option;
    NightPixelsMenuOption::Init(menu, &option, action);
    option.rect = QRect(QPoint(0, 0), size);
    auto drawn = [&](const QStyleOptionMenuItem& o) {
        return MarkPicture(size, menu->devicePixelRatioF(), ground, [&](QPainter& painter) {
            menu->style()->drawControl(QStyle::CE_MenuItem, &o, &painter, menu);
        });
    };
    const bool greyed = !action->isEnabled();
    if (option.checkType != QStyleOptionMenuItem::NotCheckable) {
        QStyleOptionMenuItem on = option, off = option;
        on.checked = true;
        off.checked = false;
        const InkOnGround contrast = MarkOnGround(drawn(on), drawn(off), true);
        const QString what = option.checkType == QStyleOptionMenuItem::Exclusive ? "dot" : "tick";
        if (contrast.found) marks.push_back({what, greyed, contrast});
    }
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOptionMenuItem own = option;
        own.text.clear();
        QStyleOptionMenuItem other = own;
        InOtherInk(other.palette);
        const InkOnGround contrast = MarkOnGround(drawn(own), drawn(other), false);
        if (contrast.found) marks.push_back({"arrow", greyed, contrast});
    }
    return marks;
}

// Opens `menu` (its update handlers run as a person opens it) with its first enabled item
// highlighted, as the pointer or the keyboard marks it, and finds the items whose text, greyed or
// not, reads below `minimum` against the menu's ground, the items whose picture is not red on
// black, and any other pixel of the menu that is not red (its edge, its separators, the edge of
// the highlighted item), and the items whose tick, dot or submenu arrow reads below `minimum`
// (MenuItemMarks); `name` names the menu in the findings. Submenus are opened in turn.
inline QStringList MenuFindings(QMenu* menu, const QString& name, double minimum,
                                MenuItemsRead* read = nullptr) {
    QStringList findings;
    std::optional<UnsoftenedText> unsoftened(menu);
    menu->popup(QPoint(0, 0));
    if (!WaitUntil([menu] { return menu->isVisible(); })) return {name + ": did not open"};
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible() && action->isEnabled() && !action->menu()) {
            menu->setActiveAction(action);
            break;
        }
    FlushEvents();
    const qreal ratio = menu->devicePixelRatioF();
    const QImage shown = menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (const QString notRed = NotRedPixels(shown, shown.rect()); !notRed.isEmpty())
        findings << name + ": " + notRed;
    // A style may etch a greyed item's text: a shadow beside it in the palette's light colour,
    // drawn first. The text a person reads is the glyphs drawn over it.
    const QColor etch(1, 254, 3);
    std::vector<std::pair<QMenu*, QString>> submenus;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QString item =
            name + " > " + QString(action->text()).section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        const QRect rect = menu->actionGeometry(action);
        if (rect.isEmpty() || !menu->rect().contains(rect)) continue;  // (scrolled out of a long menu)
        const QRect pixels((QRectF(rect).topLeft() * ratio).toPoint(),
                           (QSizeF(rect.size()) * ratio).toSize());
        // Where the style puts the item's text: what changes when the text is left out.
        QStyleOptionMenuItem option;
        NightPixelsMenuOption::Init(menu, &option, action);
        option.rect = QRect(QPoint(0, 0), rect.size());
        option.font.setStyleStrategy(QFont::NoAntialias);
        option.palette.setColor(QPalette::Light, etch);
        const QImage text = TextPixels(
            rect.size(), ratio,
            [&](QPainter& painter, bool withText) {
                QStyleOptionMenuItem o = option;
                if (!withText) o.text.clear();
                menu->style()->drawControl(QStyle::CE_MenuItem, &o, &painter, menu);
            },
            etch);
        const QImage itemShown = shown.copy(pixels);
        const InkOnGround contrast = TextOnGround(itemShown, text, itemShown.rect());
        if (contrast.found && contrast.ratio < minimum)
            findings << QString("%1%2: %3")
                            .arg(item, action->isEnabled() ? QString() : QStringLiteral(" (greyed)"),
                                 ContrastText(contrast));
        if (read && contrast.found) {
            ++read->items;
            if (!action->isEnabled()) ++read->greyed;
        }
        for (const MarkRead& mark :
             MenuItemMarks(menu, action, rect.size(), menu->palette().color(menu->backgroundRole()))) {
            if (read) ++read->marks;
            if (mark.contrast.ratio < minimum)
                findings << QString("%1%2: %3 %4")
                                .arg(item, mark.greyed ? QStringLiteral(" (greyed)") : QString(), mark.what,
                                     ContrastText(mark.contrast));
        }
        if (!action->icon().isNull()) {
            const QString fault = NotRedPixels(itemShown, itemShown.rect());
            if (!fault.isEmpty()) findings << item + ": picture " + fault;
        }
        if (action->menu()) submenus.emplace_back(action->menu(), item);
    }
    menu->hide();
    unsoftened.reset();
    for (const auto& [sub, subName] : submenus)
        findings << MenuFindings(sub, subName, minimum, read);
    return findings;
}

// ---- Lists and trees ----

// The style option a delegate paints an item with (the delegate's own, protected, function).
class NightPixelsDelegateOption : public QStyledItemDelegate {
public:
    static void Init(const QStyledItemDelegate* delegate, QStyleOptionViewItem* option,
                     const QModelIndex& index) {
        (delegate->*(&NightPixelsDelegateOption::initStyleOption))(option, index);
    }
};

// A model that shows the rows of another without their texts: what a delegate that paints its own way
// draws there is the row's ground, pictures and marks alone.
class NightPixelsBlankText : public QIdentityProxyModel {
public:
    explicit NightPixelsBlankText(QAbstractItemModel* model) { setSourceModel(model); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) return QString();
        return QIdentityProxyModel::data(index, role);
    }
};

// The rows of a list or tree (those in view) whose text, greyed or not, reads below `minimum`
// against the ground it is drawn on, each view once at its faintest row; and its pictures (the
// rows' icons) that are not red on black.
inline QStringList RowFindings(QAbstractItemView* view, double minimum) {
    QStringList findings;
    const QAbstractItemModel* model = view->model();
    if (!model) return findings;
    QWidget* viewport = view->viewport();
    const UnsoftenedText unsoftened(view);
    const qreal ratio = viewport->devicePixelRatioF();
    const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    InkOnGround faintest;
    QString faintestRow, pictureFault;
    // Where the style puts a row's text in its cell: what changes when the text is left out.
    auto textPixelsOf = [&](QStyledItemDelegate* delegate, const QModelIndex& index, const QSize& size,
                            bool enabled) {
        QStyleOptionViewItem option;
        WindowFitItemOption::Init(view, &option);
        option.rect = QRect(QPoint(0, 0), size);
        if (!enabled) {
            option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        NightPixelsDelegateOption::Init(delegate, &option, index);
        option.font.setStyleStrategy(QFont::NoAntialias);
        return TextPixels(size, ratio, [&](QPainter& painter, bool withText) {
            QStyleOptionViewItem o = option;
            if (!withText) {
                o.text.clear();
                o.features &= ~QStyleOptionViewItem::HasDisplay;
            }
            view->style()->drawControl(QStyle::CE_ItemViewItem, &o, &painter, view);
        });
    };
    // A delegate that paints its own way (a drop-down list's, say) draws the row as it likes: the
    // text is where its drawing of the row changes when the row has no text.
    NightPixelsBlankText blank(const_cast<QAbstractItemModel*>(model));
    auto ownWayTextPixels = [&](QAbstractItemDelegate* delegate, const QModelIndex& index,
                                const QSize& size) {
        QStyleOptionViewItem option;
        WindowFitItemOption::Init(view, &option);
        option.rect = QRect(QPoint(0, 0), size);
        option.font.setStyleStrategy(QFont::NoAntialias);
        const QModelIndex blankIndex = blank.mapFromSource(index);
        return TextPixels(size, ratio, [&](QPainter& painter, bool withText) {
            delegate->paint(&painter, option, withText ? index : blankIndex);
        });
    };
    auto devicePixels = [ratio](const QRect& r) {
        return QRect((QRectF(r).topLeft() * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        const int rows = std::min(model->rowCount(parent), 500);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                if (column == 0 && model->hasChildren(index)) walk(index);
                // Rows wholly in view; a cell cut at the side is read as far as it shows.
                const QRect rect = view->visualRect(index);
                const QRect visible = rect & viewport->rect();
                if (visible.isEmpty() || visible.height() != rect.height()) continue;
                const QImage cellShown = shown.copy(devicePixels(visible));
                const bool enabled = (model->flags(index) & Qt::ItemIsEnabled) && view->isEnabled();
                const QString text = index.data(Qt::DisplayRole).toString();
                QAbstractItemDelegate* ownWay = view->itemDelegateForIndex(index);
                auto* delegate = qobject_cast<QStyledItemDelegate*>(ownWay);
                if (delegate && typeid(*delegate) != typeid(QStyledItemDelegate)) delegate = nullptr;
                if (delegate) ownWay = nullptr;
                if (!text.isEmpty() && (delegate || ownWay)) {
                    const QImage textPixels = (delegate ? textPixelsOf(delegate, index, rect.size(), enabled)
                                                        : ownWayTextPixels(ownWay, index, rect.size()))
                                                  .copy(devicePixels(visible.translated(-rect.topLeft())));
                    const InkOnGround read = TextOnGround(cellShown, textPixels, cellShown.rect());
                    if (read.found && (!faintest.found || read.ratio < faintest.ratio)) {
                        faintest = read;
                        faintestRow =
                            QString("\"%1\"%2").arg(text.left(30), enabled ? QString() : " (greyed)");
                    }
                }
                if (pictureFault.isEmpty() && !index.data(Qt::DecorationRole).isNull()) {
                    const QString fault = NotRedPixels(cellShown, cellShown.rect());
                    if (!fault.isEmpty())
                        pictureFault = QString("\"%1\": picture %2").arg(text.left(30), fault);
                }
            }
    };
    walk(view->rootIndex());
    const QString name = WindowFitName(view);
    if (faintest.found && faintest.ratio < minimum)
        findings << QString("%1, %2: %3").arg(name, faintestRow, ContrastText(faintest));
    if (!pictureFault.isEmpty()) findings << name + ", " + pictureFault;
    return findings;
}

// ---- Pictures ----

// The name of a widget's C++ class without its namespaces (a class without a meta-object of its
// own reports its toolkit base's name there).
inline QString ClassNameOf(const QWidget* w) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    const QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString();
    std::free(demangled);
    return name.section(QStringLiteral("::"), -1);
}

// A picture the program paints itself: a widget of the program's own (the toolkit's names begin
// with Q) made from a plain widget or frame, not from one of the toolkit's controls.
inline bool IsProgramPicture(const QWidget* w) {
    const QString name = ClassNameOf(w);
    if (name.isEmpty() || name.startsWith(QLatin1Char('Q')) || w->isWindow()) return false;
    const QMetaObject* base = w->metaObject();
    while (base && !QByteArray(base->className()).startsWith('Q'))
        base = base->superClass();
    return base && (base == &QWidget::staticMetaObject || base == &QFrame::staticMetaObject);
}

// The pictures of a window that are not red on black: what the program's own widgets paint
// (each drawn alone, without the controls inside it), and the icons and pictures of its buttons
// and labels as they are shown. Colour samples (IsColourSample) show the colours they stand for.
inline QStringList PictureFindings(QWidget* window) {
    QStringList findings;
    const qreal ratio = window->devicePixelRatioF();
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || IsColourSample(w)) continue;
        if (qobject_cast<QMenu*>(w)) continue;
        QString fault;
        if (IsProgramPicture(w)) {
            // Drawn alone on the ground it stands on.
            QImage alone((QSizeF(w->size()) * ratio).toSize(), QImage::Format_ARGB32);
            alone.setDevicePixelRatio(ratio);
            const QWidget* face = WindowFitFaceOf(w->parentWidget() ? w->parentWidget() : w);
            alone.fill(face->palette().color(face->backgroundRole()));
            w->render(&alone, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            fault = NotRedOnBlack(alone, alone.rect());
        } else {
            const auto* button = qobject_cast<const QAbstractButton*>(w);
            const auto* label = qobject_cast<const QLabel*>(w);
            const bool picture = (button && !button->icon().isNull()) || (label && !label->pixmap().isNull());
            if (picture) {
                const QRect rect = WindowFitShownRect(w, window);
                const QRect pixels((QRectF(rect).topLeft() * ratio).toPoint(),
                                   (QSizeF(rect.size()) * ratio).toSize());
                fault = NotRedOnBlack(shown, pixels);
            }
        }
        if (!fault.isEmpty()) findings << WindowFitName(w) + ": picture " + fault;
    }
    return findings;
}

// ---- Text cursors ----

// Keeps text cursors from blinking while it lives (as a desktop set not to blink does), so that a
// field with the keyboard shows its cursor in every picture taken of it; a cursor that blinks is
// missing from every other one.
class SteadyTextCursors {
public:
    SteadyTextCursors() : m_FlashTime(QGuiApplication::styleHints()->cursorFlashTime()) {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    ~SteadyTextCursors() { QGuiApplication::styleHints()->setCursorFlashTime(m_FlashTime); }
    SteadyTextCursors(const SteadyTextCursors&) = delete;
    SteadyTextCursors& operator=(const SteadyTextCursors&) = delete;

private:
    int m_FlashTime;
};

// Where a field draws its text: the one-line field itself, or the page of a text box (its
// viewport, in whose coordinates the text box gives its cursor); null for any other widget.
inline QWidget* TextFieldPage(QWidget* w) {
    if (qobject_cast<QLineEdit*>(w)) return w;
    if (auto* box = qobject_cast<QTextEdit*>(w)) return box->viewport();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) return box->viewport();
    return nullptr;
}

// The text cursor of `field` (a one-line field or a text box) as drawn, when the field has the
// keyboard: its pixels that are not red, as "cursor: 14 pixels not red (the first #7fffff at
// 1,0)". The place looked at is the one the field gives for its cursor (SteadyTextCursors keeps
// the cursor there); `read`, when given, is told that a cursor was looked at.
inline QString CursorFinding(QWidget* field, bool* read = nullptr) {
    QWidget* page = TextFieldPage(field);
    if (!page || !field->hasFocus() || !field->isVisible()) return {};
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (cursor.isNull()) return {};
    if (read) *read = true;
    const qreal ratio = page->devicePixelRatioF();
    const QImage shown = page->grab().toImage();
    const QRect around = cursor.adjusted(-2, -2, 2, 2);
    const QString fault = NotRedPixels(
        shown, QRect((QRectF(around).topLeft() * ratio).toPoint(), (QSizeF(around.size()) * ratio).toSize()));
    return fault.isEmpty() ? QString() : "cursor: " + fault;
}

// ---- Whole windows ----

// The pixels of `window`, as drawn, that are not red, counted for the widget each lies in (the
// innermost): "QToolBar Misc: 1036 pixels not red (the first #5a5a5a at 0,0)". What shows other
// colours by its nature is left out: colour samples (IsColourSample), the pages a print preview
// lays out (they are the pages that print) and the colour picker, whole.
inline QStringList NotRedInWindow(QWidget* window) {
    if (qobject_cast<QColorDialog*>(window)) return {};
    const qreal ratio = window->devicePixelRatioF();
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QRegion leftOut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window) continue;
        if (IsColourSample(w)) leftOut += WindowFitShownRect(w, window);
        if (auto* view = qobject_cast<QGraphicsView*>(w); view && view->scene()) {
            const QRect shownPart = WindowFitShownRect(view->viewport(), window);
            const QPoint origin = view->viewport()->mapTo(window, QPoint(0, 0));
            for (const QGraphicsItem* item : view->scene()->items())
                if (item->isVisible())
                    leftOut += view->mapFromScene(item->sceneBoundingRect())
                                   .boundingRect()
                                   .adjusted(-1, -1, 1, 1)
                                   .translated(origin) &
                               shownPart;
        }
    }
    struct Count {
        int pixels = 0;
        QString first;
    };
    QMap<QString, Count> counts;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            if (!NotRedPixel(p)) continue;
            // (the logical pixel the device pixel lies in)
            const QPoint at(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
            if (leftOut.contains(at)) continue;
            QWidget* in = window->childAt(at);
            Count& count = counts[in ? WindowFitName(in) : WindowFitName(window)];
            if (count.pixels++ == 0) {
                const QPoint local = in ? in->mapFrom(window, at) : at;
                count.first =
                    QString("%1 at %2,%3").arg(QColor::fromRgb(p).name()).arg(local.x()).arg(local.y());
            }
        }
    QStringList findings;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        findings << QString("%1: %2 pixels not red (the first %3)")
                        .arg(it.key())
                        .arg(it.value().pixels)
                        .arg(it.value().first);
    return findings;
}

// ---- Marks of pictures ----

// Whether a picture shown in the night keeps the mark it has in its own colours (the cross of
// the error sign, the letter of the information sign): the pixels that stand out of the
// picture's ground (its most common colour) by 3:1 or more in `own` must still stand out of it by
// 2:1 in `night`, the same picture as the night shows it. Empty when the mark is kept; else as
// "mark lost: 80 of 96 pixels no longer stand out (the first #ff0000 on #ff0000)".
inline QString LostMark(const QImage& ownPicture, const QImage& nightPicture) {
    const QImage own = ownPicture.convertToFormat(QImage::Format_ARGB32);
    const QImage night = nightPicture.convertToFormat(QImage::Format_ARGB32);
    if (own.size() != night.size()) return "mark lost: the picture changed its size";
    auto opaque = [](const QImage& image) {
        return [&image](int x, int y) { return qAlpha(image.pixel(x, y)) == 255; };
    };
    const std::optional<QColor> ground = MostCommonColour(own, own.rect(), opaque(own));
    if (!ground) return {};
    // The night's ground: what the pixels of the own ground became.
    const std::optional<QColor> nightGround = MostCommonColour(night, night.rect(), [&](int x, int y) {
        return qAlpha(own.pixel(x, y)) == 255 && (own.pixel(x, y) | 0xff000000u) == ground->rgb();
    });
    if (!nightGround) return {};
    int mark = 0, lost = 0;
    QString first;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            if (qAlpha(own.pixel(x, y)) != 255 || qAlpha(night.pixel(x, y)) != 255) continue;
            if (ContrastRatio(QColor::fromRgb(own.pixel(x, y)), *ground) < 3.0) continue;
            ++mark;
            const QColor shownColour = QColor::fromRgb(night.pixel(x, y));
            if (ContrastRatio(shownColour, *nightGround) >= 2.0) continue;
            if (lost++ == 0) first = shownColour.name() + " on " + nightGround->name();
        }
    if (mark == 0 || lost * 4 <= mark) return {};
    return QString("mark lost: %1 of %2 pixels no longer stand out (the first %3)")
        .arg(lost)
        .arg(mark)
        .arg(first);
}

// ---- Marks and arrows of controls ----

// The marks that say a control's state (the dot of a chosen radio button, the tick of a check box,
// of a checkable group's title and of a list's rows) and its arrows (of spin boxes, drop-down
// lists, scroll bars, tool buttons, a tree's branches and a sorted column's title); what shows
// where a control is and what it holds: the ring of a radio button and the box of a check box (of
// a checkable group's title, of a list's rows) that are not ticked, against the face around them,
// the handle of a scroll bar or a slider against its groove, the frame of a field (a one-line
// field, a text box, a list) against the face around it; the edges that show where the rest is,
// against the face around them: the frame of a group ("group frame"), the shape of a page's tab
// ("tab") and the frame of the page under the tabs ("tab page"), a push button as its bevel draws
// it ("button"), the frame of a drop-down list one cannot type in ("drop-down"), the groove of a
// scroll bar or a slider ("groove", a slider's where it is not filled), a slider's tick marks
// ("ticks"), the grip in a window's corner and a toolbar's ("grip") and a toolbar's edge lines
// ("toolbar edge"); and the pictures of push and tool buttons. Each drawn by the control's style
// as it draws the control, enabled and greyed. A control without any gives none.
inline std::vector<MarkRead> MarksOf(QWidget* w) {
    std::vector<MarkRead> marks;
    QStyle* style = w->style();
    const qreal ratio = w->devicePixelRatioF();
    const QWidget* faceOwner = WindowFitFaceOf(w->parentWidget() ? w->parentWidget() : w);
    const QColor face = faceOwner->palette().color(faceOwner->backgroundRole());
    // What is there whatever the control's state: not drawn at all, it reads at 1:1.
    auto mustShow = [](const QString& what) {
        static const QStringList always = {"ring",        "box",    "handle",   "frame",
                                           "group frame", "tab",    "tab page", "button",
                                           "drop-down",   "groove", "ticks",    "grip"};
        return always.contains(what);
    };
    // Drawn with the mark (`shown`) and without it, or in another colour, as `change` makes `other`;
    // enabled and greyed.
    auto read = [&](const QString& what, const auto& option, bool leavesItOut, const auto& change,
                    const auto& draw) {
        for (bool greyed : {false, true}) {
            auto shown = option;
            if (greyed) {
                shown.state &= ~QStyle::State_Enabled;
                shown.palette.setCurrentColorGroup(QPalette::Disabled);
            } else {
                shown.state |= QStyle::State_Enabled;
                shown.palette.setCurrentColorGroup(QPalette::Active);
            }
            auto other = shown;
            change(shown, other);
            const QSize size = w->size().expandedTo(option.rect.size());
            const InkOnGround contrast = MarkOnGround(
                MarkPicture(size, ratio, face, [&](QPainter& p) { draw(shown, p); }),
                MarkPicture(size, ratio, face, [&](QPainter& p) { draw(other, p); }), leavesItOut);
            if (contrast.found)
                marks.push_back({what, !(shown.state & QStyle::State_Enabled), contrast});
            else if (mustShow(what))  // (not drawn at all: its ground where it should be)
                marks.push_back({what, !(shown.state & QStyle::State_Enabled), {face, face, 1.0, true}});
        }
    };
    // A state mark: drawn on, and off.
    auto onAndOff = [](auto& on, auto& off) {
        on.state = (on.state & ~(QStyle::State_Off | QStyle::State_NoChange)) | QStyle::State_On;
        off.state = (off.state & ~(QStyle::State_On | QStyle::State_NoChange)) | QStyle::State_Off;
    };
    auto inOtherInk = [](auto&, auto& other) { InOtherInk(other.palette); };
    // A box, ring or frame: drawn as it is (not ticked), and not at all (an empty place, where the
    // drawings below draw nothing), so that all of it is the mark.
    auto notTicked = [](auto& shown, auto& other) {
        shown.state = (shown.state & ~(QStyle::State_On | QStyle::State_NoChange)) | QStyle::State_Off;
        other.rect = QRect();
    };
    // An edge drawn as it is, and not at all.
    auto absent = [](auto&, auto& other) { other.rect = QRect(); };
    auto primitive = [style, w](QStyle::PrimitiveElement element) {
        return [style, element, w](const auto& option, QPainter& p) {
            if (option.rect.isValid()) style->drawPrimitive(element, &option, &p, w);
        };
    };
    // A field's frame inside a control that draws more there (the field of a spin box, of a
    // drop-down list one types in): its outermost line of pixels, where the frame lies, drawn.
    auto outermost = [](auto draw) {
        return [draw](const auto& option, QPainter& p) {
            if (!option.rect.isValid()) return;
            p.setClipRegion(QRegion(option.rect) - QRegion(option.rect.adjusted(1, 1, -1, -1)));
            draw(option, p);
        };
    };
    // A drop-down list's arrow alone: the list drawn whole, as it is drawn, and then everything but
    // the middle of the arrow's place covered by the face, away from the edges drawn along that
    // place (the list's frame, the frame of its field, the edge of the button the arrow stands on),
    // which a style draws in the arrow's own ink and which would be read for it.
    auto arrowAlone = [style, w, face](auto draw) {
        return [style, w, face, draw](const QStyleOptionComboBox& option, QPainter& p) {
            if (!option.rect.isValid()) return;
            draw(option, p);
            constexpr int kAwayFromEdges = 3;
            const QRect middle =
                (style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, w) &
                 option.rect)
                    .adjusted(kAwayFromEdges, kAwayFromEdges, -kAwayFromEdges, -kAwayFromEdges);
            p.setClipRegion(QRegion(w->rect().united(option.rect)) - QRegion(middle));
            p.fillRect(w->rect().united(option.rect), face);
        };
    };
    // A picture: drawn, and an empty one in its place (not none: a button without one shows its
    // text elsewhere).
    auto emptyPicture = [](auto&, auto& other) {
        QPixmap empty(other.iconSize);
        empty.fill(Qt::transparent);
        other.icon = QIcon(empty);
    };
    auto control = [style, w](QStyle::ControlElement element) {
        return [style, element, w](const auto& option, QPainter& p) {
            if (option.rect.isValid()) style->drawControl(element, &option, &p, w);
        };
    };
    auto complex = [style, w](QStyle::ComplexControl element) {
        return [style, element, w](const auto& option, QPainter& p) {
            if (option.rect.isValid()) style->drawComplexControl(element, &option, &p, w);
        };
    };
    // The indicator of a check box or radio button alone, at its place in `option`.
    auto indicator = [style, w](QStyle::SubElement element, auto option) {
        option.rect = style->subElementRect(element, &option, w);
        return option;
    };
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        NightPixelsOptionOf<QRadioButton, QStyleOptionButton>::Init(radio, &option);
        read("dot", option, true, onAndOff, control(QStyle::CE_RadioButton));
        read("ring", indicator(QStyle::SE_RadioButtonIndicator, option), true, notTicked,
             primitive(QStyle::PE_IndicatorRadioButton));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        NightPixelsOptionOf<QCheckBox, QStyleOptionButton>::Init(check, &option);
        read("tick", option, true, onAndOff, control(QStyle::CE_CheckBox));
        read("box", indicator(QStyle::SE_CheckBoxIndicator, option), true, notTicked,
             primitive(QStyle::PE_IndicatorCheckBox));
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        NightPixelsOptionOf<QGroupBox, QStyleOptionGroupBox>::Init(group, &option);
        if (group->isCheckable()) {
            read("tick", option, true, onAndOff, complex(QStyle::CC_GroupBox));
            QStyleOptionButton box;
            static_cast<QStyleOption&>(box) = option;  // (as the group's title draws its box)
            box.rect = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, w);
            read("box", box, true, notTicked, primitive(QStyle::PE_IndicatorCheckBox));
        }
        // The frame alone, without the title.
        QStyleOptionGroupBox frame = option;
        frame.subControls = QStyle::SC_GroupBoxFrame;
        read("group frame", frame, true, absent, complex(QStyle::CC_GroupBox));
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(w); date && date->calendarPopup()) {
        // (drawn as a drop-down list one types in, as the field draws itself)
        QStyleOptionComboBox option;
        option.initFrom(date);
        option.editable = true;
        option.frame = true;
        option.subControls =
            QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxEditField | QStyle::SC_ComboBoxArrow;
        read("arrow", option, false, inOtherInk, arrowAlone(complex(QStyle::CC_ComboBox)));
        read("frame", option, true, notTicked, outermost(complex(QStyle::CC_ComboBox)));
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        QStyleOptionSpinBox option;
        NightPixelsOptionOf<QAbstractSpinBox, QStyleOptionSpinBox>::Init(spin, &option);
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        if (spin->buttonSymbols() != QAbstractSpinBox::NoButtons)
            read("arrow", option, false, inOtherInk, complex(QStyle::CC_SpinBox));
        if (option.frame) read("frame", option, true, notTicked, outermost(complex(QStyle::CC_SpinBox)));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        NightPixelsOptionOf<QComboBox, QStyleOptionComboBox>::Init(combo, &option);
        read("arrow", option, false, inOtherInk, arrowAlone(complex(QStyle::CC_ComboBox)));
        // (one that is typed in has a field's frame; any other is a button, whose edge is its
        // outermost line of pixels, as a field's frame is, not its arrow)
        if (option.editable && option.frame)
            read("frame", option, true, notTicked, outermost(complex(QStyle::CC_ComboBox)));
        else if (!option.editable)
            read("drop-down", option, true, absent, outermost(complex(QStyle::CC_ComboBox)));
    } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
        QStyleOptionToolButton option;
        NightPixelsOptionOf<QToolButton, QStyleOptionToolButton>::Init(tool, &option);
        if (option.arrowType != Qt::NoArrow || (option.features & QStyleOptionToolButton::HasMenu))
            read("arrow", option, false, inOtherInk, complex(QStyle::CC_ToolButton));
        if (!option.icon.isNull())
            read("picture", option, true, emptyPicture, complex(QStyle::CC_ToolButton));
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        NightPixelsOptionOf<QPushButton, QStyleOptionButton>::Init(push, &option);
        if (!option.icon.isNull())
            read("picture", option, true, emptyPicture, control(QStyle::CE_PushButton));
        // Its face and frame, as its bevel draws them (a flat button shows none until pressed).
        if (!(option.features & QStyleOptionButton::Flat))
            read("button", option, true, absent, control(QStyle::CE_PushButtonBevel));
    } else if (auto* bar = qobject_cast<QScrollBar*>(w)) {
        QStyleOptionSlider option;
        NightPixelsOptionOf<QScrollBar, QStyleOptionSlider>::Init(bar, &option);
        option.subControls = QStyle::SC_All;  // (as the scroll bar paints itself)
        read("arrow", option, false, inOtherInk, complex(QStyle::CC_ScrollBar));
        // The handle, where it has somewhere to go: the scroll bar drawn with it, and without it
        // (its groove where it lies).
        if (option.maximum > option.minimum)
            read(
                "handle", option, true,
                [](auto&, auto& other) { other.subControls &= ~QStyle::SC_ScrollBarSlider; },
                complex(QStyle::CC_ScrollBar));
        // The groove the handle runs in: the scroll bar drawn with it, and without it.
        read(
            "groove", option, true,
            [](auto&, auto& other) { other.subControls &= ~QStyle::SC_ScrollBarGroove; },
            complex(QStyle::CC_ScrollBar));
    } else if (auto* slider = qobject_cast<QSlider*>(w)) {
        // As the slider paints itself, at its least, where its groove shows no filled part: its
        // handle against the groove, the groove against the face, and its tick marks.
        QStyleOptionSlider option;
        NightPixelsOptionOf<QSlider, QStyleOptionSlider>::Init(slider, &option);
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        if (option.tickPosition != QSlider::NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
        option.sliderPosition = option.sliderValue = option.minimum;
        const auto without = [](QStyle::SubControl part) {
            return [part](auto&, auto& other) { other.subControls &= ~part; };
        };
        read("handle", option, true, without(QStyle::SC_SliderHandle), complex(QStyle::CC_Slider));
        read("groove", option, true, without(QStyle::SC_SliderGroove), complex(QStyle::CC_Slider));
        if (option.subControls & QStyle::SC_SliderTickmarks)
            read("ticks", option, true, without(QStyle::SC_SliderTickmarks), complex(QStyle::CC_Slider));
    } else if (auto* grip = qobject_cast<QSizeGrip*>(w)) {
        QStyleOptionSizeGrip option;
        option.initFrom(grip);
        option.corner = grip->isLeftToRight() ? Qt::BottomRightCorner : Qt::BottomLeftCorner;
        read("grip", option, true, absent, control(QStyle::CE_SizeGrip));
    } else if (auto* toolBar = qobject_cast<QToolBar*>(w)) {
        // Its edge lines (a main window's toolbar has them) and the grip it is moved by.
        QStyleOptionToolBar option;
        NightPixelsOptionOf<QToolBar, QStyleOptionToolBar>::Init(toolBar, &option);
        read("toolbar edge", option, true, absent, control(QStyle::CE_ToolBar));
        QStyleOptionToolBar handle = option;
        handle.rect = style->subElementRect(QStyle::SE_ToolBarHandle, &option, w);
        if (handle.rect.isValid())
            read("grip", handle, true, absent, primitive(QStyle::PE_IndicatorToolBarHandle));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        QStyleOptionTabWidgetFrame option;
        NightPixelsOptionOf<QTabWidget, QStyleOptionTabWidgetFrame>::Init(tabs, &option);
        read("tab page", option, true, absent, primitive(QStyle::PE_FrameTabWidget));
    } else if (auto* tabBar = qobject_cast<QTabBar*>(w); tabBar && tabBar->count() > 0) {
        // The shape of the current tab and of the first other one (they differ: the current one
        // joins its page).
        std::vector<int> shapes = {std::max(tabBar->currentIndex(), 0)};
        for (int i = 0; i < tabBar->count() && shapes.size() < 2; ++i)
            if (i != shapes.front()) shapes.push_back(i);
        for (int i : shapes) {
            QStyleOptionTab option;
            NightPixelsTabOption::Init(tabBar, &option, i);
            read("tab", option, true, absent, control(QStyle::CE_TabBarTabShape));
        }
    } else if (auto* field = qobject_cast<QLineEdit*>(w); field && field->hasFrame()) {
        QStyleOptionFrame option;
        NightPixelsOptionOf<QLineEdit, QStyleOptionFrame>::Init(field, &option);
        read("frame", option, true, notTicked, primitive(QStyle::PE_FrameLineEdit));
    } else if (auto* header = qobject_cast<QHeaderView*>(w); header && header->isSortIndicatorShown()) {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect = QRect(0, 0, 24, std::max(header->height(), 8));
        option.sortIndicator = QStyleOptionHeader::SortDown;
        read("arrow", option, false, inOtherInk, primitive(QStyle::PE_IndicatorHeaderArrow));
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        bool ticks = false, branches = false;
        for (int row = 0; row < std::min(model->rowCount(root), 200); ++row) {
            const QModelIndex index = model->index(row, 0, root);
            ticks = ticks || index.data(Qt::CheckStateRole).isValid();
            branches = branches || model->hasChildren(index);
        }
        const int rowHeight = std::max(view->sizeHintForRow(0), 16);
        if (ticks) {
            QStyleOptionViewItem option;
            WindowFitItemOption::Init(view, &option);
            const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, view);
            option.rect = QRect(0, 0, side, side);
            read("tick", option, true, onAndOff, primitive(QStyle::PE_IndicatorItemViewItemCheck));
            read("box", option, true, notTicked, primitive(QStyle::PE_IndicatorItemViewItemCheck));
        }
        auto* tree = qobject_cast<QTreeView*>(view);
        if (branches && tree && tree->rootIsDecorated()) {
            QStyleOption option;
            option.initFrom(view->viewport());
            option.rect = QRect(0, 0, std::max(tree->indentation(), 8), rowHeight);
            option.state |= QStyle::State_Item | QStyle::State_Children;
            read("arrow", option, false, inOtherInk, primitive(QStyle::PE_IndicatorBranch));
        }
    }
    // The frame of a text box or a list, as the frame alone draws it.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->frameWidth() > 0) {
        QStyleOptionFrame option;
        NightPixelsOptionOf<QFrame, QStyleOptionFrame>::Init(area, &option);
        read("frame", option, true, notTicked, [style, w](const auto& o, QPainter& p) {
            if (o.rect.isValid()) style->drawControl(QStyle::CE_ShapedFrame, &o, &p, w);
        });
    }
    return marks;
}

// The marks and arrows of a window's controls (MarksOf) that read below `minimum` against their
// ground, as "QRadioButton radio1022: greyed dot #6c0000 on #000000 reads at 1.80:1", each control
// once at its faintest; when `read` is given, every mark read goes there too, with its control.
inline QStringList FaintMarks(QWidget* window, double minimum,
                              std::vector<std::pair<QString, MarkRead>>* read = nullptr) {
    QStringList faint;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || IsColourSample(w)) continue;
        std::optional<MarkRead> faintest;
        for (const MarkRead& mark : MarksOf(w)) {
            if (read) read->emplace_back(WindowFitName(w), mark);
            if (!faintest || mark.contrast.ratio < faintest->contrast.ratio) faintest = mark;
        }
        if (faintest && faintest->contrast.ratio < minimum)
            faint << QString("%1: %2%3 %4")
                         .arg(WindowFitName(w), faintest->greyed ? QStringLiteral("greyed ") : QString(),
                              faintest->what, ContrastText(faintest->contrast));
    }
    return faint;
}
