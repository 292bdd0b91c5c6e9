// Printing the chart: the page drawn offscreen into an image with a printer's metrics (boxes,
// frame, the key's rules, the chart computed back for the window), margins that leave no page, a
// printer that does not start, the print options sheet (untouched margins keep their exact value
// in centimetres and inches, edited ones are converted, refused ones keep the sheet open, Cancel
// changes nothing), the print and preview commands, and Corvex32's command-line print to a PDF
// file turned into a picture with pdftoppm (skipped when poppler-utils is not installed).
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "FontConvert.h"
#include "MapKeyDraw.h"
#include "PrintLayout.h"
#include "PrintOptionsDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A dark pixel: a printed line, whatever shade of grey a renderer gives a hairline.
constexpr int kDark = 128;
// Where a line printed at a margin of half an inch may land in a picture at 50 dpi: the paper's
// size in pixels is rounded by the renderer.
constexpr int kRenderSlack = 2;

bool IsDark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < kDark;
}

// A letter sheet at 100 dpi whose printable area starts 25 pixels from the left and 30 from the
// top and is 800 x 1040 pixels; the image is that printable area.
DeviceMetrics Letter100() {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 100;
    dc.paper = {0, 0, 850, 1100};
    dc.page = {25, 30, 825, 1070};
    dc.widthPixels = 800;
    dc.heightPixels = 1040;
    dc.isPrinter = true;
    return dc;
}

QImage PrintableArea() {
    QImage image(800, 1040, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);  // 100 dpi
    image.setDotsPerMeterY(3937);
    image.fill(Qt::white);
    return image;
}

class ChartPrintTest : public ChartFixtureTest {
protected:
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        ChartFixtureTest::TearDown();
    }

    CMapView& View() {
        CMapChildFrame* chart = NewChart();
        EXPECT_NE(chart, nullptr);
        return chart->View();
    }

    // The page as OnPrint lays it out on the image, from the printer fonts at 100 dpi.
    PrintPageLayout ExpectedPage(const CMapView& view, const QImage& image) const {
        const QFont titleFont = FontFromLogFont(app->PrinterFonts[kFontPrintTitle], 100);
        const QFont keyFont = FontFromLogFont(app->PrinterFonts[kFontPrintKey], 100);
        const QFontMetrics title(titleFont, &image), key(keyFont, &image);
        QString text = QString::fromStdString(view.m_Print.PrintText1);
        text.remove('\r');
        PrintTextSizes sizes;
        for (const QString& line : text.split('\n'))
            sizes.titleWidth = std::max(sizes.titleWidth, title.horizontalAdvance(line));
        sizes.titleHeight =
            title.boundingRect(QRect(0, 0, sizes.titleWidth, 0), Qt::AlignHCenter | Qt::TextDontClip, text)
                .height();
        sizes.keyLineHeight = key.height() + std::max(0, key.leading());
        const PrintBoxes boxes{view.m_Print.PrintTitle && !text.isEmpty(), view.m_Print.PrintStatus != 0,
                               view.m_Print.PrintKey != 0};
        return LayoutPrintedPage(Letter100(),
                                 PrintMargins{view.m_Print.PrintTopMargin, view.m_Print.PrintBottomMargin,
                                              view.m_Print.PrintLeftMargin, view.m_Print.PrintRightMargin},
                                 boxes, sizes);
    }

    static QLineEdit* Edit(QWidget* sheet, int id) {
        return sheet->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
    }

    static void SetMargins(CMapView& view, int16_t top, int16_t bottom, int16_t left, int16_t right) {
        view.m_Print.PrintTopMargin = top;
        view.m_Print.PrintBottomMargin = bottom;
        view.m_Print.PrintLeftMargin = left;
        view.m_Print.PrintRightMargin = right;
    }
};

