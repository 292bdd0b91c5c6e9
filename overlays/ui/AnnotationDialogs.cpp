#include "AnnotationDialogs.h"

#include "AnnotationDrawing.h"
#include "ChartCoreStrings.h"
#include "Codec.h"
#include "Constellation.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "FontConvert.h"
#include "Format.h"
#include "MapAnnotation.h"
#include "UpDown.h"
#include "Utility.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace {

// A sample of a colour painted on a background.
QLabel* MakeSwatch(int id, QWidget* parent) {
    auto* label = new QLabel(QObject::tr("Sample"), parent);
    label->setObjectName(QStringLiteral("static%1").arg(id));
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(64);
    return label;
}

void Paint(QLabel* swatch, int32_t text, QColor background) {
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::WindowText, ToQColor(static_cast<ColourRef>(text)));
    palette.setColor(QPalette::Window, background);
    swatch->setPalette(palette);
}

// The common colour dialog on a colour; true with the colour chosen.
bool PickColour(QWidget* parent, int32_t& colour) {
    QColorDialog dialog(ToQColor(static_cast<ColourRef>(colour)), parent);
    dialog.setObjectName("ColourDialog");
    if (dialog.exec() != QDialog::Accepted) return false;
    colour = static_cast<int32_t>(FromQColor(dialog.selectedColor()));
    return true;
}

// Whole minutes as degrees and minutes: 65 is 1°5'.
std::string DegreesMinutes(double minutes) {
    if (!std::isfinite(minutes)) return std::string();
    const int m = NearestInt(minutes);
    return StrFormat("%d\u00b0%d'", m / 60, std::abs(m % 60));
}

}  // namespace

// ---- Text ----

