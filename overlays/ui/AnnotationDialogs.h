// The settings dialogs of a new text mark (dialog 276) and a new line mark (dialog 278), shared by
// the sky chart and the world map, and the dialog that deletes marks (dialog 341).
//
// Colours are Windows RGB values (0x00BBGGRR). The swatch of a screen colour is painted on the
// chart's sky colour, that of a printer colour on white. Numbers outside their range are refused
// with the class library's range message and the dialog stays open.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CUpDown;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
struct MapAnnotation;

// Text annotation (276): the text (183), its font (514, scalable fonts only), the text and
// background colours on the screen and the printer (516, 518, 525, 529), fixed RA/Dec or device
// position (radios 520, 521), the anchor (combo 522), transparent or coloured background (radios
// 523, 524) and the border in points (526 with arrows 527, 0..99).
class CTextAnnotationDlg : public QDialog {
    Q_OBJECT
public:
    // skyChart: radio 520 reads "Fixed RA/Dec coordinates"; otherwise "Fixed long/lat
    // coordinates".
    CTextAnnotationDlg(QWidget* parent, bool skyChart);

    int exec() override;
    void accept() override;

    std::string Text;  // Windows-1252, line ends CR LF; empty at the start
    LogFont Font;      // height in device units of a device of DpiY
    int DpiY = 96;
    int32_t TextScreen = 0xFFFFFF, TextPrinter = 0, BackScreen = 0xFF0000, BackPrinter = 0xFFFFFF;
    int DevicePosition = 0;  // 0 fixed RA/Dec, 1 fixed on the device
    int Anchor = 0;          // 0 top left, 1 bottom left, 2 top right, 3 bottom right, 4 centre
    int Background = 0;      // 0 transparent, 1 coloured
    int Border = 6;
    ColourRef SkyColour = 0;

private:
    void ChooseFont();
    void ChooseColour(int32_t& colour);
    void ShowColours();

    QPlainTextEdit* m_Text = nullptr;
    QRadioButton* m_SkyPosition = nullptr;
    QRadioButton* m_DevicePosition = nullptr;
    QComboBox* m_Anchor = nullptr;
    QRadioButton* m_Transparent = nullptr;
    QRadioButton* m_Coloured = nullptr;
    QLineEdit* m_Border = nullptr;
    CUpDown* m_BorderSpin = nullptr;
    QLabel* m_ScreenSwatch = nullptr;
    QLabel* m_PrinterSwatch = nullptr;
    QLabel* m_BackScreenSwatch = nullptr;
    QLabel* m_BackPrinterSwatch = nullptr;
};

// Line annotation (278): thickness (529 with arrows 528, 0..999), arrow heads (radios 530 none,
// 531 one, 532 both ends), colours on the screen (516) and the printer (518).
class CLineAnnotationDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLineAnnotationDlg(QWidget* parent);

    int exec() override;
    void accept() override;

    int Thickness = 0;
    int Arrow = 0;
    int32_t Screen = 0xFFFFFF, Printer = 0;
    ColourRef SkyColour = 0;

private:
    void ChooseColour(int32_t& colour);
    void ShowColours();

    QLineEdit* m_Thickness = nullptr;
    CUpDown* m_ThicknessSpin = nullptr;
    QRadioButton* m_Arrows[3] = {};
    QLabel* m_ScreenSwatch = nullptr;
    QLabel* m_PrinterSwatch = nullptr;
};

// The row texts of the delete dialog for one mark: type, constellation, size and info.
struct AnnotationRowText {
    std::string Type, Constellation, Size, Info;  // UTF-8
};
AnnotationRowText DescribeAnnotation(const MapAnnotation& mark);

// Delete annotations (341): one checkable row per mark, in list order, unchecked. After OK,
// Checked holds the indices of the checked rows in ascending order.
class CDeleteAnnotationsDlg : public QDialog {
    Q_OBJECT
public:
    CDeleteAnnotationsDlg(QWidget* parent, const std::vector<MapAnnotation>& marks);

    void accept() override;

    std::vector<int> Checked;
    QTreeWidget* List() const { return m_List; }

protected:
    // The space bar toggles the selected row, whichever of its columns has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* m_List = nullptr;
};
