// Colour schemes, the colour and font dialogs, and what shut-down writes of them.
#include "AppFixture.h"
#include "ColourListDlg.h"
#include "CommandIds.h"
#include "FontConvert.h"
#include "FontListDlg.h"
#include "NightPixels.h"
#include "NightStyle.h"
#include "WindowFit.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

namespace {

// Counts how often the program's palette changes.
class PaletteWatch : public QObject {
public:
    PaletteWatch() { qApp->installEventFilter(this); }
    ~PaletteWatch() override { qApp->removeEventFilter(this); }
    int changes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp) ++changes;
        return false;
    }
};

class ColoursTest : public AppFixture {
protected:
    bool Checked(int id) {
        app->Commands().Update(id, true);
        return app->Commands().Action(id)->isChecked();
    }
};

TEST_F(ColoursTest, SchemesChangeTheProgramsPaletteOnlyFromAndToRed) {
    ASSERT_TRUE(Start());
    const QPalette normal = QApplication::palette();
    PaletteWatch watch;
    EXPECT_TRUE(Checked(cmd::MViewColourNormal));

    // Red twice: the colours change once.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    EXPECT_EQ(watch.changes, 1);
    EXPECT_EQ(app->ColourScheme, 2);
    EXPECT_EQ(GetProfileInt("Preferences", "ColourSetting", -1), 2);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), QColor(128, 0, 0));
    EXPECT_EQ(Frame()->MdiArea()->background().color(), QColor(0, 0, 0));
    EXPECT_TRUE(Checked(cmd::MViewColourRed));
    EXPECT_FALSE(Checked(cmd::MViewColourNormal));

    // Black and white from red puts the colours back first.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourMono));
    EXPECT_EQ(watch.changes, 2);
    EXPECT_EQ(QApplication::palette(), normal);
    EXPECT_EQ(app->ColourScheme, 1);
    EXPECT_EQ(GetProfileInt("Preferences", "ColourSetting", -1), 1);
    // Normal from black and white changes no colours.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourNormal));
    EXPECT_EQ(watch.changes, 2);
    EXPECT_EQ(app->ColourScheme, 0);
}

// Every text of the red scheme, enabled or grey (disabled), reads against what it is drawn on at
// least as well as the scheme's dimmest red on its black faces, and is red alone (night vision).
// Grey text was black on the black button faces: a disabled button showed a blank box.
TEST_F(ColoursTest, EveryTextOfTheRedSchemeReads) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    const QColor dimmest = QColor::fromRgb(CCorvexApp::kDimmestReadableRed);
    const double readable = ContrastRatio(dimmest, Qt::black);
    EXPECT_GE(readable, CCorvexApp::kDimmestReadableContrast);
    EXPECT_LT(dimmest.red(), 255);  // dimmer than full red
    const QPalette p = QApplication::palette();
    const struct {
        QPalette::ColorRole text, face;
        const char* name;
    } pairs[] = {
        {QPalette::WindowText, QPalette::Window, "WindowText on Window"},
        {QPalette::ButtonText, QPalette::Button, "ButtonText on Button"},
        {QPalette::Text, QPalette::Base, "Text on Base"},
        {QPalette::PlaceholderText, QPalette::Base, "PlaceholderText on Base"},
        {QPalette::HighlightedText, QPalette::Highlight, "HighlightedText on Highlight"},
        {QPalette::ToolTipText, QPalette::ToolTipBase, "ToolTipText on ToolTipBase"},
        {QPalette::Text, QPalette::AlternateBase, "Text on AlternateBase"},
    };
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto& pair : pairs) {
            SCOPED_TRACE(std::string(group == QPalette::Disabled ? "disabled " : "") + pair.name);
            const QColor text = p.color(group, pair.text), face = p.color(group, pair.face);
            EXPECT_GE(ContrastRatio(text, face), readable)
                << text.name().toStdString() << " on " << face.name().toStdString();
            for (const QColor& c : {text, face})
                EXPECT_TRUE(c.green() == 0 && c.blue() == 0) << c.name().toStdString();
        }
    // Grey text stays grey: dimmer than the text of an enabled control.
    EXPECT_LT(p.color(QPalette::Disabled, QPalette::ButtonText).red(),
              p.color(QPalette::Active, QPalette::ButtonText).red());
}