CTextAnnotationDlg::CTextAnnotationDlg(QWidget* parent, bool skyChart) : QDialog(parent) {
    setObjectName("TextAnnotationDlg");
    setWindowTitle(tr("Text Annotation"));
    m_Text = new QPlainTextEdit(this);
    m_Text->setObjectName("edit183");
    auto* fontButton = MakeButton(514, tr("&Font..."), this);
    connect(fontButton, &QPushButton::clicked, this, &CTextAnnotationDlg::ChooseFont);

    auto* colours = new QGroupBox(tr("Colours"), this);
    auto* grid = new QGridLayout(colours);
    m_ScreenSwatch = MakeSwatch(515, colours);
    m_PrinterSwatch = MakeSwatch(517, colours);
    m_BackScreenSwatch = MakeSwatch(519, colours);
    m_BackPrinterSwatch = MakeSwatch(528, colours);
    const struct {
        int id;
        const char* text;
        int32_t* colour;
        QLabel* swatch;
    } buttons[] = {{516, "&Text on screen...", &TextScreen, m_ScreenSwatch},
                   {518, "Text on &printer...", &TextPrinter, m_PrinterSwatch},
                   {525, "&Background on screen...", &BackScreen, m_BackScreenSwatch},
                   {529, "Background on p&rinter...", &BackPrinter, m_BackPrinterSwatch}};
    int row = 0;
    for (const auto& b : buttons) {
        auto* button = MakeButton(b.id, tr(b.text), colours);
        int32_t* colour = b.colour;
        connect(button, &QPushButton::clicked, this, [this, colour] { ChooseColour(*colour); });
        grid->addWidget(button, row, 0);
        grid->addWidget(b.swatch, row, 1);
        ++row;
    }

    auto* position = new QGroupBox(tr("Position"), this);
    auto* positionLayout = new QVBoxLayout(position);
    m_SkyPosition = MakeRadio(
        520, skyChart ? tr("Fixed RA/Dec coordinates") : tr("Fixed long/lat coordinates"), position);
    m_DevicePosition = MakeRadio(521, tr("Fixed position in the window"), position);
    positionLayout->addWidget(m_SkyPosition);
    positionLayout->addWidget(m_DevicePosition);
    m_Anchor = new QComboBox(position);
    m_Anchor->setObjectName("combo522");
    m_Anchor->addItems(
        {tr("Top left"), tr("Bottom left"), tr("Top right"), tr("Bottom right"), tr("Centre")});
    auto* anchorRow = new QFormLayout;
    anchorRow->addRow(tr("Anchor"), m_Anchor);
    positionLayout->addLayout(anchorRow);

    auto* background = new QGroupBox(tr("Background"), this);
    auto* backgroundLayout = new QVBoxLayout(background);
    m_Transparent = MakeRadio(523, tr("Transparent"), background);
    m_Coloured = MakeRadio(524, tr("Coloured"), background);
    backgroundLayout->addWidget(m_Transparent);
    backgroundLayout->addWidget(m_Coloured);
    m_Border = MakeEdit(526, background);
    m_BorderSpin = MakeSpin(527, m_Border, 0, 99, background);
    auto* borderRow = new QFormLayout;
    borderRow->addRow(tr("Border (points)"), EditWithSpin(m_Border, m_BorderSpin, background));
    backgroundLayout->addLayout(borderRow);

    auto* positionGroup = new QButtonGroup(this);
    positionGroup->addButton(m_SkyPosition);
    positionGroup->addButton(m_DevicePosition);
    auto* backgroundGroup = new QButtonGroup(this);
    backgroundGroup->addButton(m_Transparent);
    backgroundGroup->addButton(m_Coloured);

    auto* okCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(okCancel, &QDialogButtonBox::accepted, this, &CTextAnnotationDlg::accept);
    connect(okCancel, &QDialogButtonBox::rejected, this, &CTextAnnotationDlg::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(position);
    side->addWidget(background);
    side->addStretch();
    auto* top = new QHBoxLayout;
    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(m_Text);
    textColumn->addWidget(fontButton, 0, Qt::AlignLeft);
    textColumn->addWidget(colours);
    top->addLayout(textColumn, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(okCancel);
}

int CTextAnnotationDlg::exec() {
    m_Text->setPlainText(AnnotationText(Text));
    m_Text->setFont(FontFromDeviceLogFont(Font));
    (DevicePosition ? m_DevicePosition : m_SkyPosition)->setChecked(true);
    m_Anchor->setCurrentIndex(Anchor >= 0 && Anchor <= 4 ? Anchor : 0);
    (Background ? m_Coloured : m_Transparent)->setChecked(true);
    ShowInt(m_Border, m_BorderSpin, Border);
    ShowColours();
    // The text is typed first.
    m_Text->setFocus(Qt::OtherFocusReason);
    return QDialog::exec();
}

void CTextAnnotationDlg::accept() {
    int border = 0;
    if (!TakeInt(m_Border, 0, 99, border)) return;
    QString text = m_Text->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    Text = ToCp1252(text);
    DevicePosition = m_DevicePosition->isChecked() ? 1 : 0;
    Anchor = m_Anchor->currentIndex();
    Background = m_Coloured->isChecked() ? 1 : 0;
    Border = border;
    QDialog::accept();
}

void CTextAnnotationDlg::ChooseFont() {
    QFontDialog dialog(FontFromDeviceLogFont(Font), this);
    dialog.setObjectName("FontDialog");
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted) return;
    Font = DeviceLogFontFromQFont(dialog.selectedFont(), Font, DpiY);
    m_Text->setFont(FontFromDeviceLogFont(Font));
}

void CTextAnnotationDlg::ChooseColour(int32_t& colour) {
    if (PickColour(this, colour)) ShowColours();
}

void CTextAnnotationDlg::ShowColours() {
    Paint(m_ScreenSwatch, TextScreen, ToQColor(SkyColour));
    Paint(m_PrinterSwatch, TextPrinter, Qt::white);
    Paint(m_BackScreenSwatch, TextScreen, ToQColor(static_cast<ColourRef>(BackScreen)));
    Paint(m_BackPrinterSwatch, TextPrinter, ToQColor(static_cast<ColourRef>(BackPrinter)));
}

// ---- Line ----

CLineAnnotationDlg::CLineAnnotationDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("LineAnnotationDlg");
    setWindowTitle(tr("Line Annotation"));
    m_Thickness = MakeEdit(529, this);
    m_ThicknessSpin = MakeSpin(528, m_Thickness, 0, 999, this);
    auto* arrows = new QGroupBox(tr("Arrow heads"), this);
    auto* arrowLayout = new QVBoxLayout(arrows);
    auto* group = new QButtonGroup(this);
    const char* texts[3] = {"None", "At the end", "At both ends"};
    for (int i = 0; i < 3; ++i) {
        m_Arrows[i] = MakeRadio(530 + i, tr(texts[i]), arrows);
        group->addButton(m_Arrows[i]);
        arrowLayout->addWidget(m_Arrows[i]);
    }
    m_ScreenSwatch = MakeSwatch(515, this);
    m_PrinterSwatch = MakeSwatch(517, this);
    auto* screen = MakeButton(516, tr("&Screen colour..."), this);
    auto* printer = MakeButton(518, tr("&Printer colour..."), this);
    connect(screen, &QPushButton::clicked, this, [this] { ChooseColour(Screen); });
    connect(printer, &QPushButton::clicked, this, [this] { ChooseColour(Printer); });
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(tr("Thickness (1/288 inch)"), this), 0, 0);
    form->addWidget(EditWithSpin(m_Thickness, m_ThicknessSpin, this), 0, 1);
    form->addWidget(screen, 1, 0);
    form->addWidget(m_ScreenSwatch, 1, 1);
    form->addWidget(printer, 2, 0);
    form->addWidget(m_PrinterSwatch, 2, 1);
    auto* okCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(okCancel, &QDialogButtonBox::accepted, this, &CLineAnnotationDlg::accept);
    connect(okCancel, &QDialogButtonBox::rejected, this, &CLineAnnotationDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(arrows);
    layout->addWidget(okCancel);
}

