/*
 * Lets the user choose a picture's size and format and remembers the choice in the profile. The
 * constructor builds the controls, loads the stored values and then fills the sorted format list.
 * Accepting reads the controls back into the public members, which the caller may use once the
 * dialog has been accepted. The size method serves as enum value, button-group id and index into
 * the radio buttons alike, so these must stay in step.
 */
#include "SavePictureDlg.h"

#include "DialogSupport.h"
#include "Format.h"
#include "MessageBox.h"
#include "PictureFormatList.h"
#include "Profile.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr const char* kSection = "WriteImageFile";
constexpr const char* kChooseFormat = "Please select a file format from the list.";
constexpr const char* kTooLarge =
    "Please enter a smaller size: a picture may hold at most\n%lld pixels (the width times the height).";
}  // namespace

CSavePictureDlg::CSavePictureDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("SavePictureDlg");
    setWindowTitle(tr("Save as Picture"));
    auto* layout = new QVBoxLayout(this);

    auto* sizeBox = new QGroupBox(tr("Picture size"), this);
    auto* sizeLayout = new QVBoxLayout(sizeBox);
    auto* group = new QButtonGroup(this);
    const struct {
        int id;
        const char* text;
    } buttons[3] = {{796, "The size of the &window"}, {920, "The size of the &screen"}, {921, "&Given size"}};
    for (int method = 0; method < 3; ++method) {
        m_Size[method] = new QRadioButton(tr(buttons[method].text), sizeBox);
        m_Size[method]->setObjectName(QString("radio%1").arg(buttons[method].id));
        group->addButton(m_Size[method], method);
        sizeLayout->addWidget(m_Size[method]);
    }
    connect(group, &QButtonGroup::idClicked, this, [this] { EnableSizeEdits(); });
    auto* form = new QFormLayout;
    // At most nine digits can be typed, which always fits an int (999,999,999). An empty field
    // passes the validator too, so the range is left to accept.
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this);
    m_Width = new QLineEdit(sizeBox);
    m_Width->setObjectName("edit508");
    m_Width->setValidator(digits);
    form->addRow(tr("W&idth (pixels):"), m_Width);
    m_Height = new QLineEdit(sizeBox);
    m_Height->setObjectName("edit184");
    m_Height->setValidator(digits);
    form->addRow(tr("&Height (pixels):"), m_Height);
    sizeLayout->addLayout(form);
    layout->addWidget(sizeBox);

    auto* formatForm = new QFormLayout;
    m_Formats = new QComboBox(this);
    m_Formats->setObjectName("combo919");
    formatForm->addRow(tr("&Format:"), m_Formats);
    layout->addLayout(formatForm);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CSavePictureDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    // A stored value outside 0 to 2 would index past the three radio buttons, so it is clamped: 7
    // becomes 2.
    SizeMethod = std::clamp(GetProfileInt(kSection, "SizeMethod", kWindowSize), 0, 2);
    Width = GetProfileInt(kSection, "Width", 1024);
    Height = GetProfileInt(kSection, "Height", 768);
    Format = GetProfileInt(kSection, "Format", 0);
    m_Size[SizeMethod]->setChecked(true);
    m_Width->setText(QString::number(Width));
    m_Height->setText(QString::number(Height));
    EnableSizeEdits();

    // "name - description", the list kept sorted by that text.
    std::vector<std::pair<QString, int>> rows;
    // Sorting the pairs keeps each format number with its text, so the list's row order need not
    // match the library's order.
    for (const PictureFormatChoice& f : WritablePictureFormats())
        rows.emplace_back(QString::fromStdString(f.name + " - " + f.description), f.format);
    std::sort(rows.begin(), rows.end());
    for (const auto& [text, format] : rows)
        m_Formats->addItem(text, format);
    // If the stored format is not in the list, findData gives -1, which leaves no row selected;
    // accept then asks for a choice.
    m_Formats->setCurrentIndex(m_Formats->findData(Format));
}

void CSavePictureDlg::EnableSizeEdits() {
    const bool given = m_Size[kGivenSize]->isChecked();
    m_Width->setEnabled(given);
    m_Height->setEnabled(given);
}

void CSavePictureDlg::accept() {
    // Locals take the input, so a refused entry leaves Width and Height unchanged. Both fields are
    // checked even when the window or screen size is chosen and they are disabled.
    int width = 0, height = 0;
    if (!ReadIntegerField(m_Width, 1, kMaxSide, width)) return;
    if (!ReadIntegerField(m_Height, 1, kMaxSide, height)) return;
    // The product is taken in 64 bits because two sides of 99999 give 9,999,800,001, too much for
    // an int. 16384 x 16384 just passes; 16385 x 16384 is refused.
    if (int64_t(width) * height > kMaxPicturePixels) {
        ShowMessage(StrFormat(kTooLarge, static_cast<long long>(kMaxPicturePixels)), MsgIcon::Error);
        return;
    }
    for (int method = 0; method < 3; ++method)
        if (m_Size[method]->isChecked()) SizeMethod = method;
    Width = width;
    Height = height;
    WriteProfileInt(kSection, "SizeMethod", SizeMethod);
    WriteProfileInt(kSection, "Width", Width);
    WriteProfileInt(kSection, "Height", Height);
    const int row = m_Formats->currentIndex();
    // By now the size settings have been written, but without a format neither CommitSettings nor
    // the closing is reached.
    if (row < 0) {
        ShowMessage(kChooseFormat, MsgIcon::Error);
        return;
    }
    Format = m_Formats->itemData(row).toInt();
    WriteProfileInt(kSection, "Format", Format);
    CommitSettings();
    QDialog::accept();
}
