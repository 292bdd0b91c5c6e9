/*
 * Lists font slots by name and runs the chooser on the selected one, changing the dialog's own
 * copy, which the caller reads through Items(). A cancelled choice leaves the slot as it was.
 */
#include "FontListDlg.h"

#include "FontConvert.h"
#include "NameListLayout.h"

#include <QFontDialog>
#include <QListWidget>

CFontListDlg::CFontListDlg(const QString& caption, std::vector<FontListItem> items, bool printerFonts,
                           QWidget* parent)
    : QDialog(parent), m_Items(std::move(items)), m_PrinterFonts(printerFonts), m_Chooser(&ChooseFont) {
    setWindowTitle(caption);
    std::vector<std::string> names;
    for (const auto& item : m_Items)
        names.push_back(item.name);
    m_List = BuildNameListLayout(this, names, "list220", "button221", [this] { EditSelected(); });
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
    const int index = SelectedNameIndex(m_List, m_Items.size());
    if (index < 0) return;
    LogFont& record = m_Items[static_cast<size_t>(index)].font;
    // The size is shown in this screen's pixels; the font dialog gives it back in points.
    QFont font = FontFromLogFont(record, m_List->logicalDpiY());
    // A positive height is taken as a point size and replaces the converted one: 12 gives 12
    // points. Zero or negative heights keep the size FontFromLogFont worked out.
    if (record.height > 0) font.setPointSize(record.height);
    if (!m_Chooser(font, m_PrinterFonts, this)) return;
    record = LogFontFromQFont(font, record);
}