// As drawn, not only as the palette names the colours: the style lays menus on a ground of its
// own (a lightened field colour) and a greyed row on the field colour of its list, where the
// scheme's dim red did not read (#a10000 on #8a0000, 1.2:1; on #800000, 1.3:1).
TEST_F(ColoursTest, GreyedMenuItemsAndListRowsReadAsDrawnInTheRedScheme) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    const double readable = ContrastRatio(QColor::fromRgb(CCorvexApp::kDimmestReadableRed), Qt::black);

    QMenu menu;
    menu.addAction("Zoom In");
    menu.addAction("Telescope Sync")->setEnabled(false);
    QAction* checked = menu.addAction("Real Time");
    checked->setCheckable(true);
    checked->setChecked(true);
    QAction* greyedChecked = menu.addAction("Lock Zoom");
    greyedChecked->setCheckable(true);
    greyedChecked->setChecked(true);
    greyedChecked->setEnabled(false);
    QMenu* sub = menu.addMenu("Colour Scheme");
    sub->addAction("Normal")->setEnabled(false);
    MenuItemsRead read;
    const QStringList menuFaults = MenuFindings(&menu, "menu", readable, &read);
    EXPECT_TRUE(menuFaults.isEmpty()) << menuFaults.join("\n").toStdString();
    EXPECT_EQ(read.items, 6);
    EXPECT_EQ(read.greyed, 3);

    // A list with greyed rows, one row selected, and a tree whose greyed rows have children.
    QWidget window;
    auto* list = new QListWidget(&window);
    for (const char* text : {"Bayer: alpha Ori", "HD: not in the data folder", "SAO: 113271"})
        list->addItem(text);
    list->item(1)->setFlags(Qt::NoItemFlags);
    list->item(2)->setSelected(true);
    auto* tree = new QTreeWidget(&window);
    tree->setColumnCount(2);
    auto* parent = new QTreeWidgetItem(tree, {"Deep sky", "greyed"});
    parent->setFlags(Qt::NoItemFlags);
    new QTreeWidgetItem(parent, {"M 31", "greyed child"});
    new QTreeWidgetItem(tree, {"Stars", "shown"});
    tree->expandAll();
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(tree);
    window.resize(400, 400);
    window.show();
    Flush();
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(list), static_cast<QAbstractItemView*>(tree)}) {
        const QStringList faults = RowFindings(view, readable);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// A drop-down list draws its rows its own way, as a menu's items: read as drawn, its greyed row
// reads in the red scheme, and a row drawn too dim to read is found.
TEST_F(ColoursTest, DropDownRowsReadAsDrawnInTheRedScheme) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    const double readable = ContrastRatio(QColor::fromRgb(CCorvexApp::kDimmestReadableRed), Qt::black);
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->addItems({"Naked eye", "Binoculars", "Reflector 200 mm"});
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    ASSERT_TRUE(model);
    model->item(1)->setEnabled(false);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    window.show();
    Flush();
    const UnsoftenedText unsoftened(combo);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
    const QStringList faults = RowFindings(list, readable);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

    model->item(2)->setForeground(QColor(48, 0, 0));
    Flush();
    const QStringList dim = RowFindings(list, readable);
    combo->hidePopup();
    ASSERT_EQ(dim.size(), 1) << dim.join("\n").toStdString();
    EXPECT_NE(dim.front().indexOf("\"Reflector 200 mm\": #300000 on"), -1) << dim.front().toStdString();
}

// The pictures the toolkit gives (the icons of message boxes, dialog buttons and file dialogs),
// as every picture in the red scheme: red on black, greyed ones too. The OK and Cancel buttons'
// icons kept their green and pink.
TEST_F(ColoursTest, StandardPicturesAreRedInTheRedScheme) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    int drawn = 0;
    for (QStyle::StandardPixmap picture :
         {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton, QStyle::SP_DialogApplyButton,
          QStyle::SP_DialogCloseButton, QStyle::SP_DialogYesButton, QStyle::SP_DialogNoButton,
          QStyle::SP_DialogSaveButton, QStyle::SP_DialogHelpButton, QStyle::SP_MessageBoxInformation,
          QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
          QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_BrowserReload, QStyle::SP_ArrowUp}) {
        const QIcon icon = QApplication::style()->standardIcon(picture);
        if (icon.isNull()) continue;
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage image =
                icon.pixmap(QSize(32, 32), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            int other = 0, seen = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) == 0) continue;
                    ++seen;
                    if (qGreen(p) > 0 || qBlue(p) > 0) ++other;
                }
            EXPECT_EQ(other, 0) << "picture " << picture << " mode " << mode << ": " << other << " of "
                                << seen;
            if (seen > 0) ++drawn;
        }
    }
    EXPECT_GT(drawn, 10);
    // A message box's icon as shown.
    QMessageBox box(QMessageBox::Warning, "Corvex", "WARNING: the file will be replaced.", QMessageBox::Ok);
    box.show();
    Flush();
    QLabel* icon = box.findChild<QLabel*>("qt_msgboxex_icon_label");
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(NotRedOnBlack(icon->grab().toImage(), QRect(0, 0, 10000, 10000)).toStdString(), "");
}

