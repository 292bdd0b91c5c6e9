// The night style: outside the night palette it draws as the style it wraps; in it, pictures are
// shaded red (keeping their marks), greyed menu items and rows stand on black, and whatever the
// wrapped style draws in colours of its own (lines, grips, focus edges, the default button's
// face), the text cursor of a field and the ground of a print preview are red or black too.
#include "NightPalette.h"
#include "NightPixels.h"
#include "NightStyle.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A menu with a greyed item and a list with a greyed row, in `style`, as drawn.
QImage Drawn(QStyle* style) {
    QMenu menu;
    menu.setStyle(style);
    menu.addAction("Zoom In");
    menu.addAction("Sync")->setEnabled(false);
    menu.popup(QPoint(0, 0));
    FlushEvents();
    const QImage menuImage = menu.grab().toImage();
    menu.hide();
    QListWidget list;
    list.setStyle(style);
    list.addItem("Bayer: alpha Ori");
    list.addItem("HD: not in the data folder");
    list.item(1)->setFlags(Qt::NoItemFlags);
    list.resize(200, 80);
    list.show();
    FlushEvents();
    const QImage listImage = list.viewport()->grab().toImage();
    QImage both(std::max(menuImage.width(), listImage.width()), menuImage.height() + listImage.height(),
                QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, menuImage);
    painter.drawImage(0, menuImage.height(), listImage);
    return both;
}

TEST(NightStyle, DrawsAsTheStyleItWrapsOutsideTheNightPalette) {
    ASSERT_FALSE(IsNightPalette(QApplication::palette()));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QApplication::style()->name()));
    CNightStyle night(QApplication::style()->name());
    EXPECT_EQ(Drawn(plain.get()), Drawn(&night));
    // Its standard pictures are the wrapped style's own.
    for (QStyle::StandardPixmap picture : {QStyle::SP_DialogOkButton, QStyle::SP_MessageBoxWarning}) {
        const QImage own = plain->standardIcon(picture).pixmap(32, 32).toImage();
        EXPECT_EQ(night.standardIcon(picture).pixmap(32, 32).toImage(), own) << picture;
    }
}

TEST(NightStyle, InTheNightPaletteGreyedItemsAndRowsReadAndPicturesAreRed) {
    const QPalette normal = QApplication::palette();
    QApplication::setPalette(NightPalette());
    CNightStyle night(QApplication::style()->name());
    const double readable = ContrastRatio(QColor(161, 0, 0), Qt::black);
    QMenu menu;
    menu.setStyle(&night);
    menu.addAction("Zoom In");
    menu.addAction("Sync")->setEnabled(false);
    const QStringList menuFaults = MenuFindings(&menu, "menu", readable);
    QListWidget list;
    list.setStyle(&night);
    list.addItem("Bayer: alpha Ori");
    list.addItem("HD: not in the data folder");
    list.item(1)->setFlags(Qt::NoItemFlags);
    list.item(1)->setIcon(night.standardIcon(QStyle::SP_FileIcon));
    list.resize(240, 80);
    list.show();
    FlushEvents();
    const QStringList rowFaults = RowFindings(&list, readable);
    const QImage ok = night.standardIcon(QStyle::SP_DialogOkButton).pixmap(32, 32).toImage();
    const QImage greyedOk =
        night.standardIcon(QStyle::SP_DialogOkButton).pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
    QApplication::setPalette(normal);
    EXPECT_TRUE(menuFaults.isEmpty()) << menuFaults.join("\n").toStdString();
    EXPECT_TRUE(rowFaults.isEmpty()) << rowFaults.join("\n").toStdString();
    EXPECT_EQ(NotRedPixels(ok, ok.rect()).toStdString(), "");
    EXPECT_EQ(NotRedPixels(greyedOk, greyedOk.rect()).toStdString(), "");
}

// Gives `widget` and everything in it `style` (a widget's style does not pass to its children).
void SetStyleOfAll(QWidget* widget, QStyle* style) {
    widget->setStyle(style);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setStyle(style);
}

// The application's palette made the night palette (or `palette`) while it lives.
class NightPaletteOn {
public:
    explicit NightPaletteOn(const QPalette& palette = NightPalette()) : m_Saved(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~NightPaletteOn() { QApplication::setPalette(m_Saved); }
    NightPaletteOn(const NightPaletteOn&) = delete;
    NightPaletteOn& operator=(const NightPaletteOn&) = delete;

private:
    QPalette m_Saved;
};

// The pixels of a field's cursor place that change when the field takes the keyboard: the
// cursor as drawn (the place lies inside the field's frame).
int CursorPixelsDrawn(QWidget* field, QWidget* elsewhere) {
    QWidget* page = TextFieldPage(field);
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const qreal ratio = page->devicePixelRatioF();
    const QRect pixels((QPointF(cursor.topLeft()) * ratio).toPoint(),
                       (QSizeF(cursor.size()) * ratio).toSize());
    const QImage with = page->grab().toImage().copy(pixels);
    if (!GiveFocus(elsewhere)) return -1;
    FlushEvents();
    const QImage without = page->grab().toImage().copy(pixels);
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) ++changed;
    return changed;
}

