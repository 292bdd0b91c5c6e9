// The save-as-picture dialog: the size of the picture (the window's, the screen's, or a width and
// height typed in) and its format, one of those the picture library writes as 24-bit pictures.
// It reads and writes its settings itself (profile section "WriteImageFile"); the caller renders
// and saves the picture.
#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QRadioButton;

// Dialog 3077: radio buttons 796 window size, 920 full-screen size, 921 given size; edits 508
// width and 184 height; drop-down list 919 of formats (item data the library's format number).
class CSavePictureDlg : public QDialog {
    Q_OBJECT
public:
    enum SizeMethod { kWindowSize = 0, kScreenSize = 1, kGivenSize = 2 };
    static constexpr int kMaxSide = 99999;
    // The largest picture that is made at all (16384 x 16384): width times height beyond it
    // could not be allocated.
    static constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;

    // Reads SizeMethod, Width, Height and Format from the profile and shows them.
    explicit CSavePictureDlg(QWidget* parent = nullptr);

    // Checks the size, writes SizeMethod, Width and Height; then, with a format chosen, writes
    // Format and closes. Without one the user is asked to choose and the dialog stays.
    void accept() override;

    int SizeMethod = kWindowSize;
    int Width = 1024, Height = 768;
    int Format = 0;

    QRadioButton* SizeButton(int method) const { return m_Size[method]; }
    QLineEdit* WidthEdit() const { return m_Width; }
    QLineEdit* HeightEdit() const { return m_Height; }
    QComboBox* FormatList() const { return m_Formats; }

private:
    void EnableSizeEdits();

    QRadioButton* m_Size[3] = {};
    QLineEdit* m_Width = nullptr;
    QLineEdit* m_Height = nullptr;
    QComboBox* m_Formats = nullptr;
};
