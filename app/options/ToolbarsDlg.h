// The toolbars dialog: which of the main window's toolbars and its status bar are shown. The main
// frame fills the flags from the bars' visibility and shows or hides the bars after OK.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;

// Dialog 232: check boxes 400 Set View, 401 Modify View, 402 Time, 403 Objects, 404 Lines,
// 405 Misc, 406 status bar, 407 Annotation, 408 Scroll.
class CToolbarsDlg : public QDialog {
    Q_OBJECT
public:
    enum Bar {
        kSetView,
        kModifyView,
        kTime,
        kObjects,
        kLines,
        kMisc,
        kStatusBar,
        kAnnotation,
        kScroll,
        kBarCount
    };

    explicit CToolbarsDlg(QWidget* parent = nullptr);
    void UpdateData(bool save);
    void accept() override;

    std::array<bool, kBarCount> Visible{};
    QCheckBox* Box(Bar bar) const { return m_Boxes[bar]; }

private:
    std::array<QCheckBox*, kBarCount> m_Boxes{};
};