// The text cursor of every kind of field, with the keyboard in it: in the night palette a red
// bar, where the toolkit draws the inverse of the field's dark red (a cyan bar); outside it, the
// field as the wrapped style draws it.
TEST(NightStyle, TextCursorsAreRed) {
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> make;  // the field, made in the window given
    } fields[] = {
        {"one-line field", [](QWidget* w) { return new QLineEdit("Vega", w); }},
        {"text box", [](QWidget* w) { return new QTextEdit("Vega", w); }},
        {"plain text box", [](QWidget* w) { return new QPlainTextEdit("Vega", w); }},
        {"spin box", [](QWidget* w) { return (new QSpinBox(w))->findChild<QLineEdit*>(); }},
        {"drop-down list one types in",
         [](QWidget* w) {
             auto* combo = new QComboBox(w);
             combo->setEditable(true);
             combo->addItem("Vega");
             return combo->lineEdit();
         }},
    };
    const SteadyTextCursors steady;
    for (const auto& kind : fields) {
        SCOPED_TRACE(kind.name);
        for (bool night : {false, true}) {
            SCOPED_TRACE(night ? "night palette" : "own palette");
            std::optional<NightPaletteOn> palette;
            if (night) palette.emplace();
            CNightStyle nightStyle(QApplication::style()->name());
            const std::unique_ptr<QStyle> plain(QStyleFactory::create(QApplication::style()->name()));
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            QWidget* field = kind.make(&window);
            QWidget* outer = field;
            while (outer->parentWidget() != &window)
                outer = outer->parentWidget();
            layout->addWidget(outer);
            auto* elsewhere = new QPushButton("Close", &window);
            layout->addWidget(elsewhere);
            window.resize(260, 160);
            SetStyleOfAll(&window, &nightStyle);
            window.show();
            ASSERT_TRUE(GiveFocus(field));
            FlushEvents();
            if (night) {
                bool read = false;
                EXPECT_EQ(CursorFinding(field, &read).toStdString(), "");
                EXPECT_TRUE(read);
                EXPECT_GE(CursorPixelsDrawn(field, elsewhere), 5) << "no cursor drawn";
            } else {
                const QImage drawn =
                    TextFieldPage(field)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
                SetStyleOfAll(&window, plain.get());
                FlushEvents();
                EXPECT_EQ(TextFieldPage(field)->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                          drawn);
            }
        }
    }
}