// Greyed push buttons as drawn, their glyphs' edges smoothed: the ink their strokes reach reads at
// least as well as the scheme's dimmest red on the black face. "<<" and ">>" (the Observation
// dialog's and the information window's) have no upright stems: their slanted strokes reached
// only #990000 (2.35:1) where the other greyed texts reached the greyed red itself (2.52:1).
TEST_F(ColoursTest, GreyedButtonsReadAsDrawnInTheRedScheme) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    const double readable = ContrastRatio(QColor::fromRgb(CCorvexApp::kDimmestReadableRed), Qt::black);
    for (const char* text : {"<<", ">>", "Cancel", "Apply"}) {
        SCOPED_TRACE(text);
        QWidget window;
        auto* button = new QPushButton(text, &window);
        button->setEnabled(false);
        (new QVBoxLayout(&window))->addWidget(button);
        window.show();
        Flush();
        button->setFixedSize(button->size());
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        button->setText(QString());
        Flush();
        const QImage blank = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The text's pixels: those the text changes.
        QImage mask(shown.size(), QImage::Format_ARGB32);
        mask.fill(Qt::transparent);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != blank.pixel(x, y)) mask.setPixel(x, y, 0xffffffffu);
        const InkOnGround read = SmoothedTextOnGround(shown, mask, shown.rect());
        ASSERT_TRUE(read.found);
        EXPECT_GE(read.ratio, readable) << ContrastText(read).toStdString();
    }
}

// The signs of message boxes keep their marks in the red scheme: the error sign's cross, which
// went the red of its disc (a plain red disc), as the information sign's letter.
TEST_F(ColoursTest, MessageBoxSignsKeepTheirMarksInTheRedScheme) {
    ASSERT_TRUE(Start());
    const QMessageBox::Icon signs[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical,
                                       QMessageBox::Question};
    // The sign a box of `icon` shows.
    const auto shownSign = [this](QMessageBox::Icon icon) {
        QMessageBox box(icon, "Corvex", "Unable to open the file.", QMessageBox::Ok);
        box.show();
        Flush();
        auto* label = box.findChild<QLabel*>("qt_msgboxex_icon_label");
        return label ? label->pixmap().toImage() : QImage();
    };
    std::vector<QImage> own;
    for (QMessageBox::Icon icon : signs)
        own.push_back(shownSign(icon));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    for (std::size_t i = 0; i < std::size(signs); ++i) {
        SCOPED_TRACE(signs[i]);
        const QImage night = shownSign(signs[i]);
        ASSERT_FALSE(night.isNull());
        EXPECT_EQ(LostMark(own[i], night).toStdString(), "");
        EXPECT_EQ(NotRedPixels(night, night.rect()).toStdString(), "");
    }
}