int CLineAnnotationDlg::exec() {
    ShowInt(m_Thickness, m_ThicknessSpin, Thickness);
    m_Arrows[Arrow >= 0 && Arrow <= 2 ? Arrow : 0]->setChecked(true);
    ShowColours();
    return QDialog::exec();
}

void CLineAnnotationDlg::accept() {
    int thickness = 0;
    if (!TakeInt(m_Thickness, 0, 999, thickness)) return;
    Thickness = thickness;
    for (int i = 0; i < 3; ++i)
        if (m_Arrows[i]->isChecked()) Arrow = i;
    QDialog::accept();
}

void CLineAnnotationDlg::ChooseColour(int32_t& colour) {
    if (PickColour(this, colour)) ShowColours();
}

void CLineAnnotationDlg::ShowColours() {
    Paint(m_ScreenSwatch, Screen, ToQColor(SkyColour));
    Paint(m_PrinterSwatch, Printer, Qt::white);
}

// ---- Delete ----

AnnotationRowText DescribeAnnotation(const MapAnnotation& a) {
    static const char* const kTypes[] = {"Eyepiece", "TelRad", "Frame", "Text", "Line", "Finder"};
    AnnotationRowText row;
    const bool known = a.Kind >= 0 && a.Kind <= 5;
    if (known) row.Type = kTypes[a.Kind];
    const double kRadToDeg = 180.0 / std::numbers::pi;
    // A mark outside every constellation has no abbreviation to show.
    const int constellation = ConstellationFromPosition(a.RA * kRadToDeg, a.Dec * kRadToDeg, 2451545.0);
    if (constellation >= 0) row.Constellation = ConstellationAbbreviation(constellation);
    switch (a.Kind) {
        case kAnnotEyepiece:
            row.Size = DegreesMinutes(a.Sizes[0] * 60.0);
            break;
        case kAnnotFinder:
            row.Size = DegreesMinutes(a.Sizes[0]);
            break;
        case kAnnotFrame:
            row.Size = DegreesMinutes(a.Sizes[0] * 60.0) + "x" + DegreesMinutes(a.Sizes[1] * 60.0);
            break;
        case kAnnotTelRad:
        case kAnnotText:
        case kAnnotLine:
            row.Size = "n/a";
            break;
        default:
            break;
    }
    if (a.Kind == kAnnotText) row.Info = AnnotationText(a.Text).replace('\n', ' ').toStdString();
    return row;
}

CDeleteAnnotationsDlg::CDeleteAnnotationsDlg(QWidget* parent, const std::vector<MapAnnotation>& marks)
    : QDialog(parent) {
    setObjectName("DeleteAnnotationsDlg");
    setWindowTitle(tr("Delete Annotations"));
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setAllColumnsShowFocus(true);
    const QStringList titles = {tr("Type"), tr("Con"), tr("Size"), tr("Info")};
    m_List->setHeaderLabels(titles);
    // Each column as wide as the wider of its title and a sample of what it shows.
    const QString samples[] = {QStringLiteral("EyepieceXXXXXX"), QStringLiteral("UMaXX"),
                               QStringLiteral("9\u00b099'x9\u00b099'XXX"),
                               QStringLiteral("This is extra infoXXXX")};
    const QFontMetrics metrics(m_List->font());
    for (int c = 0; c < 4; ++c)
        m_List->setColumnWidth(
            c, std::max(metrics.horizontalAdvance(titles[c]), metrics.horizontalAdvance(samples[c])) + 12);
    for (const MapAnnotation& mark : marks) {
        const AnnotationRowText row = DescribeAnnotation(mark);
        auto* item =
            new QTreeWidgetItem({QString::fromStdString(row.Type), QString::fromStdString(row.Constellation),
                                 QString::fromStdString(row.Size), QString::fromStdString(row.Info)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        m_List->addTopLevelItem(item);
    }
    m_List->installEventFilter(this);
    auto* okCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(okCancel, &QDialogButtonBox::accepted, this, &CDeleteAnnotationsDlg::accept);
    connect(okCancel, &QDialogButtonBox::rejected, this, &CDeleteAnnotationsDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List);
    layout->addWidget(okCancel);
    resize(560, 320);
}

bool CDeleteAnnotationsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_List && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (QTreeWidgetItem* item = m_List->currentItem())
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDeleteAnnotationsDlg::accept() {
    Checked.clear();
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (m_List->topLevelItem(i)->checkState(0) == Qt::Checked) Checked.push_back(i);
    QDialog::accept();
}
