// The night (red) scheme where the palette alone does not reach: the widget style takes a few
// colours and pictures of its own. While the application's palette is the night palette (red on
// black), this style, wrapped around the platform's own, draws
// - menus on the face colour (black), not on a lightened field colour, and grey text without an
//   etched shadow in the light colour (full red, which would make it look enabled), so that grey
//   menu items read as well as grey text on any other face;
// - a greyed (disabled) row of a list or tree on the disabled field colour (black), for the same
//   reason: its dim red would not read on the dark red of the field; and the mark of the current
//   row as an edge, not as a pale wash over the row;
// - every picture it is given (the standard icons of message boxes and dialog buttons, the
//   icons of buttons, menus, tabs, lists and trees) in shades of red: a picture drawn for the
//   night (red alone) keeps its reds, any other takes its brightness in red, so that its mark
//   keeps its contrast (the white cross on the error sign's red disc), with its brightest part as
//   bright as the text beside it (full red; a greyed picture's, the red of greyed text);
// - the marks that say a state (the dot of a chosen radio button, a tick) and every arrow (of spin
//   boxes, drop-down lists, scroll bars, menus, trees, tool buttons, sorted columns) in the text
//   colour itself, as the text is (full red, the dim red of greyed text for a greyed control),
//   where the wrapped style draws them fainter than the text;
// - the edges of what shows where a control is, ticked or not, enabled or greyed (the box of a
//   check box, the ring of a radio button, the frame of a field, a spin box, a list or a text box,
//   the handle and the groove of a scroll bar or a slider, the frame of a group, the tabs of a
//   sheet and the frame of their page, a push button, a drop-down list one cannot type in), in the
//   colour of their text too, where the wrapped style draws them in shades of the black face (a
//   group's frame a grey); a group's frame, a tab and a slider's parts where the wrapped style
//   puts them; and so a slider's tick marks, the grips of toolbars and of windows' corners and a
//   toolbar's edge line, which it draws in a shade of the face or a light one over it;
// - whatever the wrapped style draws in colours of its own (the separators of toolbars, the
//   frames of ticked buttons, the pink edge it derives from the red highlight, the face of the
//   default button) in reds: each element is drawn into a layer whose other colours are turned
//   to red before it is laid onto the window;
// - text fields the same way, through an effect on each, so that the text cursor, which the
//   toolkit draws as the inverse of the field's dark red (a cyan bar), is a red one;
// - the ground around the pages of a print preview in the window's face (black), not the
//   preview's own light grey; the pages stay the pages that print.
// Outside the night palette it draws exactly as the style it wraps.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

// The night palette: black faces with pure red text, nothing of another hue.
bool IsNightPalette(const QPalette& palette);

// A picture in shades of red, as the night style draws it (see above); `strength` scales the red
// (a disabled picture is drawn dimmer).
QImage NightShaded(const QImage& image, double strength = 1.0);

// `icon` drawn in shades of red while the application's palette is the night palette, and as
// itself otherwise.
QIcon NightIcon(const QIcon& icon);

class CNightStyle : public QProxyStyle {
public:
    // Wraps a new instance of the style named `baseStyle` (the application's current style).
    explicit CNightStyle(const QString& baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                        const QPixmap& pixmap) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap icon, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawSlider(const QStyleOptionSlider& slider, QPainter* painter, const QWidget* widget) const;
};

// Makes the application's style a night style around the style it has (once; later calls keep
// it). The night style follows the application's palette, so nothing needs undoing when the
// palette changes back.
void InstallNightStyle();