// What the wrapped style draws in colours of its own, made for a light palette: the lines above
// and below a main window's toolbar and its grip (white, a little see-through: grey on black), the
// edge of a highlighted menu item and the frame of a field with the keyboard (a pink the style
// derives from the red highlight), the default button's face and edge; and, drawn the same way,
// frames, tabs, slider and check box. Each is red or black in the night palette.
TEST(NightStyle, LinesFramesAndFacesOfTheStyleAreRed) {
    const NightPaletteOn palette;
    CNightStyle night(QApplication::style()->name());
    const struct {
        const char* name;
        // Builds the case in the window given and returns what to look at, drawn (after the
        // keyboard is given to its focus widget, where it has one).
        std::function<QWidget*(QMainWindow*)> make;
    } cases[] = {
        {"toolbar with its grip and a ticked button",
         [](QMainWindow* w) {
             QToolBar* bar = w->addToolBar("Modify View");
             QAction* lock = bar->addAction("Lock");
             lock->setCheckable(true);
             lock->setChecked(true);
             bar->addSeparator();
             bar->addAction("Flip");
             return bar;
         }},
        {"menu bar",
         [](QMainWindow* w) {
             w->menuBar()->addMenu("&File");
             w->menuBar()->addMenu("&View");
             return w->menuBar();
         }},
        {"default button",
         [](QMainWindow* w) {
             auto* ok = new QPushButton("OK", w);
             ok->setDefault(true);
             w->setCentralWidget(ok);
             return ok;
         }},
        {"field with the keyboard",
         [](QMainWindow* w) {
             auto* field = new QLineEdit("Vega", w);
             w->setCentralWidget(field);
             w->setFocusProxy(field);
             return field;
         }},
        {"check box with the keyboard",
         [](QMainWindow* w) {
             auto* box = new QCheckBox("Grid", w);
             w->setCentralWidget(box);
             w->setFocusProxy(box);
             return box;
         }},
        {"tabs, frame and slider",
         [](QMainWindow* w) {
             auto* tabs = new QTabWidget(w);
             auto* page = new QGroupBox("Stars", tabs);
             auto* slider = new QSlider(Qt::Horizontal, page);
             (new QVBoxLayout(page))->addWidget(slider);
             tabs->addTab(page, "Display");
             tabs->addTab(new QWidget(tabs), "Labels");
             w->setCentralWidget(tabs);
             return tabs;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow window;
        QWidget* looked = c.make(&window);
        window.resize(320, 200);
        SetStyleOfAll(&window, &night);
        window.show();
        if (window.focusProxy()) {
            ASSERT_TRUE(GiveFocus(window.focusProxy()));
            // As when the keyboard moved it there: the style marks the focus then.
            window.focusProxy()->setFocus(Qt::TabFocusReason);
        }
        FlushEvents();
        const QImage drawn = looked->grab().toImage();
        EXPECT_EQ(NotRedPixels(drawn, drawn.rect()).toStdString(), "");
    }
    // A highlighted menu item.
    QMenu menu;
    menu.setStyle(&night);
    menu.addAction("Zoom In");
    menu.addAction("Zoom Out");
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(WaitUntil([&menu] { return menu.isVisible(); }));
    menu.setActiveAction(menu.actions().front());
    FlushEvents();
    const QImage drawn = menu.grab().toImage();
    menu.hide();
    EXPECT_EQ(NotRedPixels(drawn, drawn.rect()).toStdString(), "") << "highlighted menu item";
}

// A print preview lays its pages on a light grey ground of its own; in the night palette the
// ground is the window's black face, and the page stays the page that prints (white).
TEST(NightStyle, APrintPreviewStandsOnTheNightFace) {
    const NightPaletteOn palette;
    CNightStyle night(QApplication::style()->name());
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog preview(&printer);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [](QPrinter* p) {
        QPainter painter(p);
        painter.drawText(QPointF(100, 100), "Orion");
    });
    SetStyleOfAll(&preview, &night);
    preview.resize(640, 480);
    preview.show();
    auto* view = preview.findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([view] { return view->scene() && !view->scene()->items().isEmpty(); }));
    FlushEvents();
    const QStringList faults = NotRedInWindow(&preview);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    // The page: white where nothing is printed.
    const QImage shown = view->viewport()->grab().toImage();
    const QGraphicsItem* page = view->scene()->items().front();
    const QPoint inside = view->mapFromScene(page->sceneBoundingRect().center() +
                                             QPointF(0, page->sceneBoundingRect().height() / 4));
    EXPECT_EQ(QColor(shown.pixel(inside)), QColor(Qt::white));
    preview.reject();
}

// A picture in the night keeps its mark: the cross of a red disc, the letter of a blue one, as the
// error and information signs draw them, and a dark mark drawn for a light face shows on black. A
// picture drawn for the night (red alone) is unchanged.
TEST(NightStyle, ShadedPicturesKeepTheirMarks) {
    const auto sign = [](QColor disc, QColor mark) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(disc);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(1, 1, 30, 30));
        painter.setPen(QPen(mark, 4));
        painter.drawLine(10, 10, 22, 22);
        painter.drawLine(22, 10, 10, 22);
        return image;
    };
    const struct {
        const char* name;
        QImage picture;
    } signs[] = {
        {"error sign", sign(Qt::red, Qt::white)},
        {"information sign", sign(Qt::blue, Qt::white)},
        {"warning sign", sign(Qt::yellow, Qt::black)},
    };
    for (const auto& s : signs) {
        const QImage shaded = NightShaded(s.picture);
        EXPECT_EQ(LostMark(s.picture, shaded).toStdString(), "") << s.name;
        EXPECT_EQ(NotRedPixels(shaded, shaded.rect()).toStdString(), "") << s.name;
    }
    const QImage forTheNight = sign(Qt::red, QColor(96, 0, 0));
    EXPECT_EQ(NightShaded(forTheNight), forTheNight.convertToFormat(QImage::Format_ARGB32));

    // A black cross on nothing (a Close button's icon, drawn for a light face) shows on the
    // night's black face; a dark photograph (the sky, one star) keeps its dark sky.
    QImage cross(32, 32, QImage::Format_ARGB32);
    cross.fill(Qt::transparent);
    {
        QPainter painter(&cross);
        painter.setPen(QPen(QColor(20, 20, 20), 4));
        painter.drawLine(6, 6, 26, 26);
        painter.drawLine(26, 6, 6, 26);
    }
    QImage onBlack(cross.size(), QImage::Format_ARGB32);
    onBlack.fill(Qt::black);
    QPainter(&onBlack).drawImage(0, 0, NightShaded(cross));
    EXPECT_GE(ContrastRatio(QColor(onBlack.pixel(16, 16)), Qt::black), 3.0)
        << QColor(onBlack.pixel(16, 16)).name().toStdString();
    QImage sky(32, 32, QImage::Format_ARGB32);
    sky.fill(QColor(10, 10, 30));
    sky.setPixel(16, 16, qRgb(255, 255, 255));
    const QImage nightSky = NightShaded(sky);
    EXPECT_EQ(QColor(nightSky.pixel(2, 2)), QColor(12, 0, 0)) << "the sky stays dark";
    EXPECT_EQ(QColor(nightSky.pixel(16, 16)), QColor(255, 0, 0)) << "the star stays bright";
}

