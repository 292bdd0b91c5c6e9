// The night style: outside the night palette it draws as the style it wraps; in it, pictures are
// shaded red and greyed menu items and rows stand on black.
#include "NightPixels.h"
#include "NightStyle.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A night palette as the program's red scheme makes it: black faces, red texts, dark red fields,
// grey texts in a dimmer red.
QPalette NightPalette() {
    QPalette p = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, Qt::black);
        p.setColor(group, QPalette::Button, Qt::black);
        p.setColor(group, QPalette::Base, QColor(128, 0, 0));
        p.setColor(group, QPalette::Light, Qt::red);
        p.setColor(group, QPalette::Dark, Qt::red);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(group, role, group == QPalette::Disabled ? QColor(161, 0, 0) : QColor(Qt::red));
    }
    p.setColor(QPalette::Disabled, QPalette::Base, Qt::black);
    return p;
}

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

}  // namespace
