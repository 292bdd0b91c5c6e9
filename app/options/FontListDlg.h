// The font list dialog: every slot of a font table by name; Edit (or a double click) opens the
// font dialog on the selected slot. The size is shown for this screen and taken back in whole
// points; printer fonts are chosen among scalable fonts only.
#pragma once

#include "FontTables.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;

struct FontListItem {
    std::string name;
    LogFont font;
};

class CFontListDlg : public QDialog {
    Q_OBJECT
public:
    // Runs the font dialog on a font; true with the chosen font. Tests replace it.
    using Chooser = std::function<bool(QFont& font, bool printerFonts, QWidget* parent)>;

    CFontListDlg(const QString& caption, std::vector<FontListItem> items, bool printerFonts,
                 QWidget* parent = nullptr);

    const std::vector<FontListItem>& Items() const { return m_Items; }
    QListWidget* List() const { return m_List; }
    void EditSelected();
    void SetChooser(Chooser chooser) { m_Chooser = std::move(chooser); }

    static bool ChooseFont(QFont& font, bool printerFonts, QWidget* parent);

private:
    std::vector<FontListItem> m_Items;
    bool m_PrinterFonts;
    QListWidget* m_List = nullptr;
    Chooser m_Chooser;
};