// A picture's brightest part is drawn as bright as the text beside it: full red on an enabled
// button, menu item or tool button, the red of greyed text on a greyed one, whatever red the
// palette gives greyed text and however bright or faint the picture itself is (the page arrows of
// a print preview are a light grey, the style's own OK picture a mid grey), and the rest in
// proportion. (Shaded by their brightness alone, the OK picture read at 2.5:1 enabled, and a
// greyed picture fainter than greyed text kept its faintness.) A picture drawn for the night
// (red alone) keeps its reds, greyed never brighter than greyed text.
TEST(NightStyle, PicturesAreAsBrightAsTheTextBesideThem) {
    const struct {
        int brightest, dim;  // the greys (or reds) of the picture's brightest and of its dim part
        bool redAlone;
    } pictures[] = {{255, 128, false}, {215, 100, false}, {160, 80, false},
                    {100, 50, false},  {255, 128, true},  {100, 50, true}};
    for (const auto& picture : pictures) {
        QImage image(8, 8, QImage::Format_ARGB32);
        const auto grey = [&picture](int level) {
            return picture.redAlone ? qRgb(level, 0, 0) : qRgb(level, level, level);
        };
        image.fill(grey(picture.dim));
        image.setPixel(4, 4, grey(picture.brightest));
        const QIcon icon = NightIcon(QIcon(QPixmap::fromImage(image)));
        for (int greyed : {0, 161, 176}) {
            SCOPED_TRACE(testing::Message()
                         << "brightest " << picture.brightest << (picture.redAlone ? " red alone" : "")
                         << ", " << (greyed ? "greyed, greyed text " + std::to_string(greyed) : "enabled"));
            QPalette p = NightPalette();
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                p.setColor(QPalette::Disabled, role, QColor(greyed ? greyed : 161, 0, 0));
            const NightPaletteOn palette(p);
            const QImage drawn =
                icon.pixmap(QSize(8, 8), 1.0, greyed ? QIcon::Disabled : QIcon::Normal).toImage();
            const int asText = greyed ? greyed : 255;
            const int brightest = !picture.redAlone ? asText
                                  : greyed          ? std::min(picture.brightest, greyed)
                                                    : picture.brightest;
            EXPECT_EQ(QColor(drawn.pixel(4, 4)), QColor(brightest, 0, 0));
            const int dim =
                static_cast<int>(std::lround(picture.dim * double(brightest) / picture.brightest));
            EXPECT_NEAR(qRed(drawn.pixel(0, 0)), dim, 1);
            EXPECT_EQ(qGreen(drawn.pixel(0, 0)) + qBlue(drawn.pixel(0, 0)), 0);
        }
    }
}

// A pixel already red keeps its red; any other takes its brightness in red; transparency stays.
TEST(NightStyle, ShadedPictures) {
    const struct {
        QRgb in, out;
    } cases[] = {
        {qRgba(255, 0, 0, 255), qRgba(255, 0, 0, 255)},      // red stays
        {qRgba(161, 0, 0, 128), qRgba(161, 0, 0, 128)},      // a dim, half-covered red stays
        {qRgba(255, 255, 255, 255), qRgba(255, 0, 0, 255)},  // white: full red
        {qRgba(0, 128, 0, 255), qRgba(75, 0, 0, 255)},       // green: 0.587 x 128
        {qRgba(0, 0, 255, 255), qRgba(29, 0, 0, 255)},       // blue: 0.114 x 255
        {qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},              // transparent
    };
    for (const auto& c : cases) {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, c.in);
        EXPECT_EQ(NightShaded(image).pixel(0, 0), c.out)
            << QColor::fromRgba(c.in).name(QColor::HexArgb).toStdString();
    }
    QImage white(1, 1, QImage::Format_ARGB32);
    white.fill(Qt::white);
    EXPECT_EQ(NightShaded(white, 161.0 / 255.0).pixel(0, 0), qRgba(161, 0, 0, 255)) << "greyed: the dim red";
}