TEST_F(ColoursTest, ExitInRedRestoresAndTheNextStartReappliesIt) {
    ASSERT_TRUE(Start());
    const QPalette normal = QApplication::palette();
    app->Commands().Dispatch(cmd::MViewColourRed);
    CloseFrame();
    app->ExitInstance();
    EXPECT_EQ(QApplication::palette(), normal);
    app.reset();

    ASSERT_TRUE(Start());
    EXPECT_EQ(app->ColourScheme, 2);
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// At night every word of the run is red: the start's first messages (here the log and the notes on a
// drive that is not mounted, said before the charts open) and the exit's last (the settings file
// that cannot be written), not only those between.
TEST_F(ColoursTest, AtNightTheStartsFirstAndTheExitsLastMessagesAreRed) {
    WriteProfileInt("Preferences", "ColourSetting", 2);
    const std::string drive = MakeScratchFolder("media") + "/usb-stick";
    WriteProfileString("ObsLog", "dbLog", drive + "/Log.cdb");
    WriteProfileString("ObsLog", "dbNotes", drive + "/Notes.cdb");
    std::vector<std::pair<std::string, bool>> said;  // each message, and whether it came at night
    struct Recording {
        MessageHandler before;
        ~Recording() { SetMessageHandler(before); }
    } const recording{SetMessageHandler([&](const MessageRequest& m) {
        said.emplace_back(m.text, IsNightPalette(QApplication::palette()));
        return SafeAnswer(m.buttons);
    })};
    ASSERT_TRUE(Start());
    ASSERT_EQ(said.size(), 2u) << "the log and the notes not found";
    for (const auto& [text, night] : said)
        EXPECT_TRUE(night) << "said in the day's colours: " << text;
    EXPECT_EQ(app->ColourScheme, 2);

    const std::string file = AppProfile().FilePath();
    ASSERT_TRUE(AppProfile().Sync());
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    CloseFrame();
    said.clear();
    app->ExitInstance();
    std::filesystem::remove_all(file);
    ASSERT_EQ(said.size(), 1u) << "the settings not saved";
    EXPECT_TRUE(said[0].second) << "said in the day's colours: " << said[0].first;
    EXPECT_FALSE(IsNightPalette(QApplication::palette())) << "the exit gives the windows their colours back";
    app.reset();
}

TEST_F(ColoursTest, ConfirmedScreenColoursAreWrittenAtExit) {
    ASSERT_TRUE(Start());
    int rows = 0;
    QString first;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CColourListDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        rows = dlg->List()->count();
        first = dlg->List()->item(0)->text();
        // The picker is replaced by one that answers as the user would.
        dlg->SetPicker([](ColourListItem& item, CustomColourTable&, QWidget*) {
            item.colour = RGBColour(10, 20, 30);
            item.penStyle = kPenDash;
            item.penWidth = 3;
            return true;
        });
        for (const char* name : {"Night sky", "Constellation boundaries"}) {
            dlg->List()->setCurrentItem(dlg->List()->findItems(name, Qt::MatchExactly).front());
            dlg->EditSelected();
        }
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefColourScreen));
    EXPECT_EQ(rows, 69) << "the three sky colours and indices 1 to 66";
    EXPECT_EQ(first, "Alt/Az grid labels") << "rows sorted by name";
    EXPECT_EQ(app->ColoursChanged, 1);
    EXPECT_EQ(app->CustomColoursChanged, 0);
    EXPECT_EQ(app->SkyColours[0], RGBColour(10, 20, 30));
    EXPECT_EQ(app->ScreenColours[kColourConstellationBoundaries],
              (ColourEntry{1, RGBColour(10, 20, 30), kPenDash, 3}));
    CloseFrame();
    app->ExitInstance();
    EXPECT_EQ(GetProfileString("ScreenColours", "Colour11"), "10 20 30 1 3");
    EXPECT_EQ(GetProfileString("SkyColour", "Colour0"), "10 20 30");
    EXPECT_EQ(GetProfileString("PrinterColours", "Colour1"), "0 0 0 0 0");
    EXPECT_TRUE(AppProfile().Keys("CustomColour").empty());
}

TEST_F(ColoursTest, CustomColoursOutliveACancelledList) {
    ASSERT_TRUE(Start());
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<CColourListDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // The user adds a custom colour in the picker, takes the colour, then cancels the list.
        dlg->SetPicker([](ColourListItem& item, CustomColourTable& custom, QWidget*) {
            custom[3] = RGBColour(1, 2, 3);
            item.colour = RGBColour(1, 2, 3);
            return true;
        });
        dlg->EditSelected();
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefColourPrinter));
    EXPECT_EQ(app->ColoursChanged, 0);
    EXPECT_EQ(app->CustomColoursChanged, 1);
    EXPECT_EQ(app->PrinterColours, DefaultPrinterColours()) << "the list's edits are discarded";
    CloseFrame();
    app->ExitInstance();
    EXPECT_EQ(GetProfileString("CustomColour", "Colour3"), "1 2 3");
    EXPECT_TRUE(AppProfile().Keys("PrinterColours").empty());
}

TEST_F(ColoursTest, ConfirmedPrinterFontsAreWrittenAtExit) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->PrinterFonts[kFontObservationNotes].height, 0);
    int rows = 0;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CFontListDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        rows = dlg->List()->count();
        dlg->SetChooser([](QFont& font, bool printerFonts, QWidget*) {
            EXPECT_TRUE(printerFonts);
            font.setPointSizeF(14.7);  // taken back in whole points
            font.setBold(true);
            return true;
        });
        dlg->List()->setCurrentItem(dlg->List()->findItems("Observation notes", Qt::MatchExactly).front());
        dlg->EditSelected();
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefFontPrinter));
    EXPECT_EQ(rows, 29);
    EXPECT_EQ(app->FontsChanged, 1);
    EXPECT_EQ(app->PrinterFonts[kFontObservationNotes].height, 14);
    EXPECT_EQ(app->PrinterFonts[kFontObservationNotes].weight, 700);
    CloseFrame();
    app->ExitInstance();
    EXPECT_EQ(GetProfileString("PrinterFonts", "Font28").substr(0, 9), "14 0 0 0 ");
    EXPECT_FALSE(GetProfileString("ScreenFonts", "Font0").empty()) << "both tables are written";
}