TEST_F(ChartPrintTest, ThePageCarriesTitleStatusAndKeyAroundTheFramedChart) {
    // Without grids: the RA/Dec and ecliptic lines move with the clock and could cross the pixel
    // that shows the empty sky.
    HideGridsInNewCharts();
    CMapView& view = View();
    view.m_Print.PrintText1 = "Orion in winter\r\nSecond line";
    view.m_Print.PrintText2 = "Notes beside the key";
    view.m_Print.PrintTitle = view.m_Print.PrintStatus = view.m_Print.PrintKey = 1;
    QImage image = PrintableArea();
    const PrintPageLayout page = ExpectedPage(view, image);
    ASSERT_TRUE(page.hasArea);
    {
        QPainter painter(&image);
        view.OnPrint(painter, Letter100());
    }
    const int middleX = 400;
    // Inside the half-inch margins: 25, 20, 775, 1020 of the printable area.
    for (int y : {page.chart.top + 50, page.chart.bottom - 50}) {
        EXPECT_TRUE(IsDark(image, 25, y)) << "left side at " << y;
        EXPECT_TRUE(IsDark(image, 775, y)) << "right side at " << y;
    }
    EXPECT_TRUE(IsDark(image, middleX, 20)) << "the title box's top";
    EXPECT_TRUE(IsDark(image, middleX, page.titleBox.bottom)) << "the title box's bottom, the chart's top";
    EXPECT_TRUE(IsDark(image, middleX, page.keyBox.top)) << "the key box's top, under the chart";
    EXPECT_TRUE(IsDark(image, middleX, page.statusBox.top)) << "the status box's top, under the key";
    EXPECT_TRUE(IsDark(image, middleX, 1020)) << "the status box's bottom";
    EXPECT_FALSE(IsDark(image, 24, page.chart.top + 50)) << "nothing in the margin";
    EXPECT_FALSE(IsDark(image, middleX, page.chart.top + page.chart.Height() / 2)) << "an empty sky on paper";
    // A two-line title box is taller than the 20 pixels of its margins.
    EXPECT_GT(page.titleBox.Height(), 40);

    // The key's rules: beside the star columns and after the last symbol column, top to bottom.
    const QFont keyFont = FontFromLogFont(app->PrinterFonts[kFontPrintKey], 100);
    const QFontMetrics fm(keyFont, &image);
    MapKeyInput in;
    in.dpiX = in.dpiY = 100;
    in.frame = page.keyFrame;
    in.textHeight = fm.height();
    in.lineHeight = fm.height() + std::max(0, fm.leading());
    in.stars = {view.m_StarLayer.MagLimit, view.m_StarLayer.StarMagBright, view.m_StarLayer.StarRadBright,
                view.m_StarLayer.StarRadFaint};
    for (int i = 0; i < kKeySymbolCount; ++i)
        in.labelWidths[i] = fm.horizontalAdvance(MapKeySymbolLabel(i));
    const MapKeyLayout key = LayoutMapKey(in);
    const int ruleY = page.keyBox.top + page.keyBox.Height() / 2;
    EXPECT_TRUE(IsDark(image, key.starEnd, ruleY));
    EXPECT_TRUE(IsDark(image, key.symbolEnd, ruleY));
    // The brightest star disc of the key, black on white.
    EXPECT_TRUE(IsDark(image, key.stars.front().discX, key.stars.front().discY));

    // The chart is the window's again.
    EXPECT_EQ(view.ChartComputed, 1);
    EXPECT_EQ(view.m_Projection.m_Rect.Width(), view.width());
    EXPECT_EQ(view.m_Projection.m_Rect.Height(), view.height());
}

TEST_F(ChartPrintTest, WithoutKeyOrStatusTheChartIsClosedOnAllSides) {
    HideGridsInNewCharts();
    CMapView& view = View();
    view.m_Print.PrintText1.clear();  // a title switched on without a text prints no title box
    view.m_Print.PrintTitle = 1;
    view.m_Print.PrintStatus = view.m_Print.PrintKey = 0;
    QImage image = PrintableArea();
    const PrintPageLayout page = ExpectedPage(view, image);
    EXPECT_FALSE(page.boxes.title);
    {
        QPainter painter(&image);
        view.OnPrint(painter, Letter100());
    }
    EXPECT_TRUE(IsDark(image, 400, 20)) << "the chart's top at the margin";
    EXPECT_TRUE(IsDark(image, 400, 1020)) << "the chart's own bottom line";
    EXPECT_FALSE(IsDark(image, 400, 960)) << "no box above the bottom";
    EXPECT_FALSE(IsDark(image, 400, 80)) << "no title box";
}