// A window with a control of every kind that shows a state by a mark or shows an arrow: a chosen
// radio button, a ticked check box and a checkable group, a spin box, drop-down lists (one typed
// in, and a date one with its calendar among them), a list with ticks, a tree with branches and a
// sorted column, tool buttons with an arrow and with a menu, a scroll bar, and a greyed tool button
// whose picture is a light grey (no part of it white), as a print preview's page arrows are; and
// fields with frames (a one-line field, a text box, the list and the tree), a push button with the
// style's own OK picture, a slider with tick marks every 5 at 0 (as the background image's White
// is at first) and the grip in the window's corner.
void MakeMarkedControls(QWidget* window) {
    auto* layout = new QGridLayout(window);
    auto* radio = new QRadioButton("Central eclipses only", window);
    radio->setChecked(true);
    layout->addWidget(radio, 0, 0);
    auto* check = new QCheckBox("Show grid", window);
    check->setChecked(true);
    layout->addWidget(check, 1, 0);
    auto* group = new QGroupBox("Horizon", window);
    group->setCheckable(true);
    (new QVBoxLayout(group))->addWidget(new QLabel("Fill", group));
    layout->addWidget(group, 2, 0);
    layout->addWidget(new QSpinBox(window), 3, 0);
    auto* combo = new QComboBox(window);
    combo->addItem("Hours");
    layout->addWidget(combo, 4, 0);
    auto* date = new QDateEdit(window);
    date->setCalendarPopup(true);
    layout->addWidget(date, 5, 0);
    auto* search = new QComboBox(window);
    search->setEditable(true);
    search->addItem("M 31");
    layout->addWidget(search, 10, 0);
    auto* white = new QSlider(Qt::Horizontal, window);
    white->setRange(0, 30);
    white->setTickPosition(QSlider::TicksBelow);
    white->setTickInterval(5);
    layout->addWidget(white, 10, 1);
    layout->addWidget(new QSizeGrip(window), 11, 1, Qt::AlignRight | Qt::AlignBottom);
    auto* list = new QListWidget(window);
    for (int i = 0; i < 30; ++i) {
        list->addItem(QString("Level %1").arg(i + 1));
        list->item(i)->setCheckState(i % 2 ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list, 0, 1, 4, 1);
    auto* tree = new QTreeWidget(window);
    auto* top = new QTreeWidgetItem(tree, QStringList{"Galaxies"});
    new QTreeWidgetItem(top, QStringList{"M 31"});
    tree->setSortingEnabled(true);
    layout->addWidget(tree, 4, 1, 3, 1);
    auto* back = new QToolButton(window);
    back->setArrowType(Qt::LeftArrow);
    layout->addWidget(back, 6, 0);
    auto* menu = new QToolButton(window);
    menu->setText("Levels");
    menu->setMenu(new QMenu(menu));
    menu->setPopupMode(QToolButton::MenuButtonPopup);
    layout->addWidget(menu, 7, 0);
    QImage arrow(24, 24, QImage::Format_ARGB32);
    arrow.fill(Qt::transparent);
    {
        QPainter painter(&arrow);
        painter.setPen(QPen(QColor(96, 96, 96), 2));
        painter.setBrush(QColor(215, 215, 215));
        painter.drawPolygon(QPolygon({{18, 4}, {6, 12}, {18, 20}}));
    }
    auto* page = new QToolButton(window);
    page->setIcon(QIcon(QPixmap::fromImage(arrow)));
    page->setIconSize(QSize(24, 24));
    page->setEnabled(false);
    layout->addWidget(page, 7, 1);
    layout->addWidget(new QLineEdit("Vega", window), 8, 0);
    auto* ok = new QPushButton(window->style()->standardIcon(QStyle::SP_DialogOkButton), "OK", window);
    layout->addWidget(ok, 8, 1);
    layout->addWidget(new QPlainTextEdit("Seeing 3", window), 9, 0, 1, 2);
    window->resize(420, 540);
}

// The night palette with greyed text in the red the program's red scheme gives it.
// The marks FaintMarks reads in `window`, counted by kind ("greyed " before a kind read on a greyed
// control), once it has checked that none of them reads below `atLeast`.
std::map<std::string, int> MarksReadByKind(QWidget* window, double atLeast) {
    std::vector<std::pair<QString, MarkRead>> read;
    const QStringList faint = FaintMarks(window, atLeast, &read);
    EXPECT_TRUE(faint.isEmpty()) << faint.join("\n").toStdString();
    std::map<std::string, int> reads;
    for (const auto& [control, mark] : read)
        ++reads[QString("%1%2").arg(mark.greyed ? "greyed " : "", mark.what).toStdString()];
    return reads;
}

QPalette ProgramNightPalette() {
    QPalette p = NightPalette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, QColor(176, 0, 0));
    return p;
}

