#include "NightStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

#include <cmath>

namespace {

// A greyed picture is drawn as bright as grey text: the scheme's dim red (161) of its full red.
constexpr double kDisabledStrength = 161.0 / 255.0;

bool NightNow() {
    return IsNightPalette(QGuiApplication::palette());
}

QPixmap ShadedPixmap(const QPixmap& pixmap, double strength) {
    if (pixmap.isNull()) return pixmap;
    QPixmap shaded = QPixmap::fromImage(NightShaded(pixmap.toImage(), strength));
    shaded.setDevicePixelRatio(pixmap.devicePixelRatio());
    return shaded;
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
                            mode == QIcon::Disabled ? kDisabledStrength : 1.0);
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
    for (int y = 0; y < shaded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shaded.scanLine(y));
        for (int x = 0; x < shaded.width(); ++x) {
            const QRgb p = line[x];
            // A red pixel keeps its red; any other takes its brightness (ITU-R BT.601 weights).
            const double red = qGreen(p) == 0 && qBlue(p) == 0
                                   ? qRed(p)
                                   : 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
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
    if (option && IsNightPalette(option->palette)) {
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
        if (element == PE_PanelItemViewItem && !(option->state & State_Enabled)) {
            // A greyed row stands on the ground of a greyed field.
            painter->fillRect(option->rect, option->palette.brush(QPalette::Disabled, QPalette::Base));
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CNightStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (!option || !IsNightPalette(option->palette)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Draws the element with the picture of its option made a night icon; false when the option
    // is not an Option.
    const auto drawWithNightIcon = [&]<typename Option>(QIcon Option::*icon) {
        const auto* o = qstyleoption_cast<const Option*>(option);
        if (!o) return false;
        Option copy = *o;
        copy.*icon = NightIcon(copy.*icon);
        QProxyStyle::drawControl(element, &copy, painter, widget);
        return true;
    };
    bool drawn = false;
    switch (element) {
        case CE_ItemViewItem:
            drawn = drawWithNightIcon(&QStyleOptionViewItem::icon);
            break;
        case CE_PushButton:
        case CE_PushButtonLabel:
        case CE_CheckBox:
        case CE_CheckBoxLabel:
        case CE_RadioButton:
        case CE_RadioButtonLabel:
            drawn = drawWithNightIcon(&QStyleOptionButton::icon);
            break;
        case CE_ToolButtonLabel:
            drawn = drawWithNightIcon(&QStyleOptionToolButton::icon);
            break;
        case CE_MenuItem:
        case CE_MenuBarItem:
            drawn = drawWithNightIcon(&QStyleOptionMenuItem::icon);
            break;
        case CE_TabBarTab:
        case CE_TabBarTabLabel:
            drawn = drawWithNightIcon(&QStyleOptionTab::icon);
            break;
        case CE_ComboBoxLabel:
            drawn = drawWithNightIcon(&QStyleOptionComboBox::currentIcon);
            break;
        case CE_Header:
        case CE_HeaderLabel:
            drawn = drawWithNightIcon(&QStyleOptionHeader::icon);
            break;
        case CE_ToolBoxTab:
        case CE_ToolBoxTabLabel:
            drawn = drawWithNightIcon(&QStyleOptionToolBox::icon);
            break;
        default:
            break;
    }
    if (drawn) return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CNightStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                 const QPixmap& pixmap) const {
    QProxyStyle::drawItemPixmap(painter, rect, alignment, NightNow() ? ShadedPixmap(pixmap, 1.0) : pixmap);
}

QIcon CNightStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const {
    return NightIcon(QProxyStyle::standardIcon(icon, option, widget));
}

QPixmap CNightStyle::standardPixmap(StandardPixmap icon, const QStyleOption* option,
                                    const QWidget* widget) const {
    const QPixmap pixmap = QProxyStyle::standardPixmap(icon, option, widget);
    return NightNow() ? ShadedPixmap(pixmap, 1.0) : pixmap;
}

QPixmap CNightStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                         const QStyleOption* option) const {
    if (!NightNow()) return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    return ShadedPixmap(pixmap, mode == QIcon::Disabled ? kDisabledStrength : 1.0);
}

int CNightStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    if (hint == SH_EtchDisabledText && NightNow()) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void InstallNightStyle() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<CNightStyle*>(current)) return;
    QApplication::setStyle(new CNightStyle(current ? current->name() : QString()));
}