TEST_F(ChartPrintTest, MarginsThatLeaveNoPagePrintNothing) {
    CMapView& view = View();
    const std::string pdf = folder + "/nothing.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    SetMargins(view, 500, 500, 5000, 5000);  // ten inches across
    EXPECT_FALSE(view.PrintChart(printer));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The margins leave no room to print on the paper.");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // Sensible margins print.
    SetMargins(view, 500, 500, 500, 500);
    EXPECT_TRUE(view.PrintChart(printer));
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

// A printer that does not start (its output file cannot be created in a folder that is not there)
// prints nothing and says so, whether the chart is printed from its window or, as the command line
// asks, when it opens.
TEST_F(ChartPrintTest, APrintThatCannotStartIsReported) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    const std::string pdf = folder + "/missing/chart.pdf";
    const std::string message = "Unable to create file\n\"" + pdf + "\"";
    const struct {
        const char* name;
        std::function<bool(QPrinter&)> print;
    } ways[] = {
        {"the view", [chart](QPrinter& p) { return chart->View().PrintChart(p); }},
        {"the window", [chart](QPrinter& p) { return chart->PrintDocument(p); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        messages.Clear();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        EXPECT_FALSE(way.print(printer));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{message});
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
        EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    }
}

TEST_F(ChartPrintTest, ConfirmingTheOptionsUntouchedKeepsEveryMarginExactly) {
    CMapView& view = View();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Margins whose display rounds: 333 shows as 0.85 cm (335) or 0.33 in (330).
    struct System {
        QLocale locale;
        const char* top;
        const char* unit;
    };
    const System systems[] = {{QLocale::c(), "0.85", "cm"},
                              {QLocale(QLocale::English, QLocale::UnitedStates), "0.33", "inches"}};
    for (const System& s : systems) {
        SCOPED_TRACE(s.unit);
        QLocale::setDefault(s.locale);
        SetMargins(view, 333, 500, 127, 1001);
        view.m_Print.PrintText1 = "First line\r\nSecond line";
        QString shownTop, shownUnit, shownTitle;
        WhenModalOf<CPrintOptionsSheet>([&](CPrintOptionsSheet* sheet) {
            EXPECT_EQ(sheet->Tabs()->currentIndex(), 0) << "General first";
            shownTop = Edit(sheet, 295)->text();
            shownUnit = sheet->findChild<QLabel*>("static296")->text();
            shownTitle = sheet->findChild<QPlainTextEdit*>("edit306")->toPlainText();
            sheet->accept();
        });
        ASSERT_TRUE(view.OnPreparePrinting(printer, true));
        EXPECT_EQ(shownTop, s.top);
        EXPECT_EQ(shownUnit, s.unit);
        EXPECT_EQ(shownTitle, "First line\nSecond line");
        EXPECT_EQ(view.m_Print.PrintTopMargin, 333);
        EXPECT_EQ(view.m_Print.PrintBottomMargin, 500);
        EXPECT_EQ(view.m_Print.PrintLeftMargin, 127);
        EXPECT_EQ(view.m_Print.PrintRightMargin, 1001);
        EXPECT_EQ(view.m_Print.PrintText1, "First line\r\nSecond line")
            << "an untouched text keeps its bytes";
    }
}

TEST_F(ChartPrintTest, EditedMarginsAreConvertedAndMarginsWithoutRoomAreRefused) {
    CMapView& view = View();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));  // 8.27 x 11.69 in
    SetMargins(view, 500, 500, 500, 500);
    bool refusedKeptOpen = false;
    WhenModalOf<CPrintOptionsSheet>([&](CPrintOptionsSheet* sheet) {
        Edit(sheet, 295)->setText("2");     // top, cm
        Edit(sheet, 185)->setText("11");    // left
        Edit(sheet, 186)->setText("10.5");  // right: 21.5 cm leave nothing of 21.0
        sheet->findChild<QPlainTextEdit*>("edit306")->setPlainText("New title\nline two");
        sheet->findChild<QRadioButton*>("radio160")->setChecked(true);
        sheet->accept();
        refusedKeptOpen = sheet->isVisible() && sheet->Tabs()->currentWidget() == sheet->Layout;
        Edit(sheet, 186)->setText("1");
        sheet->accept();
    });
    ASSERT_TRUE(view.OnPreparePrinting(printer, true));
    EXPECT_TRUE(refusedKeptOpen);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The margins leave no room to print on the paper.");
    EXPECT_EQ(view.m_Print.PrintTopMargin, 787);    // 2 / 0.254 x 100 = 787.4
    EXPECT_EQ(view.m_Print.PrintLeftMargin, 4331);  // 11 / 0.254 x 100 = 4330.7
    EXPECT_EQ(view.m_Print.PrintRightMargin, 394);  // 393.7
    EXPECT_EQ(view.m_Print.PrintBottomMargin, 500);
    EXPECT_EQ(view.m_Print.PrintScale, 1);
    EXPECT_EQ(view.m_Print.PrintText1, "New title\r\nline two");
}

TEST_F(ChartPrintTest, CancelChangesNothing) {
    CMapView& view = View();
    QPrinter printer(QPrinter::HighResolution);
    SetMargins(view, 500, 500, 500, 500);
    view.m_Print.PrintText1 = "Kept";
    WhenModalOf<CPrintOptionsSheet>([&](CPrintOptionsSheet* sheet) {
        Edit(sheet, 295)->setText("3");
        sheet->findChild<QPlainTextEdit*>("edit306")->setPlainText("Changed");
        sheet->findChild<QCheckBox*>("check178")->setChecked(false);
        sheet->reject();
    });
    EXPECT_FALSE(view.OnPreparePrinting(printer, false));
    EXPECT_EQ(view.m_Print.PrintTopMargin, 500);
    EXPECT_EQ(view.m_Print.PrintText1, "Kept");
    EXPECT_EQ(view.m_Print.PrintMono, 1);
}