// In the night palette every mark that says a state and every arrow, enabled or greyed, reads as
// well as greyed text does, at 2.5:1 at least against what it stands on (a dot and a tick against
// the dark red of their disc and box, an arrow against its button), and so does the picture of a
// button; in menus too, their ticks and dots and the arrows of their submenus. So does what shows
// where a control is: the ring of a radio button and the box of a check box that are not ticked,
// against the face around them, the handle of a scroll bar or a slider against its groove, a
// slider's groove and tick marks and the grip in a window's corner against the face, and the frame
// of a field (a one-line field, a spin box, a drop-down list one types in, a text box, a list, a
// tree). (The wrapped style draws them fainter than the text: the dot at 1.8:1, the arrows at
// 2.5:1 less a little (a drop-down list's at 2.49:1, beside the edge of its face in full red), the
// inside of a box or ring at 1.9:1 and a greyed one not at all, a handle at 1.06:1, a slider's
// groove and ticks and the frame of a field not at all, a grip at 1.43:1, the OK picture at 2.5:1
// less a little.)
TEST(NightStyle, MarksAndArrowsReadAtLeastAsGreyedText) {
    constexpr double kAsGreyedText = 2.5;
    const NightPaletteOn palette(ProgramNightPalette());
    CNightStyle night(QApplication::style()->name());
    QWidget window;
    MakeMarkedControls(&window);
    SetStyleOfAll(&window, &night);
    window.show();
    FlushEvents();
    // Each was read, enabled and greyed.
    const std::map<std::string, int> reads = MarksReadByKind(&window, kAsGreyedText);
    std::map<std::string, int> expected;
    for (const auto& [what, count] : std::map<std::string, int>{{"dot", 1},
                                                                {"tick", 3},
                                                                {"arrow", 9},
                                                                {"picture", 2},
                                                                {"ring", 1},
                                                                {"box", 3},
                                                                {"handle", 2},
                                                                {"frame", 7},
                                                                {"group frame", 1},
                                                                {"button", 1},
                                                                {"drop-down", 1},
                                                                {"groove", 2},
                                                                {"ticks", 1},
                                                                {"grip", 1}})
        expected[what] = expected["greyed " + what] = count;
    EXPECT_EQ(reads, expected);

    QMenu menu;
    menu.setStyle(&night);
    QAction* grid = menu.addAction("Grid");
    grid->setCheckable(true);
    grid->setChecked(true);
    auto* schemes = new QActionGroup(&menu);
    for (const char* scheme : {"Normal", "Red"}) {
        QAction* item = menu.addAction(scheme);
        item->setCheckable(true);
        schemes->addAction(item);
    }
    schemes->actions().back()->setChecked(true);
    QAction* track = menu.addAction("Auto Track");
    track->setCheckable(true);
    track->setEnabled(false);
    for (const char* title : {"Colour Scheme", "Telescope"}) {
        QMenu* submenu = menu.addMenu(title);
        submenu->setStyle(&night);
        submenu->addAction("Normal");
    }
    menu.actions().back()->setEnabled(false);
    MenuItemsRead menuRead;
    const QStringList menuFaults = MenuFindings(&menu, "menu", kAsGreyedText, &menuRead);
    EXPECT_TRUE(menuFaults.isEmpty()) << menuFaults.join("\n").toStdString();
    EXPECT_GE(menuRead.marks, 6);
}

// A main window's toolbars, on two lines, and its status bar: in the night palette the grip each
// toolbar is moved by, the edge lines of the toolbars and the grip in the status bar's corner read
// at least as well as greyed text, 2.5:1 against the face around them, enabled or greyed, as every
// other mark does, and are red. (The wrapped style draws them in a light shade it lays over any
// face, white a little see-through: a red of 90 at night, 1.43:1.)
TEST(NightStyle, GripsAndTheEdgesOfToolbarsReadAtLeastAsGreyedText) {
    constexpr double kAsGreyedText = 2.5;
    const NightPaletteOn palette(ProgramNightPalette());
    CNightStyle night(QApplication::style()->name());
    QMainWindow window;
    for (const char* title : {"Modify View", "Misc"})
        window.addToolBar(title)->addAction(title);
    window.addToolBarBreak();
    window.addToolBar("Time")->addAction("Now");
    window.setCentralWidget(new QWidget(&window));
    window.statusBar()->showMessage("Ready");
    window.resize(480, 320);
    SetStyleOfAll(&window, &night);
    window.show();
    FlushEvents();
    std::map<std::string, int> reads = MarksReadByKind(&window, kAsGreyedText);
    // (each toolbar's grip and the status bar's; each toolbar's edge lines)
    EXPECT_EQ(reads["grip"], 4);
    EXPECT_EQ(reads["greyed grip"], 4);
    EXPECT_EQ(reads["toolbar edge"], 3);
    EXPECT_EQ(reads["greyed toolbar edge"], 3);
    const QStringList notRed = NotRedInWindow(&window);
    EXPECT_TRUE(notRed.isEmpty()) << notRed.join("\n").toStdString();
}