TEST(ColourDialogs, PickersOpenOffscreen) {
    AddStringTable(ProgramStringTable());
    // The line picker: the colour, the five pen styles and the width.
    ColourListItem line{"Horizon", 1, RGBColour(255, 255, 255), kPenDot, 2};
    CustomColourTable custom = DefaultCustomColours();
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<CLineColourDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->StyleList()->count(), 5);
        EXPECT_EQ(dlg->StyleList()->itemText(4), "Dash-dot-dot");
        EXPECT_EQ(dlg->StyleList()->currentIndex(), kPenDot);
        EXPECT_EQ(dlg->WidthEdit()->value(), 2);
        dlg->Picker()->setCurrentColor(QColor(0, 128, 255));
        dlg->StyleList()->setCurrentIndex(kPenDashDot);
        dlg->WidthEdit()->setValue(4);
        QColorDialog::setCustomColor(0, QColor(9, 9, 9));  // the user adds a custom colour
        dlg->accept();
    });
    ASSERT_TRUE(CColourListDlg::PickLineColour(line, custom, nullptr));
    EXPECT_EQ(line.colour, RGBColour(0, 128, 255));
    EXPECT_EQ(line.penStyle, kPenDashDot);
    EXPECT_EQ(line.penWidth, 4);
    EXPECT_EQ(custom[0], RGBColour(9, 9, 9));

    // The plain picker hands the custom colours back only on OK.
    ColourListItem plain{"Star labels", 0, RGBColour(255, 255, 255), 0, 0};
    WhenModal([](QWidget* w) {
        QColorDialog::setCustomColor(1, QColor(7, 7, 7));
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(CColourListDlg::PickColour(plain, custom, nullptr));
    EXPECT_EQ(custom[1], RGBColour(255, 255, 255));
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->setCurrentColor(QColor(1, 2, 3));
        dlg->accept();
    });
    EXPECT_TRUE(CColourListDlg::PickColour(plain, custom, nullptr));
    EXPECT_EQ(plain.colour, RGBColour(1, 2, 3));

    // The font dialog.
    QFont font("DejaVu Sans", 10);
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QFontDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->testOption(QFontDialog::ScalableFonts));
        QFont chosen = dlg->currentFont();
        chosen.setPointSize(12);
        dlg->setCurrentFont(chosen);
        dlg->accept();
    });
    ASSERT_TRUE(CFontListDlg::ChooseFont(font, true, nullptr));
    EXPECT_EQ(font.pointSize(), 12);
}

TEST(FontConvert, TableEntriesBecomeQtFonts) {
    AddStringTable(ProgramStringTable());
    const FontTable fonts = DefaultScreenFonts();
    // 10 points at 96 dpi: -(10 x 96 / 72) = -13 pixels.
    QFont names = FontFromLogFont(fonts[kFontStarNames], 96);
    EXPECT_EQ(names.pixelSize(), 13);
    EXPECT_EQ(names.styleHint(), QFont::SansSerif);
    QFont compass = FontFromLogFont(fonts[kFontCompass], 96);
    EXPECT_TRUE(compass.italic());
    EXPECT_EQ(compass.styleHint(), QFont::Serif);
    // The symbol slot draws with the text face, in Unicode Greek.
    QFont bayer = FontFromLogFont(fonts[kFontStarBayer], 96);
    EXPECT_EQ(bayer.family(), QString::fromStdString(LoadResString(1074)));
    EXPECT_EQ(SymbolToGreek("abgW1"), QString::fromUtf8("αβγΩ1"));
    EXPECT_EQ(SymbolToGreek("z"), QString::fromUtf8("ζ"));
    // A size of 0 leaves the device's default size.
    EXPECT_EQ(FontFromLogFont(DefaultPrinterFonts()[28], 96).pixelSize(), -1);
    // Back from a chosen font: whole points, the record's other fields kept.
    QFont chosen("DejaVu Serif");
    chosen.setPointSizeF(9.95);
    chosen.setItalic(true);
    const LogFont back = LogFontFromQFont(chosen, fonts[kFontStarBayer]);
    EXPECT_EQ(back.height, 9);
    EXPECT_EQ(back.italic, 1);
    EXPECT_EQ(back.charSet, kSymbolCharSet);
    EXPECT_EQ(back.faceName, "DejaVu Serif");
}

}  // namespace