TEST_F(ChartPrintTest, ThePrintCommandGoesThroughTheSheetAndThePrinterDialog) {
    ASSERT_NE(NewChart(), nullptr);
    const std::string pdf = folder + "/command.pdf";
    QPrinter& printer = app->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    bool printerDialog = false;
    WhenModalOf<CPrintOptionsSheet>([&](CPrintOptionsSheet* sheet) {
        WhenModalOf<QPrintDialog>([&](QPrintDialog* dialog) {
            printerDialog = true;
            dialog->accept();
        });
        sheet->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrint));
    EXPECT_TRUE(printerDialog);
    std::ifstream in(pdf, std::ios::binary);
    std::string magic(5, '\0');
    in.read(magic.data(), 5);
    EXPECT_EQ(magic, "%PDF-");

    // Cancelling the printer dialog prints nothing.
    std::filesystem::remove(pdf);
    WhenModalOf<CPrintOptionsSheet>([&](CPrintOptionsSheet* sheet) {
        WhenModalOf<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
        sheet->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrint));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ChartPrintTest, ThePreviewDrawsThePageThroughTheSameFunction) {
    CMapView& view = View();
    std::vector<std::string> steps;
    view.SetStepHook([&steps](const char* step) {
        steps.emplace_back(step);
        return true;
    });
    WhenModalOf<CPrintOptionsSheet>([&](CPrintOptionsSheet* sheet) {
        WhenModalOf<QPrintPreviewDialog>([](QPrintPreviewDialog* preview) { preview->reject(); });
        sheet->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrintPreview));
    EXPECT_NE(std::find(steps.begin(), steps.end(), "draw stars"), steps.end()) << "the chart was drawn";
}

TEST_F(ChartPrintTest, TheCommandLinePrintsAChartToAPdfFile) {
    // A chart with a title and notes, saved where Corvex32 can open it.
    CMapView& view = View();
    view.m_Print.PrintText1 = "Printed from the command line\r\nwithout a display";
    view.m_Print.PrintText2 = "The key box carries these notes, wrapped at the right edge of the box.";
    view.m_Print.PrintTitle = view.m_Print.PrintKey = view.m_Print.PrintStatus = 1;
    const std::string chart = folder + "/chart.cvp";
    view.GetDocument().SetPathName(chart);
    ASSERT_TRUE(view.SaveMapFile(0));
    const std::string pdf = folder + "/out.pdf";

    // Corvex32 itself, with the offscreen platform of the tests.
    QProcess corvex;
    corvex.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    corvex.start(CORVEX32_PROGRAM, {"--printer", QString::fromStdString(pdf), QString::fromStdString(chart)});
    ASSERT_TRUE(corvex.waitForFinished(kTestDeadlineMs * 2));
    EXPECT_EQ(corvex.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(corvex.exitCode(), 0);
    ASSERT_TRUE(std::filesystem::exists(pdf));

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (Debian's poppler-utils) is not installed";
    const std::string stem = folder + "/page";
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "50", "-png", "-singlefile", QString::fromStdString(pdf),
                                           QString::fromStdString(stem)}),
              0);
    const QImage page(QString::fromStdString(stem + ".png"));
    ASSERT_FALSE(page.isNull());
    // Half-inch margins are 25 pixels at 50 dpi: the frame's left side and the title box's top.
    const int w = page.width(), h = page.height();
    auto darkNear = [&page](int x, int y, bool across) {
        for (int d = -kRenderSlack; d <= kRenderSlack; ++d)
            if (IsDark(page, across ? x + d : x, across ? y : y + d)) return true;
        return false;
    };
    for (int y = h / 4; y < 3 * h / 4; y += 10) {
        EXPECT_TRUE(darkNear(25, y, true)) << "left side at " << y;
        EXPECT_TRUE(darkNear(w - 25, y, true)) << "right side at " << y;
    }
    for (int x = w / 4; x < 3 * w / 4; x += 10) {
        EXPECT_TRUE(darkNear(x, 25, false)) << "title box top at " << x;
        EXPECT_TRUE(darkNear(x, h - 25, false)) << "status box bottom at " << x;
    }
    // The title's text is inked inside its box, the sky between the boxes is white paper.
    int inked = 0;
    for (int y = 27; y < 45; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x)
            inked += IsDark(page, x, y);
    EXPECT_GT(inked, 20);
    EXPECT_FALSE(IsDark(page, w / 2, h / 2));
}

}  // namespace