// A window with a control of every kind whose edges show where it is and what belongs to it:
// groups (with a title, ticked by their title, greyed, and one as large as a window's middle, whose
// inside the style draws as it is), a sheet's tabs and page, push buttons (the default one, another,
// a greyed one, and one as large as a window's middle), drop-down lists one cannot type in (one of
// them greyed) and a list long enough for a scroll bar.
void MakeEdgedControls(QWidget* window) {
    auto* layout = new QGridLayout(window);
    auto* tabs = new QTabWidget(window);
    auto* general = new QWidget(tabs);
    auto* page = new QVBoxLayout(general);
    auto* charts = new QGroupBox("Charts", general);
    (new QVBoxLayout(charts))->addWidget(new QCheckBox("Show object tooltips", charts));
    page->addWidget(charts);
    auto* menu = new QGroupBox("Object menu items", general);
    menu->setCheckable(true);
    (new QVBoxLayout(menu))->addWidget(new QCheckBox("Picture", menu));
    page->addWidget(menu);
    auto* greyed = new QGroupBox("Telescope", general);
    (new QVBoxLayout(greyed))->addWidget(new QLabel("Not connected", greyed));
    greyed->setEnabled(false);
    page->addWidget(greyed);
    tabs->addTab(general, "General");
    tabs->addTab(new QWidget(tabs), "Notes");
    tabs->addTab(new QWidget(tabs), "Layout");
    layout->addWidget(tabs, 0, 0, 1, 3);
    auto* units = new QComboBox(window);
    units->addItems({"Hours", "Days"});
    layout->addWidget(units, 1, 0);
    auto* greyedUnits = new QComboBox(window);
    greyedUnits->addItems({"Hours", "Days"});
    greyedUnits->setEnabled(false);
    layout->addWidget(greyedUnits, 1, 1);
    auto* list = new QListWidget(window);
    for (int i = 0; i < 40; ++i)
        list->addItem(QString("Level %1").arg(i + 1));
    layout->addWidget(list, 2, 0, 1, 3);
    auto* large = new QGroupBox("Horizon", window);
    auto* inside = new QVBoxLayout(large);
    auto* big = new QPushButton("Fill", large);
    big->setMinimumSize(300, 150);
    inside->addWidget(big);
    layout->addWidget(large, 3, 0, 1, 3);
    auto* ok = new QPushButton("OK", window);
    ok->setDefault(true);
    layout->addWidget(ok, 4, 0);
    layout->addWidget(new QPushButton("Cancel", window), 4, 1);
    auto* apply = new QPushButton("Apply", window);
    apply->setEnabled(false);
    layout->addWidget(apply, 4, 2);
    window->resize(420, 720);
}

// The style option a tab bar paints a tab with (the bar's own, protected, function).
class TabOption : public QTabBar {
public:
    static void Init(const QTabBar* bar, QStyleOptionTab* option, int tab) {
        (bar->*(&TabOption::initStyleOption))(option, tab);
    }
};

// The sides of an edge that are not whole in `shown` (a window's picture on the night's black):
// the edge is the outermost line of the pixels within `area` (device pixels) that read at
// `minimum` or more against black; each of its `sides` ("left", "top", "right", "bottom") must so
// read along all its length. As "top: 12 of 180 pixels faint"; "no edge" when nothing reads.
QStringList BrokenSides(const QImage& shown, const QRect& area, double minimum, const QStringList& sides) {
    const auto reads = [&](int x, int y) {
        return ContrastRatio(QColor::fromRgb(shown.pixel(x, y)), Qt::black) >= minimum;
    };
    QRect edge;
    const QRect inside = area & shown.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (reads(x, y)) edge |= QRect(x, y, 1, 1);
    if (edge.isEmpty()) return {"no edge"};
    QStringList broken;
    for (const QString& side : sides) {
        const bool across = side == "top" || side == "bottom";
        const int fixed = side == "left"    ? edge.left()
                          : side == "right" ? edge.right()
                          : side == "top"   ? edge.top()
                                            : edge.bottom();
        const int from = across ? edge.left() : edge.top(), to = across ? edge.right() : edge.bottom();
        int faint = 0;
        for (int i = from; i <= to; ++i)
            if (!(across ? reads(i, fixed) : reads(fixed, i))) ++faint;
        if (faint > 0) broken << QString("%1: %2 of %3 pixels faint").arg(side).arg(faint).arg(to - from + 1);
    }
    return broken;
}

