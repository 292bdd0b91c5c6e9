#include "TipDlg.h"

#include "Codec.h"
#include "DialogSupport.h"
#include "MessageBox.h"
#include "NightStyle.h"
#include "Profile.h"
#include "ProgramPictures.h"
#include "ProgramStrings.h"
#include "StringTable.h"
#include "Utility.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kSection = "Tip";
constexpr const char* kNoTips = "The tips file holds no tips.";

// The white panel at the top of the dialog: the picture at its top-left corner, the heading to its
// right, centred on the picture's height.
class CTipPanel : public QWidget {
public:
    explicit CTipPanel(QWidget* parent) : QWidget(parent), m_Picture(TipPicture()) {
        setObjectName("static1000");
        m_Heading = QString::fromStdString(LoadResString(IDS_TIP_DID_YOU_KNOW));
        QFont bold = font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.3);
        m_HeadingFont = bold;
        setMinimumHeight(m_Picture.height() + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The panel's colours (white, or the night scheme's own); the picture in reds at night.
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.drawImage(QPoint(0, 0), IsNightPalette(palette()) ? NightShaded(m_Picture) : m_Picture);
        p.setFont(m_HeadingFont);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(m_Picture.width() + 8, 0, width() - m_Picture.width() - 8, m_Picture.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_Heading);
    }

private:
    QImage m_Picture;
    QString m_Heading;
    QFont m_HeadingFont;
};

}  // namespace

std::string CTipDlg::FileTimeStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::string();
    std::tm local{};
    if (!localtime_r(&info.st_mtime, &local)) return std::string();
    char text[64] = {};
    if (!asctime_r(&local, text)) return std::string();
    std::string stamp(text);
    while (!stamp.empty() && std::isspace(static_cast<unsigned char>(stamp.back())))
        stamp.pop_back();
    return stamp;
}

bool CTipDlg::IsCommentLine(const char* line) {
    // A carriage return stands where text-mode reading would have seen the line's end.
    return line[0] == '\t' || line[0] == '\n' || line[0] == '\r' || line[0] == ' ' || line[0] == ';';
}

CTipDlg::CTipDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TipDlg");
    setWindowTitle(tr("Tip of the Day"));
    auto* layout = new QVBoxLayout(this);
    auto* white = new QWidget(this);
    // The tip stands on white, except in the night scheme, whose red on black it keeps.
    if (!IsNightPalette(QApplication::palette())) {
        white->setAutoFillBackground(true);
        QPalette palette = white->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        white->setPalette(palette);
    }
    auto* whiteLayout = new QVBoxLayout(white);
    whiteLayout->addWidget(new CTipPanel(white));
    m_TipLabel = new QLabel(white);
    m_TipLabel->setObjectName("static1004");
    m_TipLabel->setWordWrap(true);
    m_TipLabel->setTextFormat(Qt::PlainText);
    m_TipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_TipLabel->setMinimumSize(360, 100);
    whiteLayout->addWidget(m_TipLabel, 1);
    layout->addWidget(white, 1);

    auto* row = new QHBoxLayout;
    m_Startup = new QCheckBox(tr("&Show tips at start-up"), this);
    m_Startup->setObjectName("check1001");
    row->addWidget(m_Startup, 1);
    m_Next = new QPushButton(tr("&Next Tip"), this);
    m_Next->setObjectName("button1002");
    m_Next->setAutoDefault(false);
    connect(m_Next, &QPushButton::clicked, this, &CTipDlg::OnNext);
    row->addWidget(m_Next);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTipDlg::accept);
    row->addWidget(buttons);
    layout->addLayout(row);

    // 1. Shown at start-up unless the user said otherwise.
    m_ShowAtStartup = GetProfileInt(kSection, "StartUp", 0) == 0;
    m_Startup->setChecked(m_ShowAtStartup);
    // 2.-3. The file at the kept place, unless it is a new file.
    long position = GetProfileInt(kSection, "FilePos", 0);
    std::string path;
    if (LocateDataFile("Data\\tips.dat", path)) m_File = std::fopen(path.c_str(), "rb");
    if (m_File) {
        const std::string stamp = FileTimeStamp(path);
        if (stamp != GetProfileString(kSection, "TimeStamp")) {
            position = 0;
            WriteProfileString(kSection, "TimeStamp", stamp);
        }
        if (std::fseek(m_File, position, SEEK_SET) != 0)
            ShowMessage(LoadResString(IDS_TIP_FILE_CORRUPT), MsgIcon::Error);
        else if (!GetNextTipString(m_Tip))
            m_Next->setEnabled(false);
    } else {
        // 4. No file: a fixed text, and nothing to go on to.
        m_Tip = LoadResString(IDS_TIP_FILE_ABSENT);
        m_Next->setEnabled(false);
    }
    ShowTip();
}

CTipDlg::~CTipDlg() {
    if (m_File) {
        const long position = std::ftell(m_File);
        if (position >= 0) WriteProfileInt(kSection, "FilePos", static_cast<int>(position));
        std::fclose(m_File);
        m_File = nullptr;
    }
}

bool CTipDlg::GetNextTipString(std::string& tip) {
    char line[kMaxLine + 1];
    // A file with no tip line at all is read through once, not forever: the search ends at the
    // file's end when it began at the start, or when it has already gone round once.
    bool wrapped = std::ftell(m_File) == 0;
    for (;;) {
        if (!std::fgets(line, sizeof line, m_File)) {
            if (wrapped) {
                tip = kNoTips;
                return false;
            }
            wrapped = true;
            if (std::fseek(m_File, 0, SEEK_SET) != 0) {
                ShowMessage(LoadResString(IDS_TIP_FILE_CORRUPT), MsgIcon::Error);
                return false;
            }
            continue;
        }
        if (IsCommentLine(line)) continue;
        tip = line;
        // The line end as text-mode reading gives it.
        if (tip.size() >= 2 && tip[tip.size() - 2] == '\r' && tip.back() == '\n')
            tip.erase(tip.size() - 2, 1);
        return true;
    }
}

void CTipDlg::ShowTip() {
    QString text = FromCp1252(m_Tip);
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    m_TipLabel->setText(text);
}

void CTipDlg::OnNext() {
    if (!m_File) return;
    if (!GetNextTipString(m_Tip)) m_Next->setEnabled(false);
    ShowTip();
}

void CTipDlg::accept() {
    WriteProfileInt(kSection, "StartUp", m_Startup->isChecked() ? 0 : 1);
    CommitSettings();
    QDialog::accept();
}
