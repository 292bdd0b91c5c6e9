#include "FontListDlg.h"

#include "FontConvert.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CFontListDlg::CFontListDlg(const QString& caption, std::vector<FontListItem> items, bool printerFonts,
                           QWidget* parent)
    : QDialog(parent), m_Items(std::move(items)), m_PrinterFonts(printerFonts), m_Chooser(&ChooseFont) {
    setWindowTitle(caption);
    auto* layout = new QHBoxLayout(this);
    m_List = new QListWidget(this);
    m_List->setObjectName("list220");
    m_List->setSortingEnabled(true);
    for (size_t i = 0; i < m_Items.size(); ++i) {
        auto* row = new QListWidgetItem(QString::fromStdString(m_Items[i].name));
        row->setData(Qt::UserRole, static_cast<int>(i));
        m_List->addItem(row);
    }
    m_List->sortItems();
    if (m_List->count() > 0) m_List->setCurrentRow(0);
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { EditSelected(); });
    layout->addWidget(m_List);

    auto* side = new QVBoxLayout;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);
    auto* edit = new QPushButton(tr("&Edit..."), this);
    edit->setObjectName("button221");
    connect(edit, &QPushButton::clicked, this, [this] { EditSelected(); });
    side->addWidget(edit);
    side->addStretch();
    layout->addLayout(side);
    resize(420, 360);
}

bool CFontListDlg::ChooseFont(QFont& font, bool printerFonts, QWidget* parent) {
    QFontDialog dlg(font, parent);
    QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
    if (printerFonts) options |= QFontDialog::ScalableFonts;
    dlg.setOptions(options);
    if (dlg.exec() != QDialog::Accepted) return false;
    font = dlg.selectedFont();
    return true;
}

void CFontListDlg::EditSelected() {
    QListWidgetItem* row = m_List->currentItem();
    if (!row || !row->isSelected()) return;
    const int index = row->data(Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_Items.size())) return;
    LogFont& record = m_Items[static_cast<size_t>(index)].font;
    // The size is shown in this screen's pixels; the font dialog gives it back in points.
    QFont font = FontFromLogFont(record, m_List->logicalDpiY());
    if (record.height > 0) font.setPointSize(record.height);
    if (!m_Chooser(font, m_PrinterFonts, this)) return;
    record = LogFontFromQFont(font, record);
}