// In the night palette every edge is red, and the edges that show where a control is (the frame
// of a group, the tabs of a sheet and the frame of their page, a push button that is not the
// default, a drop-down list one cannot type in, the groove of a scroll bar) read at least as well
// as greyed text, 2.5:1 against the face around them, enabled or greyed, as the frames of fields
// do; each a whole line along its sides. (The wrapped style draws them in shades of the black
// face: at 1.06:1, a drop-down list's and a groove's outer line not at all, and a large group's
// frame, drawn as it is, grey (22, 22, 22); a large default button's face a grey pink.)
TEST(NightStyle, EveryEdgeIsRedAndReadsAtLeastAsGreyedText) {
    constexpr double kAsGreyedText = 2.5;
    const NightPaletteOn palette(ProgramNightPalette());
    CNightStyle night(QApplication::style()->name());
    QWidget window;
    MakeEdgedControls(&window);
    SetStyleOfAll(&window, &night);
    window.show();
    FlushEvents();
    const QStringList notRed = NotRedInWindow(&window);
    EXPECT_TRUE(notRed.isEmpty()) << notRed.join("\n").toStdString();
    const std::map<std::string, int> kinds = MarksReadByKind(&window, kAsGreyedText);
    for (const char* kind : {"group frame", "tab", "tab page", "button", "drop-down", "groove"}) {
        EXPECT_TRUE(kinds.count(kind)) << kind << " not read";
        EXPECT_TRUE(kinds.count(std::string("greyed ") + kind)) << "greyed " << kind << " not read";
    }

    // Each edge whole, as the window shows it.
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = window.devicePixelRatioF();
    const auto pixels = [&window, ratio](const QWidget* w, QRect rect) {
        rect.translate(w->mapTo(&window, QPoint(0, 0)));
        return QRect((QPointF(rect.topLeft()) * ratio).toPoint(), (QSizeF(rect.size()) * ratio).toSize());
    };
    const QStringList all = {"left", "top", "right", "bottom"};
    int edges = 0;
    const auto expectWhole = [&](const QWidget* w, const QRect& rect, const QStringList& sides) {
        ++edges;
        const QStringList broken = BrokenSides(shown, pixels(w, rect), kAsGreyedText, sides);
        EXPECT_TRUE(broken.isEmpty())
            << WindowFitName(w).toStdString() << ": " << broken.join("; ").toStdString();
    };
    for (QGroupBox* group : window.findChildren<QGroupBox*>()) {
        // (below its title)
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        if (group->isCheckable())
            title |= group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox,
                                                    group);
        QRect frame = group->rect();
        frame.setTop(title.bottom() + 1);
        expectWhole(group, frame, all);
    }
    for (QPushButton* button : window.findChildren<QPushButton*>())
        expectWhole(button, button->rect(), all);
    for (QComboBox* combo : window.findChildren<QComboBox*>())
        expectWhole(combo, combo->rect(), all);
    // A tab, as the style draws its shape alone (in the window its neighbours and its page's frame
    // touch it): open towards its page.
    auto* tabs = window.findChild<QTabWidget*>();
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        QStyleOptionTab option;
        TabOption::Init(bar, &option, i);
        option.rect.moveTopLeft(QPoint(0, 0));
        QImage alone((QSizeF(option.rect.size()) * ratio).toSize(), QImage::Format_ARGB32);
        alone.setDevicePixelRatio(ratio);
        alone.fill(Qt::black);
        QPainter painter(&alone);
        bar->style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, bar);
        painter.end();
        ++edges;
        const QStringList broken = BrokenSides(alone, alone.rect(), kAsGreyedText, {"left", "top", "right"});
        EXPECT_TRUE(broken.isEmpty()) << "tab " << i << ": " << broken.join("; ").toStdString();
    }
    // (the page's frame below the tabs; above, the current tab is open to its page)
    QRect page = tabs->rect();
    page.setTop(bar->geometry().bottom() + 1);
    expectWhole(tabs, page, {"left", "right", "bottom"});
    auto* scrollBar = window.findChild<QListWidget*>()->verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(scrollBar);
    option.orientation = Qt::Vertical;
    option.minimum = scrollBar->minimum();
    option.maximum = scrollBar->maximum();
    option.pageStep = scrollBar->pageStep();
    option.sliderPosition = option.sliderValue = scrollBar->value();
    option.subControls = QStyle::SC_All;
    expectWhole(scrollBar,
                scrollBar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove,
                                                   scrollBar),
                all);
    EXPECT_EQ(edges, 15);
}

// Outside the night palette the marks, arrows and edges are the wrapped style's own.
TEST(NightStyle, MarksAndArrowsOutsideTheNightPaletteAreTheWrappedStyles) {
    ASSERT_FALSE(IsNightPalette(QApplication::palette()));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QApplication::style()->name()));
    CNightStyle night(QApplication::style()->name());
    const struct {
        const char* name;
        void (*make)(QWidget*);
    } windows[] = {{"marked controls", MakeMarkedControls}, {"edged controls", MakeEdgedControls}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QWidget window;
        w.make(&window);
        window.show();
        std::vector<QImage> drawn;
        for (QStyle* style : {static_cast<QStyle*>(plain.get()), static_cast<QStyle*>(&night)}) {
            SetStyleOfAll(&window, style);
            FlushEvents();
            drawn.push_back(window.grab().toImage());
        }
        EXPECT_EQ(drawn[0], drawn[1]);
    }
}

}  // namespace
